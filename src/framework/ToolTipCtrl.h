// A tool-tip window. It learns of the mouse only through RelayEvent, which its parent calls from PreTranslateMessage.
// A tool is a whole window (id 0), or a rectangle of a window's client area with an id other than 0.
#pragma once

#include "framework/Wnd.h"

class CToolTipCtrl : public CWnd
{
public:
    bool Create(CWindow parent, DWORD style = TTS_ALWAYSTIP);

    // Adding a tool again replaces it.
    bool AddTool(CWindow window, const std::wstring& text, const CRect& rect = {}, UINT id = 0) const;
    void DelTool(CWindow window, UINT id = 0) const;
    void UpdateTipText(const std::wstring& text, CWindow window, UINT id = 0) const;
    std::wstring GetTipText(CWindow window, UINT id = 0) const;
    void SetToolRect(CWindow window, UINT id, const CRect& rect) const;
    int GetToolCount() const { return static_cast<int>(Send(TTM_GETTOOLCOUNT)); }

    // Takes any message and passes on those of the mouse.
    void RelayEvent(const MSG& message) const;

    void Activate(bool active) const { Send(TTM_ACTIVATE, active); }
    void Pop() const { Send(TTM_POP); }

    // Also makes line breaks in the texts count.
    void SetMaxTipWidth(int pixels) const { Send(TTM_SETMAXTIPWIDTH, 0, pixels); }
};
