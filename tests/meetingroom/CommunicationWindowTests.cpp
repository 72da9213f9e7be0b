#include "client/meetingroom/CorvaneCommunicationWnd.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "protocol/LifecycleMessages.h"
#include "registrations/PackedGeometry.h"
#include "registrations/PartnerWindows.h"
#include "registrations/RegisteredMessages.h"
#include "support/Waiting.h"
#include "support/controllers/TestClient.h"

#include <gmock/gmock.h>

namespace CorvaneClient
{
namespace
{
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

struct Received
{
    std::wstring name; // of the message, or of a block's data id
    WPARAM wParam;
    LPARAM lParam;
    std::vector<std::uint8_t> block;
};

// A meeting-room side as the partner table knows it: a dialog titled "WendrixSim" that notes what reaches it.
class CPartnerRecorder
{
public:
    CPartnerRecorder()
    {
        m_window = CreateWindowExW(0, kSimulatorWindowClass, kSimulatorWindowTitle, WS_POPUP, 0, 0, 10, 10, nullptr,
                                   nullptr, nullptr, nullptr);
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_dialogProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CPartnerRecorder::Record)));
    }
    ~CPartnerRecorder() { DestroyWindow(m_window); }

    // What came, once the posted messages are in.
    const std::vector<Received>& Messages()
    {
        PumpMessages();
        return m_received;
    }
    std::vector<std::wstring> Names()
    {
        std::vector<std::wstring> names;
        for (const Received& message : Messages())
            names.push_back(message.name);
        return names;
    }
    const Received* Find(const std::wstring& name)
    {
        for (const Received& message : Messages())
        {
            if (message.name == name)
                return &message;
        }
        return nullptr;
    }
    void Clear()
    {
        PumpMessages();
        m_received.clear();
    }

private:
    static LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<CPartnerRecorder*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_COPYDATA)
        {
            const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            const auto* bytes = static_cast<const std::uint8_t*>(data.lpData);
            self->m_received.push_back({GetRegisteredMessageName(static_cast<UINT>(data.dwData)), wParam, 0,
                                        std::vector<std::uint8_t>(bytes, bytes + data.cbData)});
            return TRUE;
        }
        if (const std::wstring name = GetRegisteredMessageName(message); !name.empty())
            self->m_received.push_back({name, wParam, lParam, {}});
        return CallWindowProcW(self->m_dialogProc, window, message, wParam, lParam);
    }

    HWND m_window = nullptr;
    WNDPROC m_dialogProc = nullptr;
    std::vector<Received> m_received;
};

constexpr std::uint32_t kMe = 5;
constexpr std::uint32_t kSomeoneElse = 9;

class CommunicationWindow : public testing::Test
{
protected:
    CommunicationWindow()
    {
        client.MakeCurrent();
        client.manager.GetApplicationStateModel().SetClientMode(ClientMode::MeetingRoom);
        client.ChangeState(AppState::MeetingList);
        client.manager.GetVardelIntegrationController()->SetIntegrationMode(IntegrationMode::RoomMeeting);
    }

    void Open(bool startedForRoomMeeting = true)
    {
        CommunicationWindowServices services;
        services.doAutoShare = [this] { ++autoShares; };
        services.launchClient = [this](const std::vector<std::wstring>& arguments) { launches.push_back(arguments); };
        services.runMoveParticipantsDialog = [this] {
            ++moveDialogs;
            return IDNO;
        };
        window = std::make_unique<CCorvaneCommunicationWnd>(startedForRoomMeeting, std::move(services));
        ASSERT_TRUE(window->Create());
    }

    void EnterMeeting(std::uint32_t ownerId)
    {
        client.JoinMeeting(kMe, ownerId);
        window->EnterViewingMode();
    }

    LRESULT Send(const RegisteredMessage& message, WPARAM wParam, LPARAM lParam)
    {
        return SendMessageW(*window, message, wParam, lParam);
    }

    LRESULT SendBlock(UINT dataId, const std::vector<std::uint8_t>& block)
    {
        COPYDATASTRUCT data{dataId, static_cast<DWORD>(block.size()), const_cast<std::uint8_t*>(block.data())};
        return SendMessageW(*window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    }

    CTestClient client;
    CPartnerRecorder partner;
    int autoShares = 0;
    int moveDialogs = 0;
    std::vector<std::vector<std::wstring>> launches;
    std::unique_ptr<CCorvaneCommunicationWnd> window;
};

TEST_F(CommunicationWindow, TellsTheMeetingRoomOfTheMeetingWhenViewingStarts)
{
    Open();
    client.manager.GetMasterServerConnectionController()->SetConnectedServer(L"corvane.example", 8443);
    client.manager.GetConferenceInfoController()->SetConferenceName(L"Design review");
    client.manager.GetConferenceInfoController()->SetConferencePassword(L"s3cret");
    EnterMeeting(kMe);

    const Received* meeting = partner.Find(L"CORVANE_ConferenceNameAndPassword");
    ASSERT_TRUE(meeting);
    const auto names = DecodeBlock<MeetingNameBlock>(meeting->block);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->name, L"Design review");
    EXPECT_EQ(names->password, L"s3cret");
    EXPECT_EQ(meeting->wParam, reinterpret_cast<WPARAM>(window->Handle()));

