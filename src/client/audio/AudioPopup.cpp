/*
 * Runs a floating window that fits itself around an audio window and stays in step with the
 * window-position model in both directions. Moves, sizes and closing are reported to the
 * controller, and OnWindowPositionUpdate applies the model's visibility, place and order to the
 * window. AdjustLayout derives the smallest size from the button captions, so it runs at creation
 * and again when a language is loaded. The position controller is looked up at each use, and
 * without one the report or notice is dropped.
 */
#include "client/audio/AudioPopup.h"

#include "client/shell/ClientApp.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/LanguageController.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/Log.h"
#include "localisation/LocalizedString.h"
#include "registrations/LayoutMetrics.h"

namespace CorvaneClient
{

namespace
{

constexpr int kMinimumSize = 10;

CWindowPositionController* GetPositions()
{
    return g_pControllerManager->GetWindowPositionController(false);
}

bool IsMeetingRoom()
{
    return CClientApp::GetClientMode() == ClientMode::MeetingRoom;
}

} // namespace

CAudioPopup::CAudioPopup(const CDisplayInfo& displayInfo) : m_audioWindow(&displayInfo), m_displayInfo(displayInfo)
{
    On<WM_CREATE>(&CAudioPopup::OnCreate);
    On<WM_DESTROY>(&CAudioPopup::OnDestroy);
    On<WM_PAINT>(&CAudioPopup::OnPaint);
    On<WM_MOVE>([this](CPoint) { OnMove(); });
    On<WM_CLOSE>(&CAudioPopup::OnClose);
    On<WM_SIZE>(&CAudioPopup::OnSize);
    // OnPaint fills the whole client area, so calling the background erased avoids a flash before
    // it.
    On<WM_ERASEBKGND>([](CDC) { return true; });
}

CAudioPopup::~CAudioPopup()
{
    m_windowPosition.Unsubscribe();
    m_language.Unsubscribe();
}

bool CAudioPopup::Create(CWindow owner, const CRect& rect, bool topMost)
{
    return CreateEx(WS_EX_TOOLWINDOW | (topMost ? WS_EX_TOPMOST : 0),
                    RegisterWindowClass(L"CorvaneAudioPopup", 0, nullptr), {}, WS_POPUP | WS_CAPTION | WS_SYSMENU, rect,
                    owner);
}

int CAudioPopup::OnCreate()
{
    if (CAutoHatchingWnd::OnCreate() == -1)
    {
        LogError(L"Error: CAudioPopup::OnCreate Failed");
        return -1;
    }
    // The audio window must exist before AdjustLayout measures it. The fitted place is reported
    // before the subscriptions ask for their first notices.
    m_audioWindow.CreateIn(*this);
    AdjustLayout();
    m_windowPosition.Subscribe(GetPositions(), NotifyNow::Yes);
    m_language.Subscribe(g_pControllerManager->GetLanguageController(false), NotifyNow::Yes);
    return 0;
}

void CAudioPopup::OnDestroy()
{
    m_windowPosition.Unsubscribe();
    m_language.Unsubscribe();
    CAutoHatchingWnd::OnDestroy();
}

// Resizing by one pixel and back makes the audio window lay itself out anew.
void CAudioPopup::AdjustLayout()
{
    using namespace LayoutMetrics;
    // Taken before the pop-up is resized, so the height below is that of the audio window as it
    // stood.
    const CRect audio = m_audioWindow.GetWindowRect();
    m_audioWindow.MeasureButtonTexts();
    const int textWidth = m_audioWindow.GetButtonTextWidth();
    CRect popup = GetWindowRect();
    MoveWindow({popup.TopLeft(), CSize(popup.Width() + 1, popup.Height())}, true);
    MoveWindow(popup, true);
    // A lower bound only: were the sum 260, a pop-up 200 wide would grow to 260 and one 300 wide
    // would stay.
    const int minimum = textWidth + kAudioWideItem + 3 * kAudioMargin + kAudioNarrowItem;
    if (popup.Width() < minimum)
        popup.right = popup.left + minimum;
    // The audio window needs at least the height of its row; a pop-up made smaller would clip it.
    RECT frame{0, 0, 0, std::max<int>(audio.Height(), kAudioBandHeight)};
    ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, ::GetWindowLongW(Handle(), GWL_EXSTYLE));
    // AdjustWindowRectEx moves the top above 0 by the caption and border, so the difference is the
    // full outer height. For a client height of 40 with 25 above and 3 below, top is -25, bottom
    // is 43 and the result 68.
    const int needed = frame.bottom - frame.top;
    if (popup.Height() < needed)
        popup.bottom = popup.top + needed;
    MoveWindow(popup, true);

