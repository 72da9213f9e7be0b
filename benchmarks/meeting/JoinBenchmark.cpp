// What one participant's arrival and departure cost a client that shows the participant list and the chat, with 200
// present against 20: the model, the ordered rows and their painting. The list may grow, but a join must stay cheap.
#include "client/chat/ChatWnd.h"
#include "client/participants/ParticipantListWnd.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "framework/Format.h"
#include "graphics/Startup.h"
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
    QDShutdown(graphics);
    return 0;
}
