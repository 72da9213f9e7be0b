// What showing a chat post costs the receiving client, against a post of one line: the time until the page has it,
// painted, and the memory that the page keeps for it; and what a burst of ten thousand posts costs, against the
// page-full of them that the page keeps. The page is as narrow as the conference window's, where a paragraph costs the
// most.
#include "client/chat/ChatWnd.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/meeting/UserInfoController.h"
#include "models/chat/ChatPost.h"
#include "models/chat/ConversationData.h"
#include "support/Measure.h"
#include "support/Waiting.h"
#include "support/controllers/TestClient.h"

#include <psapi.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace CorvaneClient;

namespace
{

constexpr std::uint32_t kOwner = 1;
constexpr std::uint32_t kLocal = 2;
constexpr CRect kChatPlace{0, 0, 215, 300};
constexpr int kRounds = 15;
// A post of a thousand characters, some forty times those of a line, may take this many times as long.
constexpr double kMostRatio = 10;
constexpr double kMostMegabytes = 3;
constexpr int kBurst = 10'000;
constexpr int kBurstRounds = 3;
// A burst may cost this many times what putting on the posts that the page keeps of it one by one costs.
constexpr double kMostBurstRatio = 2;
constexpr double kMostBurstMegabytes = 60;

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

// Each post, or each burst, in a page of its own, so that earlier posts do not weigh on it.
class CReceiver
{
public:
    CReceiver()
    {
        client.MakeCurrent();
        client.JoinMeeting(kLocal, kOwner);
        client.AnnounceParticipant(kOwner, L"Owen");
        client.AnnounceParticipant(kLocal, L"Lena");
        client.manager.GetUserInfoController()->SetInitialConnectComplete();
        Chat().SetChatEnabledOnServer(true);
        host.CreateEx(0, nullptr, L"Meeting", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 400}, nullptr);
        // The chat window subscribes to the client's models as it is made.
        window = std::make_unique<CChatWnd>();
        window->SetEmbedded(true);
        window->CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE, kChatPlace, host);
        PumpMessages();
    }
    ~CReceiver() { host.DestroyWindow(); }

    // Until the page has the posts, painted.
    void Receive(const std::wstring& text, int posts)
    {
        for (int i = 0; i < posts; ++i)
            Chat().ReceiveMessage(kMeetingConversationId, kOwner, text);
        const CChatTabPage& page = *window->GetTabs().FindPage(kMeetingConversationId);
        if (!WaitUntil([&] { return !page.showPending; }, std::chrono::minutes(5)))
            std::printf("the page did not show the posts within five minutes\n");
        page.edit.UpdateWindow();
        PumpMessages();
    }

private:
    CConversationDataController& Chat() { return *client.manager.GetConversationDataController(); }

    CTestClient client;
    CWnd host;
    std::unique_ptr<CChatWnd> window;
};

SPostCost MeasurePost(const std::wstring& text)
{
    CReceiver receiver;
    const size_t before = WorkingSet();
    const double seconds = MeasureSeconds([&] { receiver.Receive(text, 1); }, 1, kRounds);
    return {seconds, (static_cast<double>(WorkingSet()) - static_cast<double>(before)) / kRounds / 1e6};
}

// The memory is what the page holds after the burst.
SPostCost MeasureBurst(const std::wstring& text)
{
    std::vector<double> times;
    double megabytes = 0;
    for (int round = 0; round < kBurstRounds; ++round)
    {
        CReceiver receiver;
        const size_t before = WorkingSet();
        times.push_back(MeasureSeconds([&] { receiver.Receive(text, kBurst); }, 1, 1));
        megabytes = std::max(megabytes, (static_cast<double>(WorkingSet()) - static_cast<double>(before)) / 1e6);
    }
    std::ranges::sort(times);
    return {times[times.size() / 2], megabytes};
}

// How many of the posts of a burst the page keeps.
double PostsKept(const std::wstring& text)
{
    CChatLines lines;
    for (int i = 0; i < kBurst; ++i)
        lines.Add({L"Owen", text, {}});
    return static_cast<double>(lines.size());
}

} // namespace

int main()
{
    const SPostCost line = MeasurePost(L"See you at three, everyone.");
    const SPostCost words = MeasurePost(Repeat(L"lorem ipsum dolor sit amet ", kLongestChatParagraph));
    const std::wstring scriptsText = Repeat(L"a\u4f60\u0645\u05e9\u0416", kLongestChatParagraph);
    const SPostCost scripts = MeasurePost(scriptsText);
    std::printf("a chat post of one line: %.3f ms, %+.2f MB; of %zu characters of words: %.3f ms, %+.2f MB; of %zu "
                "characters changing script at each: %.3f ms, %+.2f MB\n",
                line.seconds * 1000, line.megabytes, kLongestChatParagraph, words.seconds * 1000, words.megabytes,
                kLongestChatParagraph, scripts.seconds * 1000, scripts.megabytes);
    ReportAtMost("the longest post of words against a line, time", words.seconds / line.seconds, kMostRatio);
    ReportAtMost("the longest post changing script at each character against a line, time",
                 scripts.seconds / line.seconds, kMostRatio);
    ReportAtMost("the longest post of words, megabytes the page keeps", words.megabytes, kMostMegabytes);

    const std::wstring lineText = L"See you at three, everyone.";
    const SPostCost lines = MeasureBurst(lineText);
    const SPostCost longPosts = MeasureBurst(scriptsText);
    std::printf(
        "a burst of %d chat posts of one line: %.0f ms, %+.1f MB; of %d posts of %zu characters changing script "
        "at each: %.0f ms, %+.1f MB\n",
        kBurst, lines.seconds * 1000, lines.megabytes, kBurst, kLongestChatParagraph, longPosts.seconds * 1000,
        longPosts.megabytes);
    ReportAtMost("a burst of lines against the page-full that it keeps, one by one, time",
                 lines.seconds / (line.seconds * PostsKept(lineText)), kMostBurstRatio);
    ReportAtMost("a burst of long posts against the page-full that it keeps, one by one, time",
                 longPosts.seconds / (scripts.seconds * PostsKept(scriptsText)), kMostBurstRatio);
    ReportAtMost("a burst of long posts, megabytes the page keeps", longPosts.megabytes, kMostBurstMegabytes);
    return 0;
}