    const CRect placed = GetWindowRect();
    SetWindowPos(HWND_TOPMOST, placed, SWP_NOACTIVATE);
    StorePlace();
    // Called directly too, because a move that leaves the size as it was sends no WM_SIZE, and the
    // audio window must still be placed.
    OnSize(SIZE_RESTORED, GetClientRect().Size());
    SetText(LoadLocalizedString(L"Audio Settings"));
    Invalidate();
}

void CAudioPopup::StorePlace()
{
    if (CWindowPositionController* const positions = GetPositions())
        positions->HandleSetWindowPos(WindowKind::AudioPopup, GetWindowRect(), false);
}

void CAudioPopup::OnSize(UINT, CSize client)
{
    // A client area under 10 pixels in either direction is neither laid out nor reported from
    // here: 200 by 9 is ignored, 10 by 10 is not.
    if (client.cx < kMinimumSize || client.cy < kMinimumSize)
        return;
    m_audioWindow.MoveWithBubble(GetClientRect(), true);
    StorePlace();
}

void CAudioPopup::OnMove()
{
    StorePlace();
}

// The model's notice hides the window; it is not destroyed.
void CAudioPopup::OnClose()
{
    if (CWindowPositionController* const positions = GetPositions())
        positions->HandleSetWindowVisible(WindowKind::AudioPopup, false);
}

void CAudioPopup::OnPaint()
{
    CPaintDC target(*this);
    const CRect client = GetClientRect();
    CAutoCompatibleDC memory(target);
    // At least one pixel each way, so an empty client area still gets a bitmap to select.
    CBitmap bitmap(
        ::CreateCompatibleBitmap(target, std::max<int>(client.Width(), 1), std::max<int>(client.Height(), 1)));
    // Declared last, so it is destroyed before the bitmap and the memory context that it refers
    // to.
    const CAutoSelectObject selected(memory, bitmap.Get());
    ::FillRect(memory, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    ::BitBlt(target, 0, 0, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);
}

void CAudioPopup::OnWindowPositionUpdate(WindowKind kind)
{
    if (kind != WindowKind::AudioPopup)
        return;
    const CWindowPositionController* const positions = GetPositions();
    if (!positions)
        return;
    // Visibility and place are copied before the window is touched, because MoveWindow below comes
    // back through OnMove and OnSize to StorePlace.
    const bool visible = positions->GetModel().IsStoredWindowVisible(WindowKind::AudioPopup);
    const CRect rect = positions->GetModel().GetStoredWindowRect(WindowKind::AudioPopup);
    const bool meetingRoom = IsMeetingRoom();
    if (meetingRoom)
    {
        SetWindowPos(HWND_TOPMOST, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::SetActiveWindow(Handle());
    }
    if (!visible)
        return ShowWindow(SW_HIDE);
    // Moved while still hidden, if it was, so that it does not appear at its old place first.
    MoveWindow(rect, true);
    ShowWindow(SW_SHOW);
    // Going topmost and back lifts the window over the ordinary ones without keeping it there for
    // good. Meeting-room mode skips this, since the last step would undo the topmost order set
    // above.
    if (positions->GetModel().IsBringToFrontRequested(WindowKind::AudioPopup) && !meetingRoom)
    {
        SetWindowPos(HWND_TOPMOST, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::SetActiveWindow(Handle());
        SetWindowPos(HWND_NOTOPMOST, {}, SWP_NOMOVE | SWP_NOSIZE);
    }
}

void CAudioPopup::OnLanguageUpdate(LanguageHint hint)
{
    // Captions change their width with the language, so the smallest width must be worked out
    // again; the title is reloaded there too.
    if (hint == LanguageHint::Loaded)
        AdjustLayout();
}

} // namespace CorvaneClient
