// A client in a meeting that floods are sent to: real controllers, the real conference server view on a fake
// connection, and the conference window with the chat, on this thread's message loop. A flood of one or several
// types is pushed whole, as a server sends a burst, and handled turn by turn as the message loop does it; what it
// cost is measured, and what the bounds of a burst ask for is checked at its end: the next post from another shows,
// what the user types where the keyboard's focus is reaches the server, and no window stands past the screen. Where
// the burst moved the chat that the user sees (a share that starts hides the meeting panel's, one that ends puts the
// participant pop-up away), the user follows it as a user does: opens the pop-up if no chat shows, and clicks into the
// chat's entry; where it stayed, the keyboard's focus must still be in it.
#pragma once

#include "conference_view/ViewClient.h"

#include "client/chat/ChatTabCtrl.h"
#include "client/chat/ChatWnd.h"
#include "client/conference/ConferenceWindow.h"
#include "client/participants/ParticipantPopup.h"
#include "client/presenter/PresenterWindow.h"
#include "controllers/display/MonitorController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "controllers/sharing/DesktopBitmapController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/StringUtils.h"
#include "framework/Format.h"
#include "framework/WinApp.h"
#include "libSecureSockets/SocketMessage.h"
#include "protocol/AnnotationMessages.h"
#include "protocol/ChatMessages.h"
#include "protocol/MessageCatalogue.h"
#include "support/flood/LogBound.h"
#include "support/ProcessMemory.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace CorvaneClient::Floods
{

constexpr std::uint32_t kMe = 3;
constexpr std::size_t kBurst = 10'000;
constexpr std::size_t kTextAtBound = 65'536;
// The longest message that one frame carries.
constexpr std::size_t kMostMessageBytes = libSecureSockets::kMaxMessageSize;
constexpr std::ptrdiff_t kMostGrowthBytes = 100 << 20;
constexpr double kMostTurnSeconds = 1;
constexpr double kBackWithinSeconds = 5;
// A kind that is still being handled then has failed its bound already; the rest of its burst would say no more.
constexpr double kGiveUpSeconds = kBackWithinSeconds;
constexpr CRect kWindowRect{20, 20, 1240, 900};
// How long one step of a test runs the message loop before it looks again.
constexpr int kTurnsMs = 250;

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline std::size_t BurstSize()
{
    const char* const count = std::getenv("CORVANE_FLOOD_COUNT");
    return count ? std::strtoul(count, nullptr, 10) : kBurst;
}

inline bool IsChosen(MessageType type)
{
    const char* const chosen = std::getenv("CORVANE_FLOOD_TYPES");
    if (!chosen || !*chosen)
        return true;
    std::istringstream list(chosen);
    for (std::string id; std::getline(list, id, ',');)
        if (std::strtoul(id.c_str(), nullptr, 10) == static_cast<unsigned long>(type))
            return true;
    return false;
}

enum class Place
{
    Meeting, // with the chat open
    Viewing, // a shared desktop, with our acetate up
    Presenting,
};

inline const char* Describe(Place place)
{
    switch (place)
    {
    case Place::Meeting:
        return "in the meeting with the chat open";
    case Place::Viewing:
        return "viewing a shared desktop with the acetate up";
    case Place::Presenting:
        return "presenting";
    }
    return "";
}

struct Figures
{
    std::size_t handled = 0;
    double seconds = 0;           // from the burst's start until its last message was handled
    double longestTurn = 0;       // of the message loop
    double postShown = -1;        // since the burst's end; negative where it never showed
    double typedReached = -1;     // the same, for the user's own post
    std::ptrdiff_t grown = 0;     // bytes
    std::size_t posted = 0;       // messages that the burst had the client send
    bool meetingOver = false;     // the burst ended the meeting for the client
    bool keyboardNowhere = false; // at the burst's end, no window of the client had the keyboard's focus
    bool chatMoved = false;       // the chat that the user sees was another at the burst's end
    LogFigures log;               // from the burst's start until the posts after it
    std::vector<std::wstring> pastTheScreen;
};

struct SWindowsPastTheScreen
{
    CRect screen;
    std::vector<std::wstring> found;
};

inline BOOL CALLBACK CheckWindow(HWND window, LPARAM search)
{
    auto& past = *reinterpret_cast<SWindowsPastTheScreen*>(search);
    CRect rect;
    if (IsWindowVisible(window) && GetWindowRect(window, &rect) && !rect.IsRectEmpty() && !past.screen.Contains(rect))
    {
        wchar_t name[256] = {};
        GetClassNameW(window, name, 255);
        past.found.push_back(Format(L"%s at %d,%d-%d,%d", name, rect.left, rect.top, rect.right, rect.bottom));
    }
    return TRUE;
}

// The top-level windows of this thread, with the tool tips, balloons and menus among them, against the screen that
// the client is told of: its monitors.
inline std::vector<std::wstring> ListWindowsPastTheScreen(const CFakeMonitors& monitors)
{
    SWindowsPastTheScreen past;
    for (const MonitorInfo& monitor : monitors.list)
        past.screen = past.screen.IsRectEmpty() ? monitor.monitorRect : past.screen | monitor.monitorRect;
    EnumThreadWindows(GetCurrentThreadId(), CheckWindow, reinterpret_cast<LPARAM>(&past));
    return past.found;
}

// A meeting of Owen, who owns it, Gina and the local user Mia, each with a record of the server, and the conference
// window open with the chat; or, presenting, the presenter's window over the first display, which is shared. The
// participant pop-up is made as the application makes it, under the meeting window; where a desktop is shown or
// shared, the chat that the user sees is the pop-up's, which is open there.
class CFloodedClient
{
public:
    explicit CFloodedClient(Place place)
    {
        client.MakeCurrent();
        client.clock.FollowRealTime();
        client.Join(place == Place::Presenting ? AppState::Presenter : AppState::Viewer);
        // As the application has a viewer's window placement follow the presenter.
        if (place != Place::Presenting)
        {
            IHostInfoModel& hostInfo = client.manager.GetHostInfoClientController()->GetModel();
            client.manager.GetWindowPositionController()->SubscribeToHostInfo(hostInfo);
            client.manager.GetConferenceWindowUIController()->SubscribeToHostInfo(hostInfo);
            client.manager.GetCorvaneTabController()->BeginViewerTabs(hostInfo);
        }
        for (const auto& [id, name] : {std::pair{kOwner, L"Owen"}, std::pair{kGuest, L"Gina"}, std::pair{kMe, L"Mia"}})
            client.Receive(Record(id, name));
        client.manager.GetUserInfoController()->SetInitialConnectComplete();
        client.manager.GetConversationDataController()->SetChatEnabledOnServer(true);
        if (place == Place::Presenting)
            OpenPresenterWindow();
        else
            OpenConferenceWindow();
        if (place == Place::Viewing)
            ShowPresentersDesktop();
        OpenParticipantPopup(place != Place::Meeting);
        Turn();
        client.main->sent.clear();
    }

    ~CFloodedClient()
    {
        m_popup.reset();
        if (m_window && m_window->IsWindow())
            m_window->DestroyWindow();
        if (m_presenter)
            client.manager.GetRemoteControlController()->UnsubscribeFromHostInfoPresenter();
        m_presenter.reset();
    }

    // `count` of each type; several come in turn, one of each.
    Figures Flood(const std::vector<MessageType>& types, std::size_t count)
    {
        Figures figures;
        const auto before = static_cast<std::ptrdiff_t>(GetPrivateBytes());
        const Clock::time_point start = Clock::now();
        const CLogCapture log;
        FocusTheChatEntry();
        std::vector<CMessageVariety> varieties;
        for (const MessageType type : types)
            varieties.emplace_back(type, kTextAtBound, kMostMessageBytes);
        for (std::size_t i = 0; i < count; ++i)
            for (CMessageVariety& variety : varieties)
                client.main->Push(variety.Next());
        const std::size_t total = count * types.size();
        figures.longestTurn = HandleQueue(start);
        figures.handled = total - client.view->GetQueuedCount();
        figures.seconds = SecondsSince(start);
        figures.posted = client.main->sent.size();
        figures.meetingOver = !IsMeetingState(client.manager.GetApplicationState()) || IsStateChangePendingAway() ||
                              !MeetingWindow().IsWindow();
        if (!figures.meetingOver && figures.handled == total)
            FollowTheBurst(figures);
        figures.log = CountLog(log);
        client.main->sent.clear();
        figures.grown = static_cast<std::ptrdiff_t>(GetPrivateBytes()) - before;
        figures.pastTheScreen = ListWindowsPastTheScreen(client.monitors);
        return figures;
    }

    CViewClient client{kMe};

private:
    static CParticipantMessage Record(std::uint32_t id, const std::wstring& name)
    {
        CParticipantMessage record;
        record.userId = id;
        record.userName = name;
        record.present = true;
        record.resultCode = ConferenceResult::Success;
        return record;
    }

    CConferenceWindowUIController& Windows() const { return *client.manager.GetConferenceWindowUIController(); }

    void ShowPresentersDesktop()
    {
        CHostInfoClientController& host = *client.manager.GetHostInfoClientController();
        host.HandleHostInfo(kOwner, {{0, 0, 800, 600}, 32, 0});
        client.manager.GetDesktopBitmapController()->CreateBitmap({800, 600}, 32, 0);
        host.SetDisplayHasData(0);
        Windows().SetDisplayViewValue(0, 0);
        client.manager.GetDesktopBitmapController()->HandleBitmapChanged(CRegion(CRect(0, 0, 800, 600)), 0);
        client.Receive(CAcetateTypeMessage(AcetateType::Corvane, 0));
    }

    void OpenConferenceWindow()
    {
        Windows().HandleCreateConferenceWindowAtRect(kWindowRect);
        m_window = std::make_unique<CConferenceWindow>(0);
        EXPECT_TRUE(m_window->Create(Windows().GetModel().GetWindowRect(0), ClientMode::Normal));
        Windows().SetDisplayViewFlag(0, true);
        client.mainWindow = *m_window;
    }

    // The presenter's role, as the application gives it to remote control on entering the presenter's state.
    void OpenPresenterWindow()
    {
        client.manager.GetMonitorController()->SetSharedMonitor(0);
        client.manager.GetRemoteControlController()->SubscribeToHostInfoPresenter();
        m_presenter = std::make_unique<CPresenterWindow>(0, CPresenterWindow::Services{});
        EXPECT_TRUE(m_presenter->Create());
        client.mainWindow = *m_presenter;
    }

    const CConferenceWindowBase& MeetingWindow() const
    {
        return m_presenter ? static_cast<const CConferenceWindowBase&>(*m_presenter) : *m_window;
    }

    // As the application makes it, under the meeting window, hidden until it is shown.
    void OpenParticipantPopup(bool shown)
    {
        m_popup = std::make_unique<CParticipantPopup>(&MeetingWindow().GetDisplayInfo());
        EXPECT_TRUE(m_popup->Create(MeetingWindow(), ClientMode::Normal));
        if (shown)
            client.manager.GetWindowPositionController()->HandleSetWindowVisible(WindowKind::ParticipantPopup, true);
    }

    bool IsPopupShown() const { return m_popup && m_popup->IsWindow() && m_popup->IsVisible(); }

    // The chat that the user sees: the pop-up's while it shows, else the meeting window's while it shows.
    CChatWnd* VisibleChat() const
    {
        if (IsPopupShown())
            return &m_popup->GetChat();
        CChatWnd* const chat = m_window && m_window->IsWindow() ? m_window->GetChatWindow() : nullptr;
        return chat && chat->IsWindow() && ::IsWindowVisible(*chat) ? chat : nullptr;
    }

    // Where no chat shows, the user opens the pop-up with the participant button; where the chat is another than the
    // one the user typed in, he clicks into its entry.
    void FollowTheChat(Figures& figures)
    {
        if (!VisibleChat() && m_popup && m_popup->IsWindow())
        {
            client.manager.GetWindowPositionController()->ToggleWindowVisible(WindowKind::ParticipantPopup);
            const Clock::time_point start = Clock::now();
            while (!VisibleChat() && SecondsSince(start) < kGiveUpSeconds)
                Turn();
        }
        CChatWnd* const chat = VisibleChat();
        figures.chatMoved = chat != m_chatBefore;
        if (chat && figures.chatMoved)
            chat->GetEditBox().SetFocus();
    }

    // The view's timer, then what the windows were sent meanwhile, a message at a time, as the message loop takes
    // them: the view's own timer among them. The longest of those is how long the windows did not answer.
    double Turn()
    {
        double longest = Timed([&] {
            EnterRequestedMeetingState();
            client.Tick();
        });
        // The view's timer keeps coming while its queue holds messages: a turn is over once it has had its time.
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kTurnsMs);
        MSG message;
        while (Clock::now() < end && PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
        {
            longest = std::max(longest, Timed([&] {
                                   EnterRequestedMeetingState();
                                   DispatchQueuedMessage(message);
                               }));
        }
        return longest;
    }

    template <class Work>
    static double Timed(Work&& work)
    {
        const Clock::time_point start = Clock::now();
        work();
        return SecondsSince(start);
    }

    // As the application does, for a message that makes the user the presenter or a viewer.
    void EnterRequestedMeetingState()
    {
        const AppState requested = client.manager.GetApplicationStateModel().GetRequestedState();
        const AppState current = client.manager.GetApplicationState();
        if (!client.stateChangePending || requested == current || !IsMeetingState(requested))
            return;
        client.stateChangePending = false;
        client.ChangeState(requested);
        requested == AppState::Presenter ? client.view->EnterPresenterState() : client.view->EnterConferenceState();
    }

    bool IsStateChangePendingAway() const
    {
        const AppState requested = client.manager.GetApplicationStateModel().GetRequestedState();
        return requested != client.manager.GetApplicationState() && !IsMeetingState(requested);
    }

    // Until the queue is empty, the meeting is over, or the kind has had far more time than its bound.
    double HandleQueue(Clock::time_point start)
    {
        double longest = 0;
        while (client.view->GetQueuedCount() > 0 && !IsStateChangePendingAway() && SecondsSince(start) < kGiveUpSeconds)
            longest = std::max(longest, Turn());
        return longest;
    }

    void FocusTheChatEntry()
    {
        m_chatBefore = VisibleChat();
        if (m_chatBefore)
            m_chatBefore->GetEditBox().SetFocus();
    }

    // Gina posts, and Mia types a post where the keyboard's focus is and presses Enter, both at the burst's end.
    void FollowTheBurst(Figures& figures)
    {
        const Clock::time_point end = Clock::now();
        const std::wstring post = Format(L"Gina after burst %zu", ++m_bursts);
        const std::wstring typed = Format(L"Mia after burst %zu", m_bursts);
        client.main->Push(CSendChatMessageMessage(kMeetingConversationId, kGuest, post));
        const HWND focus = ::GetFocus();
        figures.keyboardNowhere = !focus || !::IsWindowVisible(focus);
        FollowTheChat(figures);
        for (const wchar_t character : typed)
            CWindow(::GetFocus()).Send(WM_CHAR, character, 1);
        CWindow(::GetFocus()).Send(WM_KEYDOWN, VK_RETURN, 1);
        CWindow(::GetFocus()).Send(WM_KEYUP, VK_RETURN, 0xC0000001);
        const auto shown = [&] {
            CChatWnd* const chat = VisibleChat();
            const CChatTabPage* const page = chat ? chat->GetTabs().FindPage(kMeetingConversationId) : nullptr;
            return page && page->edit.IsWindow() && page->edit.GetText().find(post) != std::wstring::npos;
        };
        const auto reached = [&] {
            return std::ranges::any_of(client.main->sent, [&](const CFakeConnection::Sent& one) {
                CSendChatMessageMessage message;
                return one.type == MessageType::SendChatMessage && message.Decode(one.bytes) && message.text == typed;
            });
        };
        while (SecondsSince(end) < kGiveUpSeconds && (figures.postShown < 0 || figures.typedReached < 0))
        {
            Turn();
            if (figures.postShown < 0 && shown())
                figures.postShown = SecondsSince(end);
            if (figures.typedReached < 0 && reached())
                figures.typedReached = SecondsSince(end);
        }
    }

    std::unique_ptr<CConferenceWindow> m_window;
    std::unique_ptr<CPresenterWindow> m_presenter;
    std::unique_ptr<CParticipantPopup> m_popup;
    CChatWnd* m_chatBefore = nullptr; // where the user typed before the burst
    std::size_t m_bursts = 0;
};

inline std::string Name(const std::vector<MessageType>& types)
{
    std::vector<std::wstring> names;
    for (const MessageType type : types)
        names.push_back(GetConferenceMessageTypeName(type));
    return WideToUtf8(Join(names, L"+"));
}

inline void Print(Place place, const std::vector<MessageType>& types, std::size_t count, const Figures& figures)
{
    const auto seconds = [](double value) {
        char text[32] = "never";
        if (value >= 0)
            std::snprintf(text, sizeof text, "%.2f s", value);
        return std::string(text);
    };
    std::printf("%s %s: %zu of %zu handled in %.2f s, %.1f us each; longest turn %.3f s; grew by %.1f MB; %zu sent "
                "back; %s; %s; post shown after %s, typed post at the server after %s; logged %zu lines, %.1f KB\n",
                Describe(place), Name(types).c_str(), figures.handled, count * types.size(), figures.seconds,
                figures.handled ? figures.seconds * 1e6 / static_cast<double>(figures.handled) : 0.0,
                figures.longestTurn, static_cast<double>(figures.grown) / (1 << 20), figures.posted,
                figures.meetingOver ? "the meeting ended for the client" : "the meeting went on",
                figures.chatMoved ? "the user followed the chat to where it moved" : "the chat stayed",
                seconds(figures.postShown).c_str(), seconds(figures.typedReached).c_str(), figures.log.lines,
                static_cast<double>(figures.log.bytes) / 1024);
    std::fflush(stdout);
}

} // namespace CorvaneClient::Floods
