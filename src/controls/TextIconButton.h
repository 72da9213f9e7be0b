// The owner-drawn button of the client: a themed, classic or flat face with an icon or PNG image and a caption. Create
// it with BS_OWNERDRAW; a dialog's button gets that style when it is bound.
//
// Icons and fonts stay the caller's. Setters that say nothing else take effect with the next repaint.
#pragma once

#include "controls/ButtonContent.h"
#include "controls/ButtonImages.h"
#include "controls/XPButton.h"

namespace CorvaneClient
{

class CTextIconButton : public CXPButton
{
public:
    CTextIconButton();

    // A flat button has a frame only under the pointer or while pressed.
    void SetFlatStyle(bool flat) { m_flat = flat; }
    // Without the rectangle the focus shows only when the keyboard brought it, not a click.
    void SetDrawFocusRect(bool draw) { m_drawFocusRect = draw; }
    void SetBackgroundColor(COLORREF colour) { m_backgroundColour = colour; }

    // An inactive button looks disabled and ignores clicks, but still shows its tool tip. Repaints.
    void SetInactive(bool inactive);
    bool IsInactive() const { return m_inactive; }

    // Keeps the button down. Repaints.
    void SetPressed(bool pressed);
    bool IsPressed() const { return m_latchedPressed; }

    // Note the order. A button that has been drawn with a caption and no icon at all keeps that arrangement.
    void SetShowTextAndIcon(bool showIcon, bool showText);
    void SetIconBeforeText() { m_arrangement = ButtonArrangement::IconBeforeText; }
    void SetIconAfterText() { m_arrangement = ButtonArrangement::IconAfterText; }
    void SetIconBelowText() { m_arrangement = ButtonArrangement::IconBelowText; }
    void SetIconAboveText() { m_arrangement = ButtonArrangement::IconAboveText; }

    // A vertical caption is drawn only with a caption font, which must have the escapement 2700.
    void SetVerticalCaption(bool vertical) { m_verticalCaption = vertical; }
    void SetCaptionFont(HFONT font) { m_captionFont = font; }

    // In pixels. An image is scaled to this size; an icon should have it.
    void SetIconSize(int width, int height);
    int GetIconWidth() const { return m_iconSize.cx; }

    // A PNG resource, which takes the place of the icon. One that does not load changes nothing. Repaints.
    void SetImageResource(UINT id);
    UINT GetImageResource() const { return m_imageResourceId; }

    // The window must exist. Repaints at once.
    void SetIcon(HICON icon) override;

protected:
    // Draws the whole button into its back buffer: DrawFace, then DrawContent. Override it to draw between or over
    // them.
    virtual void DrawButton(const DRAWITEMSTRUCT& item, CDC dc);
    void DrawFace(const DRAWITEMSTRUCT& item, CDC dc);
    void DrawContent(const DRAWITEMSTRUCT& item, CDC dc);

    void DrawItem(const DRAWITEMSTRUCT& item) override;
    void OnSubclassed() override;

    void OnMouseMove(UINT keys, CPoint point);
    void OnLButtonDown(UINT keys, CPoint point);
    void OnLButtonDblClk(UINT keys, CPoint point);
    void OnLButtonUp(UINT keys, CPoint point);
    // The release handling of every button. True when the release ends a click: the left button was pressed on this
    // active button, and is let go inside it without another window having taken the mouse meanwhile. A button that
    // acts on WM_LBUTTONUP acts only then.
    bool ReleaseClick(UINT keys, CPoint point);
    void OnMouseLeave();
    void OnSetFocus();
    void OnKeyDown(UINT key, UINT flags);
    void OnKeyUp(UINT key, UINT flags);

private:
    static constexpr CSize kDefaultIconSize{16, 16};

    void OnCaptureChanged(HWND newHolder);
    bool IsInside(CPoint point) const;
    void ForgetPointer();
    CWindow FindNextActiveButton() const;

    // TextIconButtonDrawing.cpp
    void PrepareBackBuffer(CDC target, CSize size);
    void DrawFrame(const DRAWITEMSTRUCT& item, CDC dc);
    ButtonContentPlaces ArrangeContent(const DRAWITEMSTRUCT& item, CDC dc);
    void DrawMainIcon(const DRAWITEMSTRUCT& item, CDC dc, const CRect& place);
    bool LooksEnabled(const DRAWITEMSTRUCT& item) const { return !m_inactive && !(item.itemState & ODS_DISABLED); }
    bool ShowsFocus(const DRAWITEMSTRUCT& item) const;

    bool m_flat = false;
    bool m_drawFocusRect = true;
    COLORREF m_backgroundColour = GetSysColor(COLOR_BTNFACE);

    bool m_hot = false;
    bool m_mouseDown = false;
    bool m_pressedLook = false;
    bool m_latchedPressed = false;
    bool m_inactive = false;
    bool m_focusFromMouse = false;

    ButtonArrangement m_arrangement = ButtonArrangement::IconBeforeText;
    bool m_showIcon = true;
    bool m_showText = true;
    bool m_verticalCaption = false;
    HFONT m_captionFont = nullptr;

    CSize m_iconSize = kDefaultIconSize;
    UINT m_imageResourceId = 0;
    ButtonImages m_images;

    CBitmap m_backBuffer;
};

} // namespace CorvaneClient
