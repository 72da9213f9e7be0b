#include "framework/WinApp.h"

#include "framework/Wnd.h"

namespace
{
CWinApp* g_application = nullptr;
HICON g_bigIcon = nullptr;
HICON g_smallIcon = nullptr;
} // namespace

HINSTANCE GetProgramModule()
{
    return ::GetModuleHandleW(nullptr);
}

void SetProgramIcons(HICON big, HICON small)
{
    g_bigIcon = big;
    g_smallIcon = small;
}

void ApplyProgramIcons(CWindow window)
{
    if (g_bigIcon)
        window.Send(WM_SETICON, ICON_BIG, g_bigIcon);
    if (g_smallIcon)
        window.Send(WM_SETICON, ICON_SMALL, g_smallIcon);
}

void InitialiseCommonControls()
{
    static constexpr INITCOMMONCONTROLSEX kClasses{sizeof kClasses, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    [[maybe_unused]] static const BOOL initialised = ::InitCommonControlsEx(&kClasses);
}

void DispatchQueuedMessage(MSG& message, HWND last)
{
    if (CWnd::WalkPreTranslateTree(last, message))
        return;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

bool DispatchPendingMessages()
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        if (message.message == WM_QUIT)
        {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        DispatchQueuedMessage(message);
    }
    return true;
}

CWinApp::CWinApp()
{
    g_application = this;
}

CWinApp::~CWinApp()
{
    if (g_application == this)
        g_application = nullptr;
}

CWinApp* CWinApp::Get()
{
    return g_application;
}

int CWinApp::Run()
{
    if (InitInstance())
        RunMessageLoop();
    return ExitInstance();
}

void CWinApp::SetMainWnd(CWnd* window)
{
    m_mainWindow = window;
    m_mainWindowWatch = window ? window->Watch() : std::weak_ptr<const void>();
}

void CWinApp::RunMessageLoop()
{
    MSG message{};
    while (const BOOL status = ::GetMessageW(&message, nullptr, 0, 0))
    {
        if (status == -1)
            continue;
        m_lastMessageTime = message.time;
        DispatchQueuedMessage(message, CWindow(GetMainWnd()));
    }
    m_quitCode = static_cast<int>(message.wParam);
}
