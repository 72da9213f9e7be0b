// The capture view with a real DirectShow graph, fed by a webcam of our own.
#include "SharedViewCode/video/VideoDSCaptureView.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/video/VideoCommandControllers.h"
#include "controllers/video/VideoCompressorController.h"
#include "controllers/video/VideoInfoController.h"
#include "foundation/OSBitmap.h"
#include "media/MediaClient.h"
#include "protocol/VideoMessages.h"
#include "support/LogCapture.h"
#include "support/Waiting.h"
#include "support/webcam/TestWebcam.h"

#include <thread>

namespace CorvaneClient
{
namespace
{

using CorvaneTests::CTestWebcam;
using CorvaneTests::TestWebcamSettings;
using CorvaneTests::WebcamFault;

constexpr int kRate = 15;

struct CCaptureClient : CMediaClient
{
    explicit CCaptureClient(int width = 320, int height = 240) : CMediaClient(kAnn)
    {
        compressor.HandleVideoConfigurationMessage(CVideoConfigurationMessage(kRate, width, height));
    }

    void Select(const std::wstring& path)
    {
        manager.GetVideoInfoController()->SetDeviceList(listed);
        manager.GetVideoInfoController()->SetDeviceSelection(path);
    }

    // Without the codec library: the quarter-size frames need none.
    void Start() { manager.GetVideoCaptureCommandController()->SetCaptureCommand({true, VideoCodecType::QuarterSize}); }
    void Stop() { manager.GetVideoCaptureCommandController()->SetCaptureCommand({false, VideoCodecType::QuarterSize}); }

    std::wstring GetAlert() const { return manager.GetSimpleMessageController()->GetModel().GetMessage().text; }

