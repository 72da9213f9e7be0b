// What one participant's arrival and departure cost a client that shows the participant list and the chat, with 200
// present against 20: the model, the ordered rows and their painting. The list may grow, but a join must stay cheap.
// Then what a burst of changes costs the owner's conference window when everybody has raised a hand: hands, knocks,
// chat and renames, each with its balloon, its row and its tab.
#include "client/chat/ChatWnd.h"
#include "client/conference/ConferenceWindow.h"
#include "client/participants/ParticipantListWnd.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/KnockController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/participants/RaiseHandController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "framework/Format.h"
#include "graphics/Startup.h"
#include "protocol/KnockMessages.h"
#include "protocol/LifecycleMessages.h"
#include "support/Measure.h"
#include "support/Waiting.h"
#include "support/controllers/TestClient.h"

using namespace CorvaneClient;

namespace
{

constexpr std::uint32_t kOwner = 1;
constexpr std::uint32_t kLocal = 2;
constexpr std::uint32_t kNewcomer = 100000;
constexpr int kFew = 20;
constexpr int kMany = 200;
constexpr double kMostGrowth = 5;
constexpr std::uint32_t kFirstPerson = 1000;
constexpr std::uint32_t kFirstKnocker = 50000;
constexpr int kKnocksWaiting = 10;
constexpr int kBurstRounds = 5;
// A change may cost more where the balloon holds ten times the cells, but no more than in proportion.
constexpr double kMostBurstGrowth = 10;
constexpr CRect kWindowRect{20, 20, 1240, 900};

CParticipantMessage Record(std::uint32_t id, const std::wstring& name, bool present)
{
    CParticipantMessage message;
    message.userId = id;
    message.userName = name;
    message.present = present;
    return message;
}

// Seconds for one arrival and departure, handled as the server view hands them over and painted.
double MeasureJoin(int present)
{
    CTestClient client;
    client.MakeCurrent();
    client.JoinMeeting(kLocal, kOwner);
    CParticipantListController& participants = *client.manager.GetParticipantListController();
    participants.HandleParticipantMessage(Record(kOwner, L"Owen", true));
    participants.HandleParticipantMessage(Record(kLocal, L"Lena", true));
    for (int i = 2; i < present; ++i)
        participants.HandleParticipantMessage(Record(1000 + i, Format(L"Person %03d", i), true));
    client.manager.GetUserInfoController()->SetInitialConnectComplete();
    client.manager.GetConversationDataController()->SetChatEnabledOnServer(true);

    CWnd host;
    host.CreateEx(0, nullptr, L"Meeting", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 800, 600}, nullptr);
    CParticipantListWnd list(nullptr);
    list.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE | WS_VSCROLL, {0, 0, 400, 600}, host);
    CChatWnd chat;
    chat.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, {400, 0, 800, 600}, host);
    PumpMessages();

    const double seconds = MeasureSeconds(
        [&] {
            participants.HandleParticipantMessage(Record(kNewcomer, L"Newcomer", true));
            list.UpdateWindow();
            participants.HandleParticipantMessage(Record(kNewcomer, L"Newcomer", false));
            list.UpdateWindow();
            PumpMessages();
        },
        20);
    Keep(list.GetDisplayOrder().size());
    host.DestroyWindow();
    return seconds;
}

CKnockToJoinRequestMessage Knock(std::uint32_t id)
{
    return CKnockToJoinRequestMessage(L"42", id, Format(L"Knocker %u", id), L"CORP\\knocker", L"Let me in", L"entry",
                                      L"master", KnockKind::Knock, false);
}

// Seconds for one burst, handled and painted, in the owner's conference window where all present but the owner have
// raised their hands and some knock: a hand raised and lowered, a knock and its end, a chat message and a rename.
double MeasureBurst(int present)
{
    CTestClient client;
    client.MakeCurrent();
    client.JoinMeeting(kOwner, kOwner);
    client.AnnounceParticipant(kOwner, L"Owen");
    for (int i = 1; i < present; ++i)
        client.AnnounceParticipant(kFirstPerson + i, Format(L"Person %03d", i));
    client.manager.GetUserInfoController()->SetInitialConnectComplete();
    client.manager.GetConversationDataController()->SetChatEnabledOnServer(true);
    client.manager.GetKnockController()->SetKnockEnabled(true);
    client.manager.GetConferenceWindowUIController()->HandleCreateConferenceWindowAtRect(kWindowRect);
    CConferenceWindow window(0);
    if (!window.Create(kWindowRect, ClientMode::Normal))
        return 0;
    client.manager.GetConferenceWindowUIController()->SetDisplayViewFlag(0, true);

    CRaiseHandController& hands = *client.manager.GetRaiseHandController();
    CKnockController& knocks = *client.manager.GetKnockController();
    for (int i = 1; i < present; ++i)
        hands.HandleRaiseHandMessage(RaiseHandType::Raised, kFirstPerson + i);
    for (int i = 0; i < kKnocksWaiting; ++i)
        knocks.AddKnockRequest(Knock(kFirstKnocker + i));
    PumpMessages();

    const std::uint32_t someone = kFirstPerson + 1;
    int renames = 0;
    const double seconds = MeasureSeconds(
        [&] {
            hands.HandleRaiseHandMessage(RaiseHandType::Lowered, someone);
            PumpMessages();
            hands.HandleRaiseHandMessage(RaiseHandType::Raised, someone);
            PumpMessages();
            knocks.AddKnockRequest(Knock(kNewcomer));
            PumpMessages();
            knocks.HandleKnockResponse(kNewcomer, KnockStatus::Cancelled);
            PumpMessages();
            client.manager.GetConversationDataController()->ReceiveMessage(0, someone, L"Hello");
            PumpMessages();
            client.AnnounceParticipant(kNewcomer, L"Newcomer");
            PumpMessages();
            client.AnnounceParticipant(kNewcomer, L"Newcomer", false);
            client.AnnounceParticipant(kNewcomer, Format(L"Newcomer %d", ++renames));
            PumpMessages();
            client.AnnounceParticipant(kNewcomer, L"Newcomer", false);
            PumpMessages();
        },
        1, kBurstRounds);
    window.DestroyWindow();
    return seconds;
}

} // namespace

int main()
{
    ULONG_PTR graphics = 0;
    if (FAILED(QDStartup(graphics)))
        return 1;
    const double few = MeasureJoin(kFew);
    const double many = MeasureJoin(kMany);
    std::printf("a join and a departure with %d present: %.3f ms, with %d present: %.3f ms\n", kFew, few * 1000, kMany,
                many * 1000);
    ReportAtMost("cost of a join with 200 present, against one with 20", many / few, kMostGrowth);
    const double fewHands = MeasureBurst(kFew);
    const double manyHands = MeasureBurst(kMany);
    std::printf("a burst of hands, knocks, chat and renames with %d hands up: %.3f ms, with %d hands up: %.3f ms\n",
                kFew - 1, fewHands * 1000, kMany - 1, manyHands * 1000);
    ReportAtMost("cost of a burst with 200 hands up, against one with 20", manyHands / fewHands, kMostBurstGrowth);
    QDShutdown(graphics);
    return 0;
}
