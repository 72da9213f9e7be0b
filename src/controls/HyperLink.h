// A label that looks like a link. Its parent gets a click as STN_CLICKED, and Enter as kEnterOnLinkMessage.
#pragma once

#include "controls/EnterTrapping.h"

namespace CorvaneClient
{

// Sent without parameters.
inline constexpr UINT kEnterOnLinkMessage = WM_USER + 7;

class CHyperLink : public CEnterTrapping<CStatic, kEnterOnLinkMessage>
{
public:
    CHyperLink();

    // Takes a copy. Until then the font is the label's own, underlined, so that the link fits where the label was
    // sized to its text; a label without a font of its own gets the default GUI font.
    void SetLinkFont(HFONT font);

    // Until then the parent shows through.
    void SetBackgroundColor(COLORREF colour) { m_backgroundColour = colour; }

protected:
    void OnSubclassed() override { EnableClicks(); }

private:
    int OnCreate();
    void EnableClicks() { ModifyStyle(0, SS_NOTIFY); }
    bool OnSetCursor();
    void OnMouseLeave();
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    void OnPaint();
    void DrawFocusAround(CDC dc, const std::wstring& text) const;
    void ChangeState(bool& state, bool value);
    void CreateLinkFont(LOGFONTW description);
    HFONT GetDrawingFont();
    COLORREF GetTextColour() const;

    CFont m_linkFont;
    // The label's font that m_linkFont was made from; null while it is the default or was set.
    HFONT m_linkFontSource = nullptr;
    bool m_linkFontSet = false;
    std::optional<COLORREF> m_backgroundColour;
    bool m_pressed = false;
    bool m_hot = false;
    bool m_focused = false;
};

} // namespace CorvaneClient
