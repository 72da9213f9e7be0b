// Webcams that a server starts and stops by the thousand within one turn of the loop: each window that follows the
// streams does its work a few times, and then shows the streams as they stand.
#include "client/meetingroom/CorvaneCommunicationWnd.h"
#include "client/participants/StatusToolTipWnd.h"
#include "client/video/WebCamButton.h"
#include "controllers/application/VardelIntegrationController.h"
#include "video/VideoWindowFixture.h"

#include <chrono>
#include <cstdio>
#include <functional>

namespace CorvaneClient
{
namespace
{

constexpr std::uint32_t kFirstSender = 100;
constexpr std::uint32_t kSenders = 500; // each started and stopped: a thousand notifications
// Some 30 at most here, those of the window manager's answers among them; once for each stream, over a thousand.
constexpr int kFewUpdates = 100;

// The windows made, and the moves, sizings, shows and hides asked of windows, on this thread while it lives.
class CWindowWork
{
public:
    CWindowWork() : m_hook(SetWindowsHookExW(WH_CALLWNDPROC, &Note, nullptr, GetCurrentThreadId())) { s_count = 0; }
    ~CWindowWork() { UnhookWindowsHookEx(m_hook); }
    CWindowWork(const CWindowWork&) = delete;
    CWindowWork& operator=(const CWindowWork&) = delete;

    int Count() const { return s_count; }

private:
    static LRESULT CALLBACK Note(int code, WPARAM wParam, LPARAM lParam)
    {
        const UINT message = reinterpret_cast<const CWPSTRUCT*>(lParam)->message;
        if (code == HC_ACTION && (message == WM_NCCREATE || message == WM_WINDOWPOSCHANGING))
            ++s_count;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline int s_count = 0;
    HHOOK m_hook;
};

struct StreamBurst;

struct StreamObserver
{
    const char* name;
    // Makes the window that follows the streams, and gives what it shows once it has followed a burst that ends with
    // Bob's webcam alone.
    std::function<std::function<bool()>(StreamBurst&)> make;
};

struct StreamBurst : VideoWindowFixture, testing::WithParamInterface<StreamObserver>
{
    StreamBurst()
    {
        for (std::uint32_t id = kFirstSender; id < kFirstSender + kSenders; ++id)
            client.AnnounceParticipant(id, L"Sender " + std::to_wstring(id));
        decompressor().SetVideoEnabledOnServer(true);
    }
    ~StreamBurst() override
    {
        button.reset();
        communication.reset();
        if (notices.IsWindow())
            notices.DestroyWindow();
        bar.DestroyWindow();
    }

    CVideoDecompressorController& decompressor() { return *client.manager.GetVideoDecompressorController(); }
    bool IsVideoWindowShown() { return positions().GetModel().IsStoredWindowVisible(WindowKind::VideoPopup); }
    void Start(std::uint32_t id)
    {
        decompressor().SetupStream(id, CreateBitmapInfoHeader(160, 120, 24).bmiHeader, VideoCodecType::QuarterSize, {});
    }

    CWnd bar;
    CDisplayInfo display;
    std::unique_ptr<CWebCamButton> button;
    std::unique_ptr<CCorvaneCommunicationWnd> communication;
    CStatusToolTipWnd notices{nullptr};
    // How often the model showed or hid the video window.
    int shownOrHidden = 0;
    bool shown = false;
    IWindowPositionObserver showing{[this](WindowKind kind) {
        if (kind == WindowKind::VideoPopup && std::exchange(shown, IsVideoWindowShown()) != shown)
            ++shownOrHidden;
    }};
};

const StreamObserver kObservers[] = {
    {"TheVideoWindow",
     [](StreamBurst& test) {
         test.Show();
         return std::function<bool()>([&test] {
             const auto& tiles = test.window->GetTiles();
             return tiles.size() == 1 && test.window->FindTile(kBob) && test.window->FindTile(kBob)->IsVisible();
         });
     }},
    {"TheWebcamButton",
     [](StreamBurst& test) {
         test.bar.CreateEx(0, nullptr, L"Toolbar", WS_POPUP | WS_VISIBLE, {300, 400, 600, 440}, nullptr);
         test.display.SetWindowKey(0);
         test.button = std::make_unique<CWebCamButton>(test.display);
         test.button->Create({}, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | BS_ICON, {10, 5, 34, 29}, test.bar, 2204);
         return std::function<bool()>([&test] { return test.IsVideoWindowShown(); });
     }},
    {"TheCommunicationWindow",
     [](StreamBurst& test) {
         test.client.manager.GetVardelIntegrationController()->SetIntegrationMode(IntegrationMode::RoomMeeting);
         test.communication = std::make_unique<CCorvaneCommunicationWnd>(true, CommunicationWindowServices{});
         EXPECT_TRUE(test.communication->Create());
         test.communication->EnterViewingMode();
         return std::function<bool()>([&test] { return test.IsVideoWindowShown(); });
     }},
    {"TheStatusNotices",
     [](StreamBurst& test) {
         test.notices.CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, nullptr, {}, WS_POPUP, {}, nullptr);
         // Webcams that run already when the notices come announce nothing for a while.
         EXPECT_TRUE(WaitUntil([&test] {
             test.Start(kCy);
             test.decompressor().RemoveStream(kCy);
             PumpMessages();
             return !test.notices.GetLineTexts().empty();
         }));
         return std::function<bool()>([&test] {
             const std::vector<std::wstring> lines = test.notices.GetLineTexts();
             return !lines.empty() && lines.back() == L"Bob started sharing his or her webcam" &&
                    lines.front() == L"Sender 598 started sharing his or her webcam";
         });
     }},
};

TEST_P(StreamBurst, FollowsAThousandWebcamsStartedAndStoppedWithinATurnAFewTimes)
{
    const std::function<bool()> showsBob = GetParam().make(*this);
    PumpMessages();
    showing.Subscribe(positions().GetModel());
    shown = IsVideoWindowShown();

    const CWindowWork work;
    const auto start = std::chrono::steady_clock::now();
    for (std::uint32_t id = kFirstSender; id < kFirstSender + kSenders; ++id)
    {
        Start(id);
        decompressor().RemoveStream(id);
    }
    Start(kBob);
    EXPECT_TRUE(WaitUntil([&] {
        PumpMessages();
        return showsBob();
    }));
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("%s: %d windows made or placed, the video window shown or hidden %d times, in %lld ms\n",
                GetParam().name, work.Count(), shownOrHidden, static_cast<long long>(spent.count()));
    EXPECT_LE(work.Count() + shownOrHidden, kFewUpdates);
}

INSTANTIATE_TEST_SUITE_P(Observers, StreamBurst, testing::ValuesIn(kObservers),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace CorvaneClient
