// What showing the largest chat post that a client sends costs the receiving client, against a post of one line: the
// time until the page has it, painted, and the memory that the page keeps for it. The page is as narrow as the
// conference window's, where a paragraph costs the most.
#include "client/chat/ChatWnd.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/meeting/UserInfoController.h"
#include "models/chat/ChatPost.h"
#include "support/Measure.h"
#include "support/Waiting.h"
#include "support/controllers/TestClient.h"

#include <psapi.h>

using namespace CorvaneClient;

namespace
{

constexpr std::uint32_t kOwner = 1;
constexpr std::uint32_t kLocal = 2;
constexpr CRect kChatPlace{0, 0, 215, 300};
constexpr int kRounds = 15;
// A post of some forty times the characters of a line may take this many times as long.
constexpr double kMostRatio = 10;
constexpr double kMostMegabytes = 3;

size_t WorkingSet()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters.WorkingSetSize;
}

std::wstring Repeat(std::wstring_view unit, size_t length)
{
    std::wstring text;
    while (text.size() < length)
        text += unit;
    text.resize(length);
    return text;
}

struct SPostCost
{
    double seconds = 0;
    double megabytes = 0;
};

// Each post in a page of its own, so that earlier posts do not weigh on it.
SPostCost MeasurePost(const std::wstring& text)
{
    CTestClient client;
    client.MakeCurrent();
    client.JoinMeeting(kLocal, kOwner);
    client.AnnounceParticipant(kOwner, L"Owen");
    client.AnnounceParticipant(kLocal, L"Lena");
    client.manager.GetUserInfoController()->SetInitialConnectComplete();
    CConversationDataController& chat = *client.manager.GetConversationDataController();
    chat.SetChatEnabledOnServer(true);
    CWnd host;
    host.CreateEx(0, nullptr, L"Meeting", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 400}, nullptr);
    CChatWnd window;
    window.SetEmbedded(true);
    window.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, kChatPlace, host);
    PumpMessages();

    const size_t before = WorkingSet();
    const double seconds = MeasureSeconds(
        [&] {
            chat.ReceiveMessage(kMeetingConversationId, kOwner, text);
            window.GetTabs().FindPage(kMeetingConversationId)->edit.UpdateWindow();
            PumpMessages();
        },
        1, kRounds);
    const double megabytes = (static_cast<double>(WorkingSet()) - static_cast<double>(before)) / kRounds / 1e6;
    host.DestroyWindow();
    return {seconds, megabytes};
}

} // namespace

int main()
{
    const SPostCost line = MeasurePost(L"See you at three, everyone.");
    const SPostCost words = MeasurePost(Repeat(L"lorem ipsum dolor sit amet ", kLongestChatPost));
    const SPostCost scripts = MeasurePost(Repeat(L"a\u4f60\u0645\u05e9\u0416", kLongestChatPost));
    std::printf("a chat post of one line: %.3f ms, %+.2f MB; of %zu characters of words: %.3f ms, %+.2f MB; of %zu "
                "characters changing script at each: %.3f ms, %+.2f MB\n",
                line.seconds * 1000, line.megabytes, kLongestChatPost, words.seconds * 1000, words.megabytes,
                kLongestChatPost, scripts.seconds * 1000, scripts.megabytes);
    ReportAtMost("the longest post of words against a line, time", words.seconds / line.seconds, kMostRatio);
    ReportAtMost("the longest post changing script at each character against a line, time",
                 scripts.seconds / line.seconds, kMostRatio);
    ReportAtMost("the longest post of words, megabytes the page keeps", words.megabytes, kMostMegabytes);
    return 0;
}
