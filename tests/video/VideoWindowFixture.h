// A meeting with a video window: the local user is Ann, who owns it, and Bob and Cy are there too.
#pragma once

#include "client/video/VideoControlsPanel.h"
#include "client/video/VideoTileHighRes.h"
#include "client/video/VideoWindowHighRes.h"
#include "controls/UpdateTurns.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/video/VideoCompressorController.h"
#include "controllers/video/VideoDecompressorController.h"
#include "controllers/video/VideoWindowLayoutHighResController.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/Dib.h"
#include "foundation/OSBitmap.h"
#include "protocol/LifecycleMessages.h"
#include "support/GraphicsEnvironment.h"
#include "support/Waiting.h"
#include "support/WindowDriver.h"
#include "support/controllers/TestClient.h"

#include <gtest/gtest.h>

namespace CorvaneClient
{

inline constexpr std::uint32_t kAnn = 1;
inline constexpr std::uint32_t kBob = 2;
inline constexpr std::uint32_t kCy = 3;
inline constexpr CRect kStartRect{100, 100, 294, 256};

struct VideoWindowFixture : testing::Test
{
    explicit VideoWindowFixture(AppState state = AppState::Viewer)
    {
        client.MakeCurrent();
        owner.CreateEx(0, nullptr, L"Meeting", WS_OVERLAPPEDWINDOW, {0, 0, 400, 300}, nullptr);
        client.mainWindow = owner;
        client.JoinMeeting(kAnn, kAnn, state);
        for (const auto& [id, name] : {std::pair{kAnn, L"Ann"}, {kBob, L"Bob"}, {kCy, L"Cy"}})
            client.AnnounceParticipant(id, name);
        positions().HandleSetWindowPos(WindowKind::VideoPopup, kStartRect, false);
        window = std::make_unique<CVideoWindowHighRes>();
        EXPECT_TRUE(window->Create(owner, false));
    }
    ~VideoWindowFixture() override
    {
        window.reset();
        owner.DestroyWindow();
    }

    void Show()
    {
        positions().HandleSetWindowVisible(WindowKind::VideoPopup, true);
        Follow();
        ASSERT_TRUE(WaitForTheWindowManager(*window, window->GetWindowRect()));
    }

    // The windows follow the models when the loop turns: lets it turn until none has an update due.
    static void Follow()
    {
        ASSERT_TRUE(WaitUntil([] { return !CUpdateTurns::IsAnyUpdateDue(); }));
    }

    // The local webcam, with a picture whose upper half is red and lower half blue.
    void ShareLocalWebcam()
    {
        auto picture = std::make_shared<COSBitmap>();
        ASSERT_TRUE(picture->Create(160, 120, 24));
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
            {
                BYTE* pixel = picture->GetPixelAddress(x, y); // bottom-up: row 0 is the bottom one
                pixel[0] = y < 60 ? 255 : 0;
                pixel[2] = y < 60 ? 0 : 255;
                pixel[1] = 0;
            }
        ASSERT_TRUE(compressor().StartEncoder(picture, VideoCodecType::QuarterSize, {}));
        Follow();
    }

    void StartRemoteWebcam(std::uint32_t id)
    {
        client.manager.GetVideoDecompressorController()->SetupStream(id, CreateBitmapInfoHeader(160, 120, 24).bmiHeader,
                                                                     VideoCodecType::QuarterSize, {});
        Follow();
    }
    void StopRemoteWebcam(std::uint32_t id)
    {
        client.manager.GetVideoDecompressorController()->RemoveStream(id);
        Follow();
    }

    // Of the screen, in the window's client coordinates.
    COLORREF PixelAt(CWindow of, CPoint client) const
    {
        of.RedrawWindow(RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const CPoint screen = of.ClientToScreen(client);
        const CAutoScreenDC dc;
        return ::GetPixel(dc, screen.x, screen.y);
    }
    // The screen shows a window once the X server has mapped it, which on a busy machine comes well after the window's
    // own painting: waits for the colour, and gives the pixel last seen.
    COLORREF WaitForPixel(CWindow of, CPoint client, COLORREF expected) const
    {
        COLORREF seen = CLR_INVALID;
        static_cast<void>(
            WaitUntil([&] { return (seen = PixelAt(of, client)) == expected; }, std::chrono::seconds(10)));
        return seen;
    }

    CWindowPositionController& positions() { return *client.manager.GetWindowPositionController(); }
    CVideoWindowLayoutHighResController& layout() { return *client.manager.GetVideoWindowLayoutHighResController(); }
    CVideoCompressorController& compressor() { return *client.manager.GetVideoCompressorController(); }
    const IVideoWindowLayoutHighResModel& model() { return layout().GetModel(); }

    CTestClient client;
    CWnd owner;
    std::unique_ptr<CVideoWindowHighRes> window;
};

} // namespace CorvaneClient
