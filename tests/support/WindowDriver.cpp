/*
 * Drives windows as a user would: finds them by title, id or text, gives them input, and
 * dispatches this thread's messages so that the input is handled before the call returns. Input
 * takes one of two roads. Click, Type and PressKey post messages to a given window, while the
 * functions named for the mouse and the keyboard use SendInput, where the system picks the
 * receiver by position or focus. CModalScript answers dialogs that block the test: its steps run
 * from a timer, which the dialog's own message loop keeps dispatching.
 */
#include "support/WindowDriver.h"

#include "framework/Callback.h"
#include "framework/Gdi.h"
#include "framework/GdiPlus.h"
#include "foundation/StringUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace
{
constexpr UINT kTickMs = 10;
constexpr auto kPatience = std::chrono::seconds(30);
constexpr wchar_t kDialogClass[] = L"#32770";
constexpr CLSID kPngEncoder = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
constexpr LPARAM kKeyPressed = 1;
// The low word is the repeat count. In the high word, KF_UP marks a release and KF_REPEAT says
// that the key was down before.
constexpr LPARAM kKeyReleased = MAKELPARAM(1, KF_UP | KF_REPEAT);

// A timer procedure is given only the timer's id, and this leads from the id to the script. There
// is no lock, so scripts must live on one thread.
std::map<UINT_PTR, CModalScript*> g_scripts;

BOOL CALLBACK Collect(HWND window, LPARAM list)
{
    reinterpret_cast<std::vector<CWindow>*>(list)->push_back(window);
    return TRUE;
}

// Searches at any depth and returns an empty window when nothing matches. A missing parent is kept
// from EnumChildWindows, which would take null to mean all top-level windows.
template <class Predicate>
CWindow FindDescendant(CWindow parent, Predicate matches)
{
    std::vector<CWindow> windows;
    if (parent)
        ::EnumChildWindows(parent, Collect, ToMessageValue(&windows));
    // Shown controls move to the front in their old order, so a hidden one is found only when no
    // shown one matches.
    std::ranges::stable_partition(windows, &CWindow::IsVisible);
    const auto found = std::ranges::find_if(windows, matches);
    return found == windows.end() ? CWindow() : *found;
}

// Posted messages reach even a disabled window, so this check does what the system does for real
// input. The top-level window counts too, as it is disabled while a modal dialog stands over it.
bool TakesInput(CWindow window)
{
    const bool reachable = window.IsVisible() && window.IsEnabled() && window.GetTopLevel().IsEnabled();
    EXPECT_TRUE(reachable) << "Window " << window.GetId() << " " << testing::PrintToString(window.GetText())
                           << " is missing, hidden or disabled";
    return reachable;
}

// Tells the parent what the control itself leaves out: a selection set by message brings no
// notification.
void NotifyParent(CWindow control, UINT code)
{
    control.GetParent().Post(WM_COMMAND, MAKEWPARAM(control.GetId(), code), control.Handle());
}

void SavePng(HBITMAP bitmap, const std::wstring& path)
{
    const Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    // Runs after the image below is destroyed, since locals go in reverse order; GDI+ objects must
    // be gone before the shutdown.
    const CScopeExit shutDown([token] { Gdiplus::GdiplusShutdown(token); });
    Gdiplus::Bitmap image(bitmap, nullptr);
    EXPECT_EQ(image.Save(path.c_str(), &kPngEncoder, nullptr), Gdiplus::Ok) << path.c_str();
}
} // namespace

// Looks through the top-level windows of every process, dialogs included, for the exact title.
CWindow FindWindowByTitle(const std::wstring& title)
{
    std::vector<CWindow> windows;
    ::EnumWindows(Collect, ToMessageValue(&windows));
    const auto found =
        std::ranges::find_if(windows, [&](CWindow window) { return window.IsVisible() && window.GetText() == title; });
    return found == windows.end() ? CWindow() : *found;
}

CWindow WaitForWindow(const std::wstring& title)
{
    CWindow window;
    // The condition keeps the window it finds, so the one returned is the one that ended the wait.
    return WaitUntil([&] { return (window = FindWindowByTitle(title)).IsWindow(); }) ? window : CWindow();
}

CWindow FindControl(CWindow parent, int id)
{
    return FindDescendant(parent, [id](CWindow control) { return control.GetId() == id; });
}

CWindow FindControlByText(CWindow parent, const std::wstring& text)
{
    return FindDescendant(parent, [&](CWindow control) { return control.GetText() == text; });
}