    const Received* server = partner.Find(L"CORVANE_ServerConnectedTo");
    ASSERT_TRUE(server);
    EXPECT_EQ(DecodeBlock<ServerBlock>(server->block)->address, L"corvane.example:8443");

    const Received* version = partner.Find(L"CORVANE_VersionInfo");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->wParam, 393220u);
    EXPECT_EQ(version->lParam, 206);
    EXPECT_EQ(partner.Find(L"CORVANE_ConferenceType")->wParam, 1u);
    EXPECT_EQ(partner.Find(L"CORVANE_AmITheOwner")->lParam, 1);
    EXPECT_EQ(partner.Find(L"CORVANE_ReadyToShare")->lParam, 0);

    std::vector<WPARAM> features;
    for (const Received& message : partner.Messages())
    {
        if (message.name == L"CORVANE_SupportsFeatureRequest")
            features.push_back(message.wParam);
    }
    EXPECT_THAT(features, ElementsAre(1u, 3u, 4u));
    const auto presenter = DecodeBlock<PresenterBlock>(partner.Find(L"CORVANE_PresenterInfo")->block);
    ASSERT_TRUE(presenter);
    EXPECT_FALSE(presenter->presenting);
}

TEST_F(CommunicationWindow, HandsTheRoomTheInvitationWithThePasswordInPlainText)
{
    Open();
    client.manager.GetUserInfoController()->SetUserName(L"Room Seven");
    client.manager.GetConferenceInfoController()->SetConferenceName(L"Design review");
    client.manager.GetConferenceInfoController()->SetConferencePassword(L"s3cret");
    client.manager.GetConferenceInfoController()->SetJoinLink(L"https://corvane.example/join?id=42");
    EnterMeeting(kMe);

    const Received* email = partner.Find(L"CORVANE_EmailText");
    ASSERT_TRUE(email);
    const auto invitation = DecodeBlock<EmailBlock>(email->block);
    ASSERT_TRUE(invitation);
    EXPECT_EQ(invitation->subject, L"Room Seven has invited you to join the meeting \"Design review\"");
    EXPECT_THAT(invitation->body, HasSubstr(L"\tMeeting name:  Design review\r\n\tPassword:  s3cret\r\n"));
    EXPECT_THAT(invitation->body, Not(HasSubstr(L"%")));
    EXPECT_EQ(invitation->joinLink, L"https://corvane.example/join?id=42");
}

TEST_F(CommunicationWindow, NamesThePresenterAsSoonAsItPresents)
{
    Open();
    client.JoinMeeting(kMe, kMe, AppState::Presenter);
    CParticipantMessage me;
    me.userId = kMe;
    me.userName = L"Room Seven";
    me.present = true;
    client.manager.GetParticipantListController()->HandleParticipantMessage(me);

    window->EnterPresenterMode();

    const Received* block = partner.Find(L"CORVANE_PresenterInfo");
    ASSERT_TRUE(block);
    const auto presenter = DecodeBlock<PresenterBlock>(block->block);
    ASSERT_TRUE(presenter);
    EXPECT_TRUE(presenter->presenting);
    EXPECT_EQ(presenter->presenterName, L"Room Seven");
}

// A room at the second level may share with the first level's message, which leaves no rectangle of its own.
TEST_F(CommunicationWindow, TellsARoomThatSetNoRectangleOfItsOwnWhatIsShared)
{
    client.manager.GetVardelIntegrationController()->SetMeetingRoomVersion(CVersion(2, 0, 0, 0));
    Open();
    client.JoinMeeting(kMe, kMe, AppState::Presenter);
    window->EnterPresenterMode();
    partner.Clear();
    const CRect shared(0, 0, 400, 300);
    client.manager.GetHostInfoPresenterController()->StartSharingDisplay({shared, 32, 0});

    const Received* block = partner.Find(L"CORVANE_PresenterInfo");
    ASSERT_TRUE(block);
    const auto presenter = DecodeBlock<PresenterBlock>(block->block);
    ASSERT_TRUE(presenter);
    EXPECT_EQ(presenter->sharedRect.ToRect(), shared);
}

TEST_F(CommunicationWindow, SaysNothingMoreOnceAnotherClientHasQuitIt)
{
    Open();
    EnterMeeting(kMe);
    EXPECT_EQ(Send(uiQuitApp_G, 0, 3), 1);
    EXPECT_TRUE(window->IsExiting());
    partner.Clear();

    EXPECT_EQ(Send(uiSendAllInfo_G, 0, 0), 1);
    client.manager.GetConferenceInfoController()->SetConferenceName(L"Renamed");
    EXPECT_EQ(Send(uiQuitApp_G, 0, 0), 1);
    EXPECT_THAT(partner.Messages(), IsEmpty());
    EXPECT_THAT(launches, IsEmpty());
}

