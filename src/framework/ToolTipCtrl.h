// A tool-tip window. It learns of the mouse only through RelayEvent, which its parent calls from PreTranslateMessage.
// A tool is a whole window (id 0), or a rectangle of a window's client area with an id other than 0.
// A tip does not show for a window that a dialog stands in front of, and it goes when its window loses the activation
// (see CWnd). After a click on a tool its tip stays away until the pointer has left that tool.
#pragma once

#include "framework/Wnd.h"

#include <optional>
#include <utility>

// Takes away the tips of this thread that stand for a tool of the top-level window `root`.
void PopToolTipsOf(HWND root);

class CToolTipCtrl : public CWnd
{
public:
    CToolTipCtrl();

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

private:
    using Tool = std::pair<HWND, UINT_PTR>;

    void OnRelayedEvent(const MSG& message);
    std::optional<Tool> FindToolAt(const MSG& message) const;
    bool IsClickedTool(HWND toolTip) const;

    // The tool that the pointer clicked and has not left since.
    std::optional<Tool> m_clickedTool;
};
