// The list of webcams, and the refreshes that plugging devices in and out brings.
#include "SharedViewCode/video/USBView.h"
#include "SharedViewCode/video/VideoDeviceSelectionManager.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/video/VideoCommandControllers.h"
#include "controllers/video/VideoCompressorController.h"
#include "controllers/video/VideoInfoController.h"
#include "media/MediaClient.h"
#include "support/LogCapture.h"
#include "support/Waiting.h"
#include "support/webcam/TestWebcam.h"

#include <dbt.h>

namespace CorvaneClient
{
namespace
{

using CorvaneTests::CTestWebcam;

std::vector<std::wstring> ListedNames(const CTestClient& client)
{
    std::vector<std::wstring> names;
    for (const CVideoDeviceEntry& device : client.manager.GetVideoInfoController()->GetModel().GetDeviceList())
        names.push_back(device.friendlyName + L" " + device.devicePath);
    std::ranges::sort(names);
    return names;
}

TEST(VideoDevices, ListsTheWebcamsWithBothNames)
{
    CTestClient client;
    CVideoDeviceSelectionManager devices(client.manager);
    const CLogCapture log;
    client.manager.GetVideoSelectionCommandController()->RefreshDevices();
    EXPECT_TRUE(ListedNames(client).empty());
    EXPECT_TRUE(log.Contains(L"Failed to enumerate video devices.Make sure device is connected to the system"));

    const CTestWebcam first({.friendlyName = L"First", .devicePath = L"\\\\?\\first"});
    const CTestWebcam second({.friendlyName = L"Second", .devicePath = L"\\\\?\\second"});
    const CTestWebcam pathless({.friendlyName = L"Pathless", .devicePath = L""});
    for (int refresh = 0; refresh < 2; ++refresh)
    {
        client.manager.GetVideoSelectionCommandController()->RefreshDevices();
        EXPECT_EQ(ListedNames(client), (std::vector<std::wstring>{L"First \\\\?\\first", L"Second \\\\?\\second"}));
    }
    EXPECT_TRUE(log.Contains(L"Failed to retrieve device path name"));
}

struct CUSBViewTest : testing::Test
{
    void Notify(WPARAM event) const
    {
        SendMessageW(FindWindowW(L"USBViewWindowClass", L"usbnotifications"), WM_DEVICECHANGE, event, 0);
    }

    CMediaClient client{kAnn};
    CUSBView view{client.manager};
    CHintRecorder<CVideoSelectionCommand> refreshes{client.manager.GetVideoSelectionCommandController()->GetModel()};
    CHintRecorder<CVideoCompressor> compressor{client.manager.GetVideoCompressorController()->GetModel()};
};

TEST_F(CUSBViewTest, ABurstOfNotificationsGivesOneRefreshOfEachKind)
{
    view.RegisterForDeviceNotifications();
    ASSERT_TRUE(view.IsRegistered());
    const CLogCapture log;
    for (int arrival = 0; arrival < 10; ++arrival)
        Notify(DBT_DEVICEARRIVAL);
    Notify(DBT_DEVICEREMOVECOMPLETE);
    Notify(DBT_DEVICEQUERYREMOVE);
    EXPECT_TRUE(view.IsTimerRunning(CUSBView::DeviceArrivedTimer));
    EXPECT_TRUE(WaitUntil([&] { return log.Contains(L"Device Removed, data layer update complete"); }));
    EXPECT_TRUE(WaitUntil([&] { return log.Contains(L"Device Arrived, data layer update complete"); }));
    EXPECT_EQ(refreshes.Take().size(), 2u);
    // In a meeting the capture view hears of it too.
    const auto hints = compressor.Take();
    EXPECT_EQ(std::ranges::count(hints, VideoCompressorHint::RefreshCameraList), 2);
    EXPECT_FALSE(client.manager.GetAudioInfoController()->GetModel().GetDeviceListStatus());
}

TEST_F(CUSBViewTest, OnlyTheCameraListOutsideAMeetingAndNothingWhileExiting)
{
    CTestClient outside;
    CUSBView lobbyView(outside.manager);
    CHintRecorder<CVideoSelectionCommand> lobbyRefreshes(
        outside.manager.GetVideoSelectionCommandController()->GetModel());
    lobbyView.OnTimer(CUSBView::DeviceArrivedTimer);
    EXPECT_EQ(lobbyRefreshes.Take().size(), 1u);

    client.manager.SetExiting();
    view.OnTimer(CUSBView::DeviceArrivedTimer);
    EXPECT_TRUE(refreshes.Take().empty());
}

} // namespace
} // namespace CorvaneClient
