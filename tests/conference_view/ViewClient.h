// Real controllers and a real conference-server view, on fake connections.
#pragma once

#include "SharedViewCode/ConferenceServerView.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "protocol/AudioMessages.h"
#include "protocol/LifecycleMessages.h"
#include "support/controllers/FakeConnection.h"
#include "support/controllers/TestClient.h"

namespace CorvaneClient
{

inline constexpr std::uint32_t kOwner = 1;
inline constexpr std::uint32_t kGuest = 2;
inline constexpr int kAudioPort = 5004;

using Texts = std::vector<std::wstring>;

// The view is built by a member initializer, and the constructor body already uses main, so the
// view has to ask for its first connection while it is being constructed. The members that its
// services read or fill are declared before view, because one declared after it would be
// initialized later and lose what the view had stored there.
class CViewClient : public CTestClient
{
public:
    // A slow connection is the command line's test switch, which delays every received message.
    explicit CViewClient(std::uint32_t userId, bool slowConnection = false) : fakesSlowConnection(slowConnection)
    {
        // Comes before the other set-up calls, so an alert raised by one of them is recorded too.
        m_alerts.Subscribe(manager.GetSimpleMessageController());
        manager.GetMasterServerConnectionController()->SetConnectedServer(L"host", 443);
        manager.GetUserInfoController()->SetUserName(L"Ann Lee");
        main->clientId = userId;
        main->udpPort = kAudioPort;
        main->Answer<CAudioEnabledOnServerMessage>([](auto& message) { message.enabled = true; });
        main->Answer<CPSTNEnabledOnServerMessage>([](auto&) {});
    }

    CConferenceServerConnectionController& Server() { return *manager.GetConferenceServerConnectionController(); }
    ConferenceServerState State() { return Server().GetStateModel().GetConnectionState(); }
    const CExitState& Exit() { return manager.GetExitController()->GetModel(); }

    // Into a meeting of kOwner and kGuest; what was sent on the way is forgotten.
    void Join(AppState role = AppState::Viewer)
    {
        // Registered before the server calls, so that a participant message sent on the way
        // already finds its answer.
        main->Answer<CParticipantMessage>([](auto& message) { message.resultCode = ConferenceResult::Success; });
        Server().ConnectToServer(L"host", 443);
        Server().JoinConference();
        JoinMeeting(main->clientId, kOwner, role);
        // A role other than Viewer takes the presenter's way in.
        role == AppState::Viewer ? view->EnterConferenceState() : view->EnterPresenterState();
        for (const std::uint32_t id : {kOwner, kGuest})
        {
            CParticipantMessage participant;
            participant.userId = id;
            participant.present = true;
            Receive(participant);
        }
        main->sent.clear();
    }

    // Plays the view's timer by hand; a pushed message is followed by a tick so that the view
    // reads its queue without waiting.
    void Tick() { view->OnTimer(CConferenceServerView::kQueueTimer); }
    void Receive(const CConferenceMessage& message)
    {
        main->Push(message);
        Tick();
    }

    const bool fakesSlowConnection;
    // Both point to connections whose ownership went to the view's side, so they are valid only as
    // long as those connections are kept there.
    CFakeConnection* main = nullptr;
    CFakeConnection* audio = nullptr;
    std::vector<DWORD> sleeps; // in milliseconds
    Texts shown;               // alerts and message boxes
    Texts proxyWarnings;
    std::vector<Texts> launches;
    int hidings = 0; // of the meeting's windows
    std::unique_ptr<CConferenceServerView> view = std::make_unique<CConferenceServerView>(manager, MakeServices());

private:
    ConferenceViewServices MakeServices()
    {
        ConferenceViewServices services;
        services.fakeSlowConnection = fakesSlowConnection;
        services.showProxyWarning = [this](const std::wstring& name) { proxyWarnings.push_back(name); };
        services.createConnection = [this] {
            // The first connection asked for becomes main and the second audio; a third would take
            // the place of audio.
            auto connection = std::make_unique<CFakeConnection>();
            (main ? audio : main) = connection.get();
            return connection;
        };
        // Nothing really waits: a sleep of 500 ms is recorded as 500 and moves the test's clock on
        // by as much at once.
        services.sleep = [this](DWORD milliseconds) {
            sleeps.push_back(milliseconds);
            clock.Advance(milliseconds);
        };
        // The box is answered with OK immediately; its caption and buttons are not recorded.
        services.messageBox = [this](HWND, const wchar_t* text, const wchar_t*, UINT) {
            shown.push_back(text);
            return IDOK;
        };
        services.hideConferenceWindows = [this] { ++hidings; };
        // Keeps the arguments but not the program's path, and reports the start as successful.
        services.startProgram = [this](const std::wstring&, const Texts& arguments) {
            launches.push_back(arguments);
            return true;
        };
        return services;
    }

    // Declared last and so destroyed first, while the view, shown and the base's manager still
    // exist.
    ISimpleMessageObserver m_alerts{[this] { shown.push_back(m_alerts->GetMessage().text); }};
};

} // namespace CorvaneClient
