// A presenter and a viewer in one meeting, joined as their conference-server views and the server would join them.
#pragma once

#include "controllers/display/MonitorController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/sharing/DesktopBitmapController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/sharing/ImageCompressorController.h"
#include "graphics/Startup.h"
#include "support/controllers/HintRecorder.h"
#include "support/controllers/TestClient.h"
#include "protocol/LifecycleMessages.h"
#include "protocol/SharingMessages.h"

namespace CorvaneClient
{

// Base fixture for tests needing both ends of a sharing session. Calls to the controllers'
// handlers take the place of messages from the server, so the two clients know of each other only
// what a test or this class tells them.
class SharingMeeting : public testing::Test
{
protected:
    static constexpr std::uint32_t kPresenter = 1;
    static constexpr std::uint32_t kViewer = 2;
    static constexpr std::uint32_t kOther = 3;
    // 128 x 96 pixels, the same size as kPicture, so one picture pixel matches one screen pixel.
    // Tests that convert positions rely on the two staying equal.
    static constexpr CRect kArea{100, 200, 228, 296};
    static constexpr DisplayShare kPicture{{0, 0, 128, 96}, 32, 0};
    static constexpr std::size_t kBlockSize = 16;

    // The graphics library is started once per test suite, before the first fixture is built, and
    // its token is kept for the shutdown.
    static void SetUpTestSuite() { ASSERT_EQ(QDStartup(s_graphics), S_OK); }
    static void TearDownTestSuite() { QDShutdown(s_graphics); }

    SharingMeeting()
    {
        presenter.JoinMeeting(kPresenter, kOther, AppState::Presenter);
        viewer.JoinMeeting(kViewer, kOther);
        // Both clients hear of both participants, themselves included. kOther is not announced
        // here.
        for (const std::uint32_t id : {kPresenter, kViewer})
        {
            Announce(presenter, id);
            Announce(viewer, id);
        }
        m_frames.Subscribe(presenter.manager.GetImageCompressorController());
    }

    static void Announce(CTestClient& client, std::uint32_t participantId)
    {
        CParticipantMessage message;
        message.userId = participantId;
        message.present = true;
        client.manager.GetParticipantListController()->HandleParticipantMessage(message);
    }

    CHostInfoPresenterController& Host() { return *presenter.manager.GetHostInfoPresenterController(); }
    CHostInfoClientController& Guest() { return *viewer.manager.GetHostInfoClientController(); }

    void StartSharing()
    {
        presenter.manager.GetMonitorController()->SetSharedMonitor(0);
        Host().StartSharingDisplay({kArea, 32, 0});
        Host().SetCaptureMethod(CaptureMethod::ScreenGrab, 0);
        Host().SetDisplayCaptureState(DisplayWindowState::Ready, 0);
        // The viewer learns of the sharing through this call, after the presenter's display has
        // been made ready.
        Guest().HandleHostInfo(kPresenter, kPicture);
    }

    // Hands over the blocks cut so far and starts a new list.
    std::vector<CSharingDataMessage> TakeBlocks() { return std::exchange(m_blocks, {}); }

    CTestClient presenter;
    CTestClient viewer;

private:
    void CutIntoBlocks(const DisplayNote& note)
    {
        const std::span frame = m_frames->GetCompressedData(note.displayId);
        const ImageKind kind = m_frames->WasKeyFrame(note.displayId) ? ImageKind::Complete : ImageKind::Changes;
        // Rounds up: 33 bytes give (33 + 15) / 16 = 3 blocks, the last holding a single byte. An
        // empty frame gives none.
        const std::size_t count = (frame.size() + kBlockSize - 1) / kBlockSize;
        for (std::size_t i = 0; i < count; ++i)
        {
            const std::span rest = frame.subspan(i * kBlockSize);
            // The minimum keeps the last block within the frame, as rest may be shorter than
            // kBlockSize.
            m_blocks.emplace_back(0, m_frames->GetAddressee(note.displayId), kind, i, count, frame.size(),
                                  rest.first(std::min(rest.size(), kBlockSize)), note.displayId);
        }
    }

    static inline ULONG_PTR s_graphics = 0;
    std::vector<CSharingDataMessage> m_blocks;
    // Declared after the clients and m_blocks, so it is destroyed before the controller it
    // observes and the list it fills.
    IImageCompressorObserver m_frames{this, &SharingMeeting::CutIntoBlocks};
};

} // namespace CorvaneClient
