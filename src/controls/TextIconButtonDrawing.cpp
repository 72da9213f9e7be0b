/*
 * Paints the button off screen and copies the finished picture to the window in one step. DrawItem
 * readies a bitmap kept between paints, lets the overridable DrawButton fill it, and blits the
 * result. The face with its background, frame and focus rectangle comes first, because the content
 * is drawn over it. Painting reads the pointer and press flags that the mouse handlers keep, and
 * it also changes the hover flag and the arrangement.
 */
#include "controls/ControlDrawing.h"
#include "controls/TextIconButton.h"
#include "foundation/SystemLibraries.h"
#include "graphics/Bitmap.h"
#include "graphics/Startup.h"

#include <vssym32.h>

#include <algorithm>

namespace CorvaneClient
{

namespace
{
constexpr int kInactiveThemeState = 0;
constexpr int kFocusInset = 3;

void CloseTheme(HTHEME theme)
{
    GetUxthemeDll().CloseThemeData(theme);
}

// Draws frames in the visual style if there is one, and else in the classic style.
class CFramePainter
{
public:
    CFramePainter(HWND button, CDC dc, const CRect& face)
        : m_theme(GetUxthemeDll().IsAppThemed() ? GetUxthemeDll().OpenThemeData(button, L"Button") : nullptr), m_dc(dc),
          m_face(face)
    {
    }

