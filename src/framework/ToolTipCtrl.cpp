#include "framework/ToolTipCtrl.h"

#include "framework/WinApp.h"

namespace
{
// The control cuts longer texts short when asked for them.
constexpr size_t kLongestTip = 1024;

TOOLINFOW DescribeTool(CWindow window, UINT id, const wchar_t* text = nullptr, const CRect& rect = {})
{
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE; // Understood by every version of the common controls.
    tool.lpszText = const_cast<wchar_t*>(text);
    tool.rect = rect;
    tool.hwnd = window;
    tool.uId = id;
    if (id == 0)
    {
        tool.uFlags = TTF_IDISHWND;
        tool.uId = ToMessageValue(window.Handle());
        if (window.GetStyle() & WS_CHILD)
            tool.hwnd = window.GetParent();
    }
    return tool;
}
} // namespace

bool CToolTipCtrl::Create(CWindow parent, DWORD style)
{
    InitialiseCommonControls();
    return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSW, {}, style | WS_POPUP, {}, parent);
}

bool CToolTipCtrl::AddTool(CWindow window, const std::wstring& text, const CRect& rect, UINT id) const
{
    DelTool(window, id);
    const TOOLINFOW tool = DescribeTool(window, id, text.c_str(), rect);
    return Send(TTM_ADDTOOLW, 0, &tool);
}

void CToolTipCtrl::DelTool(CWindow window, UINT id) const
{
    const TOOLINFOW tool = DescribeTool(window, id);
    Send(TTM_DELTOOLW, 0, &tool);
}

void CToolTipCtrl::UpdateTipText(const std::wstring& text, CWindow window, UINT id) const
{
    const TOOLINFOW tool = DescribeTool(window, id, text.c_str());
    Send(TTM_UPDATETIPTEXTW, 0, &tool);
}

std::wstring CToolTipCtrl::GetTipText(CWindow window, UINT id) const
{
    wchar_t text[kLongestTip] = {};
    TOOLINFOW tool = DescribeTool(window, id, text);
    Send(TTM_GETTEXTW, kLongestTip, &tool);
    return text;
}

void CToolTipCtrl::SetToolRect(CWindow window, UINT id, const CRect& rect) const
{
    const TOOLINFOW tool = DescribeTool(window, id, nullptr, rect);
    Send(TTM_NEWTOOLRECTW, 0, &tool);
}

void CToolTipCtrl::RelayEvent(const MSG& message) const
{
    if (MessageArguments::IsMouse(message.message))
        Send(TTM_RELAYEVENT, 0, &message);
}