void Click(CWindow window)
{
    Click(window, window.GetClientRect().CenterPoint());
}

void Click(CWindow window, CPoint client)
{
    if (!TakesInput(window))
        return;
    // Both are posted before either is dispatched, so a handler that loops until the button is
    // released finds the release in the queue.
    window.Post(WM_LBUTTONDOWN, MK_LBUTTON, client.ToLParam());
    window.Post(WM_LBUTTONUP, 0, client.ToLParam());
    PumpMessages();
}

void ClickWithTheMouse(CWindow window)
{
    ClickWithTheMouse(window, window.GetClientRect().CenterPoint());
}

void ClickWithTheMouse(CWindow window, CPoint client)
{
    if (!TakesInput(window))
        return;
    // The injected click goes to whatever lies under the pointer, so the window has to be in front
    // first.
    const CWindow top = window.GetTopLevel();
    ::SetForegroundWindow(top);
    EXPECT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == top.Handle(); })) << "The window is not in front";
    const CPoint screen = window.ClientToScreen(client);
    const CRect desktop(CPoint(::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN)),
                        CSize(::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN)));
    INPUT inputs[3] = {};
    for (INPUT& input : inputs)
    {
        input.type = INPUT_MOUSE;
        // Absolute coordinates run from 0 to 65535 over all monitors, whose left edge may be
        // negative. On a desktop 3840 wide that starts at -1920, x = 0 becomes 1920 * 65535 /
        // 3839, or 32776.
        input.mi.dx = MulDiv(screen.x - desktop.left, 65535, desktop.Width() - 1);
        input.mi.dy = MulDiv(screen.y - desktop.top, 65535, desktop.Height() - 1);
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    }
    inputs[0].mi.dwFlags |= MOUSEEVENTF_MOVE;
    inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(::SendInput(3, inputs, sizeof(INPUT)), 3u);
    // The high word tells what is in the queue now; the low word would tell only what came since
    // the last look.
    EXPECT_TRUE(WaitUntil([] { return HIWORD(::GetQueueStatus(QS_MOUSEBUTTON)) == 0; })) << "The click stayed queued";
}

namespace
{
// The keys go to the window with the keyboard focus. Nothing here sets it, so the caller must.
void SendKeys(std::vector<INPUT>& inputs)
{
    ASSERT_EQ(::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
    // TranslateMessage posts the characters it makes from keys, so the posted messages have to be
    // gone as well.
    EXPECT_TRUE(WaitUntil([] { return HIWORD(::GetQueueStatus(QS_KEY | QS_POSTMESSAGE)) == 0; }))
        << "The keys stayed queued";
}

// Adds a press and a release. With key 0 the character is sent as Unicode, whatever the keyboard
// layout; otherwise the virtual key counts.
void AddKeyStroke(std::vector<INPUT>& inputs, WORD key, WORD character)
{
    for (const DWORD release : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}})
    {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.wScan = character;
        input.ki.dwFlags = (key ? 0 : KEYEVENTF_UNICODE) | release;
        inputs.push_back(input);
    }
}
} // namespace

void TypeOnTheKeyboard(const std::wstring& text)
{
    std::vector<INPUT> inputs;
    for (const wchar_t character : text)
        AddKeyStroke(inputs, 0, character);
    SendKeys(inputs);
}

void PressOnTheKeyboard(UINT key, UINT modifier)
{
    std::vector<INPUT> inputs;
    AddKeyStroke(inputs, static_cast<WORD>(key), 0);
    if (modifier)
    {
        INPUT press{.type = INPUT_KEYBOARD};
        press.ki.wVk = static_cast<WORD>(modifier);
        INPUT release = press;
        release.ki.dwFlags = KEYEVENTF_KEYUP;
        // The modifier encloses the stroke: Ctrl with A gives Ctrl down, A down, A up, Ctrl up.
        inputs.insert(inputs.begin(), press);
        inputs.push_back(release);
    }
    SendKeys(inputs);
}

void ClickControl(CWindow parent, int id)
{
    SCOPED_TRACE("Control " + std::to_string(id));
    Click(FindControl(parent, id));
}

void Type(CWindow window, const std::wstring& text)
{
    if (!TakesInput(window))
        return;
    window.SetFocus();
    // Only characters are posted, so a window that acts on WM_KEYDOWN needs PressKey instead.
    for (const wchar_t character : text)
        window.Post(WM_CHAR, character, kKeyPressed);
    PumpMessages();
}

