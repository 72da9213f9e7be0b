#include "client/controls/ControlDrawing.h"
#include "client/controls/TextIconButton.h"
#include "foundation/SystemLibraries.h"
#include "graphics/Bitmap.h"
#include "graphics/Startup.h"

#include <vssym32.h>

namespace CorvaneClient
{

namespace
{
constexpr int kInactiveThemeState = 0;
constexpr int kFocusInset = 3;
constexpr int kSunkenFocusInset = 4;
constexpr CSize kPressedShift(1, 1);

// Paints the brush where a monochrome source is black, and leaves the rest.
constexpr DWORD kBrushThroughMask = 0x00B8074A;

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
        if (m_theme)
            GetUxthemeDll().DrawThemeBackground(m_theme.Get(), m_dc.Handle(), BP_PUSHBUTTON, themeState, &m_face,
                                                nullptr);
        else
            DrawFrameControl(m_dc, &m_face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    }

    void DrawSunkenEdge(int themeState)
    {
        constexpr UINT kSides = BF_RECT | BF_MONO;
        if (m_theme)
            GetUxthemeDll().DrawThemeEdge(m_theme.Get(), m_dc.Handle(), BP_PUSHBUTTON, themeState, &m_face, EDGE_SUNKEN,
                                          kSides, nullptr);
        else
            DrawEdge(m_dc, &m_face, EDGE_SUNKEN, kSides);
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

    if ((item.itemState & ODS_FOCUS) && m_drawFocusRect)
    {
        const int inset = m_flat && m_sunkenLook ? kSunkenFocusInset : kFocusInset;
        CRect focus = item.rcItem;
        focus.DeflateRect(inset, inset);
        DrawFocusRect(dc, &focus);
    }
}

void CTextIconButton::DrawFrame(const DRAWITEMSTRUCT& item, CDC dc)
{
    CFramePainter painter(item.hwndItem, dc, item.rcItem);
    const int themeState = m_inactive ? kInactiveThemeState : GetThemeState(item.itemState).state;
    const bool selected = (item.itemState & ODS_SELECTED) && m_drawBorder;
    const bool down = selected || (item.itemState & ODS_CHECKED) || m_latchedPressed || (m_pressedLook && m_drawBorder);

    if (!m_flat)
    {
        if (down || m_drawBorder)
            painter.DrawPushButton(down && !selected ? PBS_PRESSED : themeState, down);
    }
    else if (m_sunkenLook)
        painter.DrawSunkenEdge(themeState);
    else if (down)
    {
        painter.DrawFlatFrame(true);
        m_hot = false;
    }
    else if (m_hot && m_drawBorder)
        painter.DrawFlatFrame(false);
}

ExtraIcon CTextIconButton::GetExtraIcon() const
{
    if (m_smallIcon)
        return ExtraIcon::Small;
    return m_trailingIconOn ? ExtraIcon::Trailing : ExtraIcon::None;
}

ButtonContentPlaces CTextIconButton::ArrangeContent(const DRAWITEMSTRUCT& item, CDC dc)
{
    if (!m_showIcon && !m_leadingIconOn && GetExtraIcon() == ExtraIcon::None)
        m_arrangement = ButtonArrangement::TextOnly;

    CRect face = item.rcItem;
    if ((item.itemState & ODS_SELECTED) && m_flat && m_sunkenLook)
        face.OffsetRect(kPressedShift);

    ButtonContent content{.arrangement = m_arrangement,
                          .iconSize = m_iconSize,
                          .extraIcon = GetExtraIcon(),
                          .leadingIcon = m_leadingIconOn,
                          .leftAligned = m_leftAligned,
                          .vertical = m_verticalCaption};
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

    const CAutoSelectObject font(dc, m_verticalCaption ? m_captionFont : GetFontOrDefault(this));
    const ButtonContentPlaces places = ArrangeContent(item, dc);
    const bool enabled = LooksEnabled(item);

    if (m_showIcon && !places.icon.IsRectEmpty())
    {
        DrawIconAt(dc, m_leadingIcon, places.leadingIcon, enabled);
        DrawMainIcon(item, dc, places.icon);
    }
    DrawIconAt(dc, m_smallIcon ? m_smallIcon : m_trailingIcon, places.extraIcon, enabled);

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
    const bool showsHoverIcon = enabled && m_hot && m_hoverIcon;

    if (enabled && m_monochrome && !showsHoverIcon && GetIcon())
        DrawSilhouette(dc, place);
    else if (m_images.normal && QDStarted())
    {
        const bool lit = m_hot || m_latchedPressed || (item.itemState & ODS_CHECKED);
        DrawScaledImage(dc, place, !enabled ? m_images.disabled : lit ? m_images.hover : m_images.normal);
    }
    else
        DrawIconAt(dc, showsHoverIcon ? m_hoverIcon : GetIcon(), place, enabled);
}

void CTextIconButton::DrawSilhouette(CDC dc, const CRect& place)
{
    if (!m_iconMask)
        BuildIconMask();

    const CAutoCompatibleDC maskDC;
    const CAutoSelectObject mask(maskDC, m_iconMask.Get());
    const CAutoSaveDC saved(dc);
    SelectObject(dc, GetSysColorBrush(COLOR_BTNTEXT));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    BitBlt(dc, place.left, place.top, place.Width(), place.Height(), maskDC, 0, 0, kBrushThroughMask);
}

void CTextIconButton::BuildIconMask()
{
    const CAutoCompatibleDC dc;
    m_iconMask.Reset(CreateBitmap(m_iconSize.cx, m_iconSize.cy, 1, 1, nullptr));
    const CAutoSelectObject selection(dc, m_iconMask.Get());
    PatBlt(dc, 0, 0, m_iconSize.cx, m_iconSize.cy, WHITENESS);
    DrawIconEx(dc, 0, 0, GetIcon(), m_iconSize.cx, m_iconSize.cy, 0, nullptr, DI_NORMAL);
}

} // namespace CorvaneClient
