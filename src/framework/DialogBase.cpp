#include "framework/DialogBase.h"

#include "framework/WinApp.h"

#include <algorithm>

namespace
{
thread_local std::vector<HWND> t_modalDialogs; // in the order they started
thread_local std::vector<CDialogBase::CModalObserver*> t_modalObservers;

void TellModalObservers()
{
    const std::vector<CDialogBase::CModalObserver*> observers = t_modalObservers;
    for (CDialogBase::CModalObserver* const observer : observers)
        if (std::ranges::find(t_modalObservers, observer) != t_modalObservers.end())
            observer->OnModalChanged();
}

// A dialog can end inside GetMessage, through a sent message; the loop notices only when that call returns.
void WakeMessageLoop()
{
    ::PostMessageW(nullptr, WM_NULL, 0, 0);
}
} // namespace

CDialogBase::CDialogBase(CWindow parent) : m_parent(parent)
{
    On<WM_INITDIALOG>(&CDialogBase::HandleInitDialog);
}

int CDialogBase::DoModal()
{
    if (m_hWnd)
        return kCreationFailed;
    if (std::exchange(m_hasRun, true))
        m_result.reset();
    if (m_result)
        return *m_result;

    const Activation activation(*this);
    const CWindow owner = FindOwner();
    const bool ownerWasEnabled = owner.IsEnabled();
    InitialiseCommonControls();
    m_modal = true;

    owner.Enable(false);
    const bool created = CreateDialogWindow(owner);
    // The observers hear of the end once the window is gone, or they would show things over it for a moment.
    const HWND window = m_hWnd;
    const CScopeExit ended([created, window] {
        if (!created)
            return;
        std::erase(t_modalDialogs, window);
        TellModalObservers();
    });
    if (created)
    {
        t_modalDialogs.push_back(window);
        TellModalObservers();
        RunModalLoop(activation);
    }

    // Enabled before the dialog goes, or Windows would activate another program.
    if (ownerWasEnabled)
        owner.Enable(true);
    if (!activation.IsAlive())
        return IDCANCEL;

    const int result = m_result.value_or(created ? IDCANCEL : kCreationFailed);
    m_modal = false;
    DestroyWindow();
    return result;
}

bool CDialogBase::IsAnyModalRunning()
{
    return !t_modalDialogs.empty();
}

CWindow CDialogBase::GetInnermostModal()
{
    return t_modalDialogs.empty() ? CWindow() : CWindow(t_modalDialogs.back());
}

void CDialogBase::AddModalObserver(CModalObserver& observer)
{
    if (std::ranges::find(t_modalObservers, &observer) == t_modalObservers.end())
        t_modalObservers.push_back(&observer);
}

void CDialogBase::RemoveModalObserver(CModalObserver& observer)
{
    std::erase(t_modalObservers, &observer);
}

void CDialogBase::RunModalLoop(const Activation& activation)
{
    if (!m_result)
        ShowWindow(SW_SHOWNORMAL);

    MSG message{};
    while (activation.IsAlive() && m_hWnd && !m_result)
    {
        const BOOL status = ::GetMessageW(&message, nullptr, 0, 0);
        if (status == 0)
        {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (status != -1)
            DispatchQueuedMessage(message, activation.IsAlive() ? m_hWnd : nullptr);
    }
}

void CDialogBase::EndDialog(int result)
{
    if (!m_result)
        m_result = result;
    if (m_modal)
        WakeMessageLoop();
    else
        Show(false);
}

bool CDialogBase::CreateModeless(CWindow parent)
{
    if (m_hWnd)
        return false;

    const Activation activation(*this);
    InitialiseCommonControls();
    m_hasRun = true;
    m_result.reset();
    if (!CreateDialogWindow(parent ? parent : m_parent))
        return false;
    if (m_templateVisible && !m_result)
        ShowWindow(SW_SHOWNORMAL);
    return true;
}

// The window is always created hidden, so that it can be placed, or ended, before anything is seen.
void CDialogBase::PrepareTemplate(void* dialogTemplate)
{
    DialogStyles styles = GetDialogStyles(dialogTemplate);
    AdjustStyles(styles);
    m_templateVisible = styles.style & WS_VISIBLE;
    styles.style &= ~WS_VISIBLE;
    SetDialogStyles(dialogTemplate, styles);
}

void CDialogBase::CenterUnlessMoved() const
{
    if (!(GetStyle() & WS_CHILD) && GetWindowRect().TopLeft() == m_initialPosition)
        CenterWindow();
}

LRESULT CDialogBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCDESTROY && m_modal)
        WakeMessageLoop();
    return CWnd::WindowProc(message, wParam, lParam);
}

bool CDialogBase::IsOwnKeyMessage(const MSG& message) const
{
    return message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST && IsSelfOrChild(message.hwnd);
}

CWindow CDialogBase::FindOwner() const
{
    if (m_parent.IsWindow())
        return m_parent == ::GetDesktopWindow() ? CWindow() : m_parent.GetTopLevel();

    const CWindow main = CWinApp::Get() ? CWinApp::Get()->GetMainWnd() : nullptr;
    if (!main.IsVisible())
        return {};

    // A disabled main window already has a modal dialog, over which this one belongs.
    return main.IsEnabled() ? main : CWindow(::GetLastActivePopup(main));
}

bool CDialogBase::HandleInitDialog()
{
    m_initialPosition = GetWindowRect().TopLeft();
    // Before OnInitDialog, which may give a dialog an icon of its own.
    if (!(GetStyle() & WS_CHILD))
        ApplyProgramIcons(*this);
    const bool defaultFocus = OnInitDialog();
    // A modeless window is made hidden, often long before it shows (a notice kept ready): the focus that the dialog
    // manager would give its first control now would activate it unseen and take the keyboard from wherever the user
    // is typing. Shown with activation, it gives that control the focus itself.
    return defaultFocus && (m_modal || (GetStyle() & WS_CHILD));
}