void ReplaceText(CWindow edit, const std::wstring& text)
{
    edit.SetFocus();
    // From 0 to -1 is the whole text. Both messages are sent, so the old text is gone before the
    // first new character is handled.
    edit.Send(EM_SETSEL, 0, -1);
    edit.Send(WM_CLEAR);
    Type(edit, text);
}

void PressKey(CWindow window, UINT key)
{
    if (!TakesInput(window))
        return;
    window.Post(WM_KEYDOWN, key, kKeyPressed);
    PumpMessages(); // The character that the key makes comes before its release.
    window.Post(WM_KEYUP, key, kKeyReleased);
    PumpMessages();
}

void ChooseItem(CWindow list, int index)
{
    if (!TakesInput(list))
        return;
    // Any other class is treated as a list box.
    if (list.GetWindowClass() == L"ComboBox")
    {
        list.Send(CB_SETCURSEL, index);
        for (const UINT code : {CBN_SELENDOK, CBN_SELCHANGE, CBN_CLOSEUP})
            NotifyParent(list, code);
    }
    else
    {
        list.Send(LB_SETCURSEL, index);
        NotifyParent(list, LBN_SELCHANGE);
    }
    PumpMessages();
}

void SaveScreenshot(CWindow window, const std::wstring& name)
{
    wchar_t folder[MAX_PATH] = {};
    if (!::GetEnvironmentVariableW(L"CORVANE_SCREENSHOTS", folder, MAX_PATH))
        return;

    // Nothing tells when the window manager has drawn the frame.
    constexpr auto kSettlingTime = std::chrono::milliseconds(700);
    // The condition never holds, so this dispatches messages for the whole time, and the result
    // means nothing.
    static_cast<void>(WaitUntil([] { return false; }, kSettlingTime));

    // Only what the screen shows: a copy that reaches past its edges comes out black.
    const CRect desktop(CPoint(::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN)),
                        CSize(::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN)));
    const CRect area = window.GetWindowRect() & desktop;
    if (area.IsRectEmpty())
        return;
    const CAutoScreenDC screen;
    const CBitmap bitmap(::CreateCompatibleBitmap(screen, area.Width(), area.Height()));
    {
        // The block ends the selection before the bitmap goes to GDI+, which must not be given one
        // that is still selected into a device context.
        const CAutoCompatibleDC memory(screen);
        const CAutoSelectObject selection(memory, bitmap);
        ::BitBlt(memory, 0, 0, area.Width(), area.Height(), screen, area.left, area.top, SRCCOPY | CAPTUREBLT);
    }
    ::CreateDirectoryW(folder, nullptr);
    SavePng(bitmap, std::wstring(folder) + L"/" + name + L".png");
}

// Without a window the system chooses the timer's id, and any loop on this thread that dispatches
// messages calls OnTick, a modal dialog's included.
CModalScript::CModalScript() : m_timer(::SetTimer(nullptr, 0, kTickMs, OnTick))
{
    g_scripts[m_timer] = this;
}

CModalScript::~CModalScript()
{
    ::KillTimer(nullptr, m_timer);
    g_scripts.erase(m_timer);
    // A step still listed never ran, which fails the test.
    for (const auto& [title, step] : m_steps)
        ADD_FAILURE() << "No window " << testing::PrintToString(title) << " came up";
}

// Steps run strictly in the order they were added, each once its window is up. Adding one also
// starts the patience anew.
CModalScript& CModalScript::When(const std::wstring& title, Step step)
{
    m_steps.emplace_back(title, std::move(step));
    m_lastProgress = std::chrono::steady_clock::now();
    return *this;
}

void CALLBACK CModalScript::OnTick(HWND, UINT, UINT_PTR timer, DWORD)
{
    // KillTimer leaves a WM_TIMER that is already queued, so a tick may come for a script that is
    // gone.
    if (const auto found = g_scripts.find(timer); found != g_scripts.end())
    {
        // An exception must not pass through the system code that calls a timer procedure; it
        // becomes a test failure here.
        EXPECT_TRUE(GuardCallback([script = found->second] { script->Advance(); })) << "A step threw";
    }
}