    void DrawPushButton(int themeState, bool pushed)
    {
        // The classic frame knows only up and pushed; themeState, and with it the inactive look,
        // counts only with a theme.
        if (m_theme)
            GetUxthemeDll().DrawThemeBackground(m_theme.Get(), m_dc.Handle(), BP_PUSHBUTTON, themeState, &m_face,
                                                nullptr);
        else
            DrawFrameControl(m_dc, &m_face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    }

    void DrawFlatFrame(bool pushed) const
    {
        const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
        const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
        m_dc.Draw3dRect(m_face, pushed ? shadow : light, pushed ? light : shadow);
    }

private:
    CScopedHandle<HTHEME, CloseTheme> m_theme;
    CDC m_dc;
    CRect m_face;
};

void DrawIconAt(CDC dc, HICON icon, const CRect& place, bool enabled)
{
    if (!icon || place.IsRectEmpty())
        return;
    // Zero width and height without DI_DEFAULTSIZE draw the icon at its own size, so `place` gives
    // only the corner here.
    if (enabled)
        DrawIconEx(dc, place.left, place.top, icon, 0, 0, 0, nullptr, DI_NORMAL);
    else
        DrawStateW(dc, nullptr, nullptr, ToMessageValue(icon), 0, place.left, place.top, place.Width(), place.Height(),
                   DST_ICON | DSS_DISABLED);
}
} // namespace

void CTextIconButton::DrawItem(const DRAWITEMSTRUCT& item)
{
    const CRect face = item.rcItem;
    if (face.IsRectEmpty())
        return;

    PrepareBackBuffer(item.hDC, face.Size());
    const CAutoCompatibleDC dc(item.hDC);
    const CAutoSelectObject selection(dc, m_backBuffer.Get());
    DrawButton(item, dc);
    BitBlt(item.hDC, face.left, face.top, face.Width(), face.Height(), dc, 0, 0, SRCCOPY);
}

void CTextIconButton::PrepareBackBuffer(CDC target, CSize size)
{
    // Made from the window's DC, since a bitmap compatible with a new memory DC would be
    // monochrome. DrawItem calls this before it selects the bitmap, as one that is selected into a
    // DC cannot be deleted.
    if (GetBitmapSize(m_backBuffer) != size)
        m_backBuffer.Reset(CreateCompatibleBitmap(target, size.cx, size.cy));
}

void CTextIconButton::DrawButton(const DRAWITEMSTRUCT& item, CDC dc)
{
    DrawFace(item, dc);
    DrawContent(item, dc);
}

void CTextIconButton::DrawFace(const DRAWITEMSTRUCT& item, CDC dc)
{
    dc.FillSolidRect(item.rcItem, m_backgroundColour);
    DrawFrame(item, dc);

    if (ShowsFocus(item))
    {
        // A button hardly larger than its icon has the rectangle at its edge, round the icon rather than across it.
        const CSize size = CRect(item.rcItem).Size();
        // With a 16x16 icon, a 24x24 button gets (24 - 16) / 2 - 1 = 3, the full inset; 20x20 gets
        // 1; 16x16 gives -1, which the clamp raises to 0.
        const int spare = m_showIcon ? std::min(size.cx - m_iconSize.cx, size.cy - m_iconSize.cy) / 2 - 1 : kFocusInset;
        const int inset = std::clamp(spare, 0, kFocusInset);
        CRect focus = item.rcItem;
        focus.DeflateRect(inset, inset);
        DrawFocusRect(dc, &focus);
    }
}

bool CTextIconButton::ShowsFocus(const DRAWITEMSTRUCT& item) const
{
    if (!(item.itemState & ODS_FOCUS))
        return false;
    return m_drawFocusRect || !m_focusFromMouse;
}

void CTextIconButton::DrawFrame(const DRAWITEMSTRUCT& item, CDC dc)
{
    CFramePainter painter(item.hwndItem, dc, item.rcItem);
    const int themeState = m_inactive ? kInactiveThemeState : GetThemeState(item.itemState).state;
    const bool selected = item.itemState & ODS_SELECTED;
    // itemState does not tell of a latched press or of m_pressedLook, so for these PBS_PRESSED
    // replaces the theme state below.
    const bool down = selected || (item.itemState & ODS_CHECKED) || m_latchedPressed || m_pressedLook;

    if (!m_flat)
        painter.DrawPushButton(down && !selected ? PBS_PRESSED : themeState, down);
    else if (down)
    {
        painter.DrawFlatFrame(true);
        // DrawContent reads this flag afterwards, so an enabled flat button that is down shows its
        // normal image unless latched or checked. The next mouse move inside sets the flag again
        // and repaints.
        m_hot = false;
    }
    else if (m_hot)
        painter.DrawFlatFrame(false);
}

ButtonContentPlaces CTextIconButton::ArrangeContent(const DRAWITEMSTRUCT& item, CDC dc)
{
    if (!m_showIcon)
        m_arrangement = ButtonArrangement::TextOnly;

    // A button with nothing to show beside its caption centres the caption instead of keeping a blank place.
    const bool hasIcon = m_images.normal || GetIcon();
    const CRect face = item.rcItem;
    // This fallback stays in the local `content`; m_arrangement is untouched, so a picture set
    // later appears in the chosen arrangement.
    ButtonContent content{.arrangement = hasIcon ? m_arrangement : ButtonArrangement::TextOnly, .iconSize = m_iconSize};
    if (m_showText && !m_verticalCaption)
        content.captionSize = MeasureCaption(dc, GetText());
    else if (m_showText && m_captionFont)
        content.captionSize = MeasureCaptionDownwards(dc, GetText(), face.Height());
    return ArrangeButtonContent(content, face);
}

void CTextIconButton::DrawContent(const DRAWITEMSTRUCT& item, CDC dc)
{
    if (!m_showText && !m_showIcon)
        return;

    // Selected before arranging, because the caption is measured with the font in this DC.
    const CAutoSelectObject font(dc, m_verticalCaption ? m_captionFont : GetFontOrDefault(this));
    const ButtonContentPlaces places = ArrangeContent(item, dc);
    const bool enabled = LooksEnabled(item);

    if (m_showIcon && !places.icon.IsRectEmpty())
        DrawMainIcon(item, dc, places.icon);

    if (places.caption.IsRectEmpty())
        return;
    if (m_verticalCaption)
        DrawCaptionDownwards(dc, GetText(), enabled ? places.caption : places.caption - CSize(1, 0));
    else
        DrawCaption(dc, GetText(), places.caption.TopLeft(), enabled);
}

void CTextIconButton::DrawMainIcon(const DRAWITEMSTRUCT& item, CDC dc, const CRect& place)
{
    const bool enabled = LooksEnabled(item);
    // Without QDStarted the button falls back to its icon, and with no icon either the place stays
    // blank. Among the images, disabled wins over lit.
    if (m_images.normal && QDStarted())
    {
        const bool lit = m_hot || m_latchedPressed || (item.itemState & ODS_CHECKED);
        DrawButtonImage(dc, place, !enabled ? m_images.disabled : lit ? m_images.hover : m_images.normal);
    }
    else
        DrawIconAt(dc, GetIcon(), place, enabled);
}

} // namespace CorvaneClient
