#include "framework/ToolTipCtrl.h"

#include "framework/DialogBase.h"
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

// The top-level window of the tool whose tip the control shows, or is about to show; null while it has none.
HWND GetCurrentToolRoot(HWND toolTip)
{
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    if (!::SendMessageW(toolTip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) || !tool.hwnd)
        return nullptr;
    return ::GetAncestor(tool.hwnd, GA_ROOT);
}

bool IsOwnedBy(HWND window, HWND owner)
{
    for (HWND above = ::GetWindow(window, GW_OWNER); above; above = ::GetWindow(above, GW_OWNER))
        if (above == owner)
            return true;
    return false;
}

// The pointer can rest on a window that a dialog stands in front of, and the control's timers would show the tip that
// a mouse move asked for, even one that Windows made up as the windows changed. The window is then disabled under a
// modal dialog that it owns, or it is inactive under a modal dialog that another window owns, or a dialog that it owns
// has the activation.
bool IsBehindADialog(HWND root)
{
    const HWND active = ::GetActiveWindow();
    return !::IsWindowEnabled(root) || (CDialogBase::IsAnyModalRunning() && root != active) ||
           (active && IsOwnedBy(active, root));
}

BOOL CALLBACK PopToolTipOf(HWND window, LPARAM root)
{
    if (::IsWindowVisible(window) && _wcsicmp(CWindow(window).GetWindowClass().c_str(), TOOLTIPS_CLASSW) == 0 &&
        GetCurrentToolRoot(window) == reinterpret_cast<HWND>(root))
        ::SendMessageW(window, TTM_POP, 0, 0);
    return TRUE;
}
} // namespace

void PopToolTipsOf(HWND root)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), PopToolTipOf, reinterpret_cast<LPARAM>(root));
}

CToolTipCtrl::CToolTipCtrl()
{
    On<WM_WINDOWPOSCHANGING>([this](WINDOWPOS& position) {
        const HWND root = position.flags & SWP_SHOWWINDOW ? GetCurrentToolRoot(m_hWnd) : nullptr;
        if (root && (IsBehindADialog(root) || IsClickedTool(m_hWnd)))
        {
            // The control now takes the tip for shown and would not show it again for the same tool; popped, it
            // shows when the pointer next moves over the tool.
            position.flags &= ~SWP_SHOWWINDOW;
            Post(TTM_POP);
        }
        Default();
    });
    OnMessage(TTM_RELAYEVENT, [this](WPARAM, LPARAM lParam) {
        if (const auto* message = reinterpret_cast<const MSG*>(lParam))
            OnRelayedEvent(*message);
        return Default();
    });
}

// A click answers the tip, as in Windows: resting on the tool afterwards, say when the menu that the click opened has
// closed, does not bring the tip back.
void CToolTipCtrl::OnRelayedEvent(const MSG& message)
{
    switch (message.message)
    {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        m_clickedTool = FindToolAt(message);
        break;
    case WM_MOUSEMOVE:
        if (m_clickedTool && FindToolAt(message) != m_clickedTool)
            m_clickedTool.reset();
        break;
    default:
        break;
    }
}

std::optional<CToolTipCtrl::Tool> CToolTipCtrl::FindToolAt(const MSG& message) const
{
    TTHITTESTINFOW hit{};
    hit.hwnd = message.hwnd;
    hit.pt = CPoint::FromLParam(message.lParam);
    hit.ti.cbSize = TTTOOLINFOW_V2_SIZE;
    if (!Send(TTM_HITTESTW, 0, &hit))
        return std::nullopt;
    return Tool{hit.ti.hwnd, hit.ti.uId};
}

bool CToolTipCtrl::IsClickedTool(HWND toolTip) const
{
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    return m_clickedTool && ::SendMessageW(toolTip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) &&
           Tool{tool.hwnd, tool.uId} == *m_clickedTool;
}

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