TEST_F(CommunicationWindow, RelaunchesARoomMeetingClientWhenTheRoomQuitsIt)
{
    Open(true);
    EnterMeeting(kMe);
    client.manager.GetVardelIntegrationController()->SetPartnerBranded(true);
    EXPECT_EQ(Send(uiQuitApp_G, 0, 0), 1);
    EXPECT_TRUE(client.manager.GetVardelIntegrationController()->GetModel().IsQuitRequested());
    EXPECT_THAT(launches, ElementsAre(ElementsAre(L"DEREVUDAZERA:roommeeting")));
    const Received* menu = partner.Find(L"CORVANE_EnableCollaborateMenu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->lParam, 0);
}

TEST_F(CommunicationWindow, StartsAJoinClientWithEachArgumentWhole)
{
    Open();
    client.manager.GetConferenceInfoController()->SetConferenceId(L"room 7 \"east\"");
    EnterMeeting(kMe);
    EXPECT_EQ(Send(uiJoinConference_G, 0, 0), 1);
    client.manager.GetVardelIntegrationController()->SetPartnerBranded(true);
    EXPECT_EQ(Send(uiJoinConference_G, 0, 0), 1);
    EXPECT_THAT(launches,
                ElementsAre(ElementsAre(L"VARDEL:join", L"REMOVECONFID:room 7 \"east\"", L"MONITOR:0"),
                            ElementsAre(L"DEREVUDAZERA:join", L"REMOVECONFID:room 7 \"east\"", L"MONITOR:0")));
}

TEST_F(CommunicationWindow, SharesTheRoomsRectangleOnlyWhenTheUserMayShare)
{
    Open();
    EnterMeeting(kMe);
    client.manager.GetControlSettingsController()->SetShareAllowed(false);
    client.manager.GetConferenceInfoController()->SetOwnerID(kSomeoneElse);
    const PackedRect packed = PackRect({-300, 20, -100, 220});
    EXPECT_EQ(Send(uiShareRectangle_G, packed.wParam, packed.lParam), 0);
    EXPECT_EQ(autoShares, 0);

    client.manager.GetConferenceInfoController()->SetOwnerID(kMe);
    EXPECT_EQ(Send(uiShareRectangle_G, packed.wParam, packed.lParam), 1);
    EXPECT_EQ(autoShares, 1);
    EXPECT_EQ(client.manager.GetMonitorController()->GetModel().GetSharedRect(), CRect(-300, 20, -100, 220));
    const Received* options = partner.Find(L"CORVANE_ShowOptions");
    ASSERT_TRUE(options);
    EXPECT_EQ(options->lParam, 0);
}

TEST_F(CommunicationWindow, EndsOnAWholeMoveBlockAndIgnoresATruncatedOne)
{
    Open();
    EnterMeeting(kMe);
    const std::vector<std::uint8_t> whole = EncodeBlock(MoveToConferenceBlock{L"next:443", L"pw", L"42", L"0"});
    IExitModel& exit = client.manager.GetExitController()->GetModel();

    EXPECT_EQ(SendBlock(uiMoveToConference_G, {whole.begin(), whole.end() - 3}), TRUE);
    EXPECT_EQ(exit.GetExitCode(), ExitCode::None);
    EXPECT_FALSE(window->IsExiting());

    // Alone in the meeting there is nobody to bring along.
    EXPECT_EQ(SendBlock(uiMoveToConference_G, whole), TRUE);
    EXPECT_EQ(moveDialogs, 0);
    EXPECT_EQ(exit.GetExitCode(), ExitCode::Quit);
    EXPECT_TRUE(window->IsExiting());
    EXPECT_TRUE(client.manager.GetVardelIntegrationController()->GetModel().IsMovedFromOtherInstance());
}

TEST_F(CommunicationWindow, AcknowledgesOtherBlocksWithoutActing)
{
    Open();
    EnterMeeting(kMe);
    EXPECT_EQ(SendBlock(uiPresenterInfo_G, EncodeBlock(PresenterBlock{})), TRUE);
    EXPECT_EQ(client.manager.GetExitController()->GetModel().GetExitCode(), ExitCode::None);
    EXPECT_FALSE(window->IsExiting());
}

TEST_F(CommunicationWindow, AnswersOnlyTheFeaturesItAsked)
{
    Open();
    EnterMeeting(kMe);
    EXPECT_EQ(Send(uiSupportsFeatureResponse_G, 3, 1), 1);
    EXPECT_EQ(Send(uiSupportsFeatureResponse_G, 2, 1), 0);
    EXPECT_TRUE(client.manager.GetVardelIntegrationController()->GetModel().SupportsFeature3());
    EXPECT_EQ(Send(uiToggleRaiseHand_G, 0, 0), -1);
}

} // namespace
} // namespace CorvaneClient