    CVideoCompressorController& compressor = *manager.GetVideoCompressorController();
    VideoDeviceList listed;
    CVideoDSCaptureView view{manager};
    int encoded = 0;
    IVideoCompressorObserver frames{
        [this](VideoCompressorHint hint) { encoded += hint == VideoCompressorHint::FrameEncoded; }};
};

// The pattern as the capture bitmap holds it: red above, blue below, whatever was rescaled.
bool ShowsPattern(const COSBitmap& picture)
{
    const auto isNear = [](const BYTE* pixel, int blue, int red) {
        return std::abs(pixel[0] - blue) < 30 && std::abs(pixel[2] - red) < 30;
    };
    const int right = picture.GetWidth() - 1;
    const int top = picture.GetHeight() - 1; // bottom-up
    return isNear(picture.GetPixelAddress(right, top), 0, CorvaneTests::kPatternLevel) &&
           isNear(picture.GetPixelAddress(right, 0), CorvaneTests::kPatternLevel, 0);
}

// Two webcams of one model share their name; only the path tells them apart.
TEST(WebcamCapture, FilmsTheChosenOfTwoLikeNamedWebcamsAndStopsWhenTold)
{
    const CTestWebcam first({.friendlyName = L"Twin", .devicePath = L"\\\\?\\usb#first"});
    const CTestWebcam second({.friendlyName = L"Twin", .devicePath = L"\\\\?\\usb#second"});
    CCaptureClient client;
    client.frames.Subscribe(&client.compressor);
    EXPECT_TRUE(client.compressor.GetModel().IsVideoDeviceAvailable());

    client.listed = {{L"\\\\?\\USB#FIRST", L"Twin"}, {L"\\\\?\\usb#second", L"Twin"}};
    client.Select(L"\\\\?\\USB#FIRST");
    client.Start();
    ASSERT_TRUE(client.view.IsRunning()) << client.GetAlert();
    EXPECT_TRUE(WaitUntil([&] { return client.encoded >= 5; }));
    EXPECT_GT(first.GetFramesDelivered(), 0u);
    EXPECT_EQ(second.GetFramesDelivered(), 0u);
    EXPECT_TRUE(ShowsPattern(*client.compressor.GetModel().GetBitmap()));
    EXPECT_FALSE(client.view.IsRescaling());

    client.Stop();
    EXPECT_FALSE(client.view.IsRunning());
    EXPECT_FALSE(first.IsStreaming());
    const int encoded = client.encoded;
    PumpMessages();
    EXPECT_EQ(client.encoded, encoded);

    const auto filmedByFirst = first.GetFramesDelivered();
    client.Select(L"\\\\?\\usb#second");
    client.Start();
    EXPECT_TRUE(WaitUntil([&] { return second.GetFramesDelivered() > 0; }));
    EXPECT_EQ(first.GetFramesDelivered(), filmedByFirst);
    EXPECT_FALSE(first.IsStreaming());
}

TEST(WebcamCapture, TakesTheClosestSizeAndRescales)
{
    struct Case
    {
        std::vector<SIZE> offered;
        int width, height;
        CSize native;
    };
    const Case cases[] = {
        {{{160, 120}, {640, 480}}, 320, 240, {160, 120}},
        {{{640, 480}, {352, 288}}, 352, 288, {352, 288}},
        {{{176, 144}, {174, 144}}, 174, 144, {174, 144}}, // rows padded to 4 bytes
        {{{174, 144}}, 352, 288, {174, 144}},
    };
    for (const Case& test : cases)
    {
        const CTestWebcam webcam({.friendlyName = L"Sized", .devicePath = L"\\\\?\\usb#sized", .sizes = test.offered});
        CCaptureClient client(test.width, test.height);
        client.frames.Subscribe(&client.compressor);
        client.listed = {{L"\\\\?\\usb#sized", L"Sized"}};
        client.Select(L"\\\\?\\usb#sized");
        client.Start();
        ASSERT_TRUE(client.view.IsRunning()) << client.GetAlert();
        EXPECT_EQ(client.view.GetNativeSize(), test.native) << test.width;
        EXPECT_EQ(client.view.IsRescaling(), test.native != CSize(test.width, test.height));
        EXPECT_TRUE(WaitUntil([&] { return client.encoded >= 2; })) << test.width;
        const auto bitmap = client.compressor.GetModel().GetBitmap();
        EXPECT_EQ(CSize(bitmap->GetWidth(), bitmap->GetHeight()), CSize(test.width, test.height));
        EXPECT_TRUE(ShowsPattern(*bitmap)) << test.width;
    }
}

TEST(WebcamCapture, EachFailureHasItsAlert)
{
    // A listed webcam that DirectShow no longer has, and the one that it has.
    const std::wstring elsewhere = L"\\\\?\\elsewhere", present = TestWebcamSettings().devicePath;
    const std::wstring unsupported = L"Unable to connect to the webcam.\nThis video source might not be supported.";
    struct Case
    {
        TestWebcamSettings webcam;
        std::wstring selected;
        std::wstring alert;
    };
    const Case cases[] = {
        {{.friendlyName = L"Cam"}, elsewhere, unsupported},
        {{.friendlyName = L"Cam", .sizes = {{2000, 1000}}}, present, unsupported},
        {{.friendlyName = L"Cam", .fault = WebcamFault::RefuseConnection},
         present,
         L"Unable to connect to the webcam.\nAnother application is using it or this video source might not be "
         L"supported."},
        {{.friendlyName = L"Cam", .fault = WebcamFault::FailToRun},
         present,
         L"Unable to connect to the webcam.\nMake sure no other application is using it."},
    };
    for (const Case& test : cases)
    {
        const CTestWebcam webcam(test.webcam);
        CCaptureClient client;
        client.listed = {{elsewhere, L"Another"}, {test.webcam.devicePath, L"Cam"}};
        client.Select(test.selected);
        const CLogCapture log;
        client.Start();
        EXPECT_FALSE(client.view.IsRunning());
        EXPECT_EQ(client.GetAlert(), test.alert);
        EXPECT_TRUE(log.Contains(L"Video Error: "));
        EXPECT_FALSE(webcam.IsStreaming());
    }
}

TEST(WebcamCapture, AStopWhileFramesWaitEndsTheirHandOver)
{
    const CTestWebcam webcam({.friendlyName = L"Cam"});
    CCaptureClient client;
    client.listed = {{TestWebcamSettings().devicePath, L"Cam"}};
    client.Select(TestWebcamSettings().devicePath);
    IVideoCompressorObserver stopper([&](VideoCompressorHint hint) {
        if (hint == VideoCompressorHint::FrameEncoded)
            client.Stop();
    });
    stopper.Subscribe(&client.compressor);
    client.frames.Subscribe(&client.compressor);
    client.Start();
    ASSERT_TRUE(client.view.IsRunning());

    // Frames pile up while nothing is dispatched.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (webcam.GetFramesDelivered() < 5 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_TRUE(WaitUntil([&] { return !client.view.IsRunning(); }));
    EXPECT_EQ(client.encoded, 1);
}

// Frames filmed while the connection recovers are dropped as they come, and none of them is sent once it is back.
TEST(WebcamCapture, SendsNoFrameFilmedWhileTheConnectionRecovers)
{
    const CTestWebcam webcam({.friendlyName = L"Cam"});
    CCaptureClient client;
    client.listed = {{TestWebcamSettings().devicePath, L"Cam"}};
    client.Select(TestWebcamSettings().devicePath);
    client.frames.Subscribe(&client.compressor);
    CConferenceServerConnectionController& connection = *client.manager.GetConferenceServerConnectionController();
    connection.SetConnectionState(ConferenceServerState::Recovering);
    client.Start();
    ASSERT_TRUE(client.view.IsRunning());

    // Nothing is dispatched meanwhile, so only the streaming thread can drop them.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (webcam.GetFramesDelivered() < 5 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    connection.SetConnectionState(ConferenceServerState::InMeeting);
    const unsigned filmedBefore = webcam.GetFramesDelivered();
    ASSERT_TRUE(WaitUntil([&] { return client.encoded >= 3; }));
    // The webcam counts a frame once the client has taken it, which may be after the client encoded it: stopping waits
    // for the webcam's thread, so the count is whole.
    client.Stop();
    ASSERT_TRUE(WaitUntil([&] { return !client.view.IsRunning(); }));
    EXPECT_LE(client.encoded, static_cast<int>(webcam.GetFramesDelivered() - filmedBefore));
}

// As in the first test of a process: nothing has initialised COM on this thread yet.
TEST(WebcamCapture, StartsOnAThreadThatHasNotUsedCOMBefore)
{
    std::thread([] {
        const CTestWebcam webcam({.friendlyName = L"Cam"});
        CCaptureClient client;
        client.listed = {{TestWebcamSettings().devicePath, L"Cam"}};
        client.Select(TestWebcamSettings().devicePath);
        client.frames.Subscribe(&client.compressor);
        client.Start();
        EXPECT_TRUE(client.view.IsRunning());
        EXPECT_TRUE(WaitUntil([&] { return client.encoded > 0; }));
        client.Stop();
    }).join();
}

TEST(WebcamCapture, TheCameraCountFollowsTheWebcams)
{
    CCaptureClient client;
    EXPECT_FALSE(client.compressor.GetModel().IsVideoDeviceAvailable());
    {
        const CTestWebcam webcam;
        client.compressor.RefreshCameraList();
        EXPECT_TRUE(client.compressor.GetModel().IsVideoDeviceAvailable());
    }
    client.compressor.RefreshCameraList();
    EXPECT_FALSE(client.compressor.GetModel().IsVideoDeviceAvailable());
}

} // namespace
} // namespace CorvaneClient