// May be entered again while a step runs: a step that opens another dialog stays inside that
// dialog's loop, which ticks on.
void CModalScript::Advance()
{
    const CWindow window = m_steps.empty() ? CWindow() : FindWindowByTitle(m_steps.front().first);
    // A window whose step still runs is passed over, so two steps with the same title do not both
    // start on one dialog. An empty script waits here too, and so closes a dialog left open after
    // its last step.
    if (!window.IsEnabled() || std::ranges::count(m_busyWindows, window.Handle()) > 0)
    {
        if (std::chrono::steady_clock::now() - m_lastProgress > kPatience)
            GiveUp();
        return;
    }

    // Taken off the list before it runs, so that a nested tick finds the following step in front.
    const Step step = std::move(m_steps.front().second);
    m_steps.pop_front();
    m_busyWindows.push_back(window);
    m_lastProgress = std::chrono::steady_clock::now();
    // Runs also when the step throws. Nested steps end before the outer one, so the last entry is
    // this step's own.
    const CScopeExit finish([this] {
        m_busyWindows.pop_back();
        m_lastProgress = std::chrono::steady_clock::now();
    });
    step(window);
}

void CModalScript::GiveUp()
{
    // Without this the next tick would give up again at once instead of after another 30 seconds.
    m_lastProgress = std::chrono::steady_clock::now();
    std::vector<CWindow> windows;
    ::EnumThreadWindows(::GetCurrentThreadId(), Collect, ToMessageValue(&windows));
    for (const CWindow window : windows)
    {
        if (window.IsVisible() && window.GetWindowClass() == kDialogClass)
        {
            ADD_FAILURE() << "The dialog " << testing::PrintToString(window.GetText()) << " is still open";
            ::DestroyWindow(window);
        }
    }
}

// The step keeps its own copy of the expected text. It clicks OK even when the text is wrong, so
// that the box does not go on blocking the test.
CModalScript::Step Dismiss(std::string expected)
{
    return [expected](CWindow box) {
        std::wstring text;
        // Joins the texts of the direct children without a space between them; the title is not
        // among them.
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            text += CWindow(child).GetText();
        const std::string said = WideToUtf8(text);
        EXPECT_NE(said.find(expected), std::string::npos) << "The box says: " << said;
        Click(FindControlByText(box, L"OK"));
    };
}

namespace
{

// Whether the screen shows what the window painted, at most of nine points of its client area: under Wine, the
// window's device context reads the window's own pixels, and the screen's reads what the X server shows.
bool ScreenShowsWindow(CWindow window)
{
    const CRect client = window.GetClientRect();
    const CAutoDC own(window);
    const CAutoScreenDC screen;
    int same = 0;
    for (int row = 1; row <= 3; ++row)
    {
        for (int column = 1; column <= 3; ++column)
        {
            // The points lie at the quarters, away from the edges: in an area 400 wide, x is 100,
            // 200 and 300.
            const CPoint point(client.Width() * column / 4, client.Height() * row / 4);
            const CPoint onScreen = window.ClientToScreen(point);
            same += ::GetPixel(own, point.x, point.y) == ::GetPixel(screen, onScreen.x, onScreen.y);
        }
    }
    return same >= 5;
}

} // namespace

testing::AssertionResult WaitForTheWindowManager(CWindow window, const CRect& place)
{
    const auto putBackIfMoved = [&] {
        PumpMessages();
        if (window.GetWindowRect() == place)
            return false;
        window.SetWindowPos(nullptr, place, SWP_NOZORDER | SWP_NOACTIVATE);
        return true;
    };
    // The place is checked before and after the look at the screen, as the window may be moved in
    // between. A round that had to put it back does not count, and the next one looks again.
    if (WaitUntil([&] { return !putBackIfMoved() && ScreenShowsWindow(window) && !putBackIfMoved(); }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the window is at " << testing::PrintToString(window.GetWindowRect())
                                       << " instead of " << testing::PrintToString(place)
                                       << ", or the screen does not show it";
}

void ExpectKeepsAMoveThatOthersMake(CWindow window, const std::function<CRect()>& stored)
{
    const CRect shown = window.GetWindowRect();
    const CRect moved(CPoint(shown.left + 40, shown.top + 30), shown.Size());
    window.SetWindowPos(nullptr, moved, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Both must hold in the same round: the window stays where it was put, and what it stores has
    // followed, from 100, 100 to 140, 130 for instance.
    EXPECT_TRUE(WaitUntil([&] {
        PumpMessages();
        return window.GetWindowRect() == moved && stored() == moved;
    })) << "the window is at "
        << testing::PrintToString(window.GetWindowRect()) << ", and stores " << testing::PrintToString(stored());
}
