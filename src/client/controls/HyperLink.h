// A label that looks like a link. Its parent gets a click as STN_CLICKED, and Enter as kEnterOnLinkMessage.
#pragma once

#include "client/controls/EnterTrapping.h"

namespace CorvaneClient
{

// Sent without parameters.
inline constexpr UINT kEnterOnLinkMessage = WM_USER + 7;

class CHyperLink : public CEnterTrapping<CStatic, kEnterOnLinkMessage>
{
public:
    CHyperLink();

    // Takes a copy. Until then the font is the default GUI font, underlined.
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
    void ChangeState(bool& state, bool value);
    void CreateLinkFont(LOGFONTW description);
    COLORREF GetTextColour() const;

    CFont m_linkFont;
    std::optional<COLORREF> m_backgroundColour;
    bool m_pressed = false;
    bool m_hot = false;
    bool m_focused = false;
};

} // namespace CorvaneClient
