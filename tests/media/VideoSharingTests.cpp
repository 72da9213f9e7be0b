// Webcam video between real sets of controllers, with the real codec library.
#include "controllers/application/ExitController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/video/VideoCommandControllers.h"
#include "controllers/video/VideoCompressorController.h"
#include "controllers/video/VideoDecompressorController.h"
#include "controllers/video/VideoDecompressorFrameQueueController.h"
#include "controllers/video/VideoInfoController.h"
#include "controllers/video/VideoWindowLayoutHighResController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "foundation/ModulePaths.h"
#include "foundation/OSBitmap.h"
#include "foundation/UserFolders.h"
#include "models/video/DecodedVideoStream.h"
#include "graphics/GraphicsTest.h"
#include "graphics/ImageFiles.h"
#include "media/MediaClient.h"
#include "settings/Version.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/OpenHandleCount.h"
#include "support/OwnThreadCount.h"
#include "support/ScratchFolder.h"
#include "support/Waiting.h"

#include <atomic>
#include <chrono>
#include <map>

namespace CorvaneClient
{
namespace
{

using Frame = std::vector<std::uint8_t>;
using Request = VideoSharingRequestType;

// A row takes 174 * 3 = 522 bytes, rounded up to 524, so stepping from row to row by width alone
// would land on the wrong pixel.
constexpr int kWidth = 174; // its rows are padded
constexpr int kHeight = 144;

std::wstring ShippedLibrary()
{
    return GetModuleDirectory() + L"\\..\\dist\\libffmpeg.dll";
}

// The name is appended bare, so the folder must come back with its closing backslash. FALSE lets
// the copy replace an older one; while another client has that file loaded, Windows refuses to
// overwrite it, and the file already there serves.
std::wstring InstallLibrary()
{
    std::wstring folder;
    EnsureVersionDataFolder(folder, kClientVersion);
    CopyFileW(ShippedLibrary().c_str(), (folder + L"libffmpeg.dll").c_str(), FALSE);
    return folder + L"libffmpeg.dll";
}

BITMAPINFOHEADER PictureFormat(int width = kWidth, int height = kHeight, int depth = 24)
{
    return CreateBitmapInfoHeader(width, height, depth).bmiHeader;
}

// Whether the upper right is this red, and the lower left blue.
bool Shows(const COSBitmap& picture, int red)
{
    // Pixels lie as blue, green, red. The margin leaves room for lossy codecs and still tells the
    // reds apart: 119 passes for 100, but 120 passes neither for 100 nor for 140.
    const auto isNear = [&](int x, int y, int wantedBlue, int wantedRed) {
        const BYTE* pixel = picture.GetPixelAddress(x, y);
        return std::abs(pixel[0] - wantedBlue) < 20 && std::abs(pixel[2] - wantedRed) < 20;
    };
    // y counts from the bottom, so the last row is the top of the picture. A bitmap without bits
    // fails before any pixel is read.
    return picture.GetBits() && isNear(picture.GetWidth() - 1, picture.GetHeight() - 1, 0, red) && isNear(0, 0, 200, 0);
}

// A client with stand-ins for its capture view and its conference-server view.
struct CWebcamClient : CMediaClient
{
    explicit CWebcamClient(std::uint32_t id) : CMediaClient(id)
    {
        picture->Create(kWidth, kHeight, 24);
        capture.Subscribe(manager.GetVideoCaptureCommandController());
        serverView.Subscribe(&sender);
    }

    // Plays both sides of the request: the grant is handed over here in place of a server's
    // answer. It sets off the capture command, whose observer starts the encoder, all before Share
    // returns, so a test can film at once.
    void Share()
    {
        sender.HandleShareVideo();
        sender.HandleVideoSharingResponse(VideoSharingResult::Granted);
    }

    // Paints the lower half blue and the upper half red, in place, as the encoder holds this same
    // picture, and encodes it. The result is a copy, because the next call changes the model's
    // frame. Without a running encoder it is empty.
    Frame Film(BYTE red)
    {
        picture->ClearRect({0, 0, kWidth, kHeight});
        for (int y = 0; y < kHeight; ++y)
        {
            for (int x = 0; x < kWidth; ++x)
                picture->GetPixelAddress(x, y)[y < kHeight / 2 ? 0 : 2] = y < kHeight / 2 ? 200 : red;
        }
        sender.CompressFrame();
        return {sending.GetEncodedFrame().begin(), sending.GetEncodedFrame().end()};
    }

    // The frame counts as Ann's whoever receives it. The last argument stays false even for a key
    // frame, so the queue keeps the frames still waiting before it.
    void Receive(const Frame& frame)
    {
        manager.GetVideoDecompressorFrameQueueController()->QueueFrame(kAnn, frame, false);
    }
    bool Sees(int red) const { return Shows(*receiver.GetModel().GetStreamBitmap(kAnn), red); }
    void AllowWebcams(bool allowed)
    {
        manager.GetControlSettingsController()->HandleWebcamMessage(CSetConferenceControlVideoMessage(allowed));
    }

    // These references are bound in order, sending through sender, once the base class has made
    // the manager. The observers stand last and so are destroyed first, before the picture and the
    // list that their lambdas use.
    CVideoCompressorController& sender = *manager.GetVideoCompressorController();
    IVideoCompressorModel& sending = sender.GetModel();
    CVideoDecompressorController& receiver = *manager.GetVideoDecompressorController();
    // Read when capturing starts, so a test may set another path before it calls Share.
    std::wstring library = InstallLibrary();
    std::shared_ptr<COSBitmap> picture = std::make_shared<COSBitmap>();
    bool capturing = false;
    std::vector<Request> requests;
    // The flag is set before the encoder starts, so the stop command that follows a failed start
    // has the last word, and capturing ends up false.
    IVideoCaptureCommandObserver capture{[this] {
        capturing = capture->GetCommand().start;
        if (capturing)
            sender.StartEncoder(picture, capture->GetCommand().codecType, library);
    }};
    IVideoCompressorObserver serverView{[this](VideoCompressorHint hint, Request request) {
        if (hint == VideoCompressorHint::SendSharingRequest)
            requests.push_back(request);
    }};
};

TEST(VideoSharing, APictureReachesAViewerAndANewcomer)
{
    CWebcamClient ann(kAnn), bob(kBob), cy(kCy);
    ann.Share();
    // No network lies between the clients: the start message that Ann's controllers sent is taken
    // from her test server and handed to Bob's.
    bob.receiver.HandleVideoStartMessage(ann.server.Take<CVideoStartMessage>().at(0));
    const DWORD userInterface = GetCurrentThreadId();
    int announced = 0;
    // Adds 1 only for a call on the test's own thread, so the wait below fails if the hints reach
    // the tile on a decoding worker.
    IVideoDecompressorObserver tile([&] { announced += GetCurrentThreadId() == userInterface; });
    tile.Subscribe(&bob.receiver);

    bob.Receive(ann.Film(100));
    EXPECT_TRUE(ann.sending.IsKeyFrame());
    EXPECT_EQ(ann.sending.GetFrameCount(), 2u);
    bob.Receive(ann.Film(100));
    EXPECT_FALSE(ann.sending.IsKeyFrame());
    bob.Receive(ann.Film(160));
    EXPECT_TRUE(WaitUntil([&] { return announced > 0 && bob.Sees(160); }));

    ann.SetPresent(kCy, true);
    const CVideoStartMessage welcome = ann.server.Take<CVideoStartMessage>().at(0);
    EXPECT_EQ(welcome.recipientId, kCy);
    cy.receiver.HandleVideoStartMessage(welcome);
    // Cy has none of the earlier frames and can begin only with a key frame. Nothing here forces
    // one, so the arrival itself must have made the encoder produce it.
    cy.Receive(ann.Film(160));
    EXPECT_TRUE(WaitUntil([&] { return cy.Sees(160); }));

    for (const CWebcamClient* client : {&ann, &bob})
        EXPECT_TRUE(client->manager.GetVideoWindowLayoutHighResController()->GetModel().HasStream(kAnn));
    bob.SetPresent(kAnn, false);
    EXPECT_EQ(bob.manager.GetVideoWindowLayoutHighResController()->GetModel().GetStreamCount(), 0);
}

// What may happen to a frame on its way: a lost one before it, a cut, a header or a payload gone wrong.
const std::function<void(Frame&)> kMishaps[] = {
    [](Frame& frame) { ++frame[4]; },
    [](Frame& frame) { frame.pop_back(); },
    [](Frame& frame) { frame.resize(12); },
    [](Frame& frame) { std::fill_n(&frame[8], 4, 0xFF); },
    [](Frame& frame) { std::fill(frame.begin() + 13, frame.end(), 0xFF); },
};

// With a codec that fills all the room it is given, a frame is the 13-byte header and that room: twice the picture,
// and 4 bytes more, in all.
TEST(VideoSharing, TheEncoderGivesTheCodecTwiceThePictureLessTheFrameHeader)
{
    CMediaClient ann(kAnn);
    const auto picture = std::make_shared<COSBitmap>();
    picture->Create(kWidth, kHeight, 24);
    CVideoCompressorController& sender = *ann.manager.GetVideoCompressorController();
    // This codec writes to the last byte of the length it is given, so a length beyond the buffer
    // would be overrun, not just measured. The expected total leaves the payload 2 * size + 4 - 13
    // = 2 * size - 9 bytes.
    ASSERT_TRUE(sender.StartEncoder(picture, VideoCodecType::Library, GetModuleDirectory() + L"\\roomcodec.dll"));
    sender.CompressFrame();
    EXPECT_EQ(sender.GetModel().GetEncodedFrame().size(), 2 * picture->GetImageSize() + 4);
}

// Works straight on the decoder, without queue or worker, so each result can be checked at once.
// Red goes 100, 140 damaged, 180 intact, 220 as a key frame; the picture must pass from 100 to 220
// directly.
TEST(VideoSharing, ALostOrDamagedFrameFreezesThePictureUntilAKeyFrame)
{
    CWebcamClient ann(kAnn);
    ann.Share();
    CVideoDecompressor viewer;
    viewer.AddStream(kAnn, PictureFormat(), VideoCodecType::Library, ann.library);
    for (const auto& mishap : kMishaps)
    {
        ann.sender.SetForceKeyFrame(true);
        viewer.DecodeFrame(kAnn, ann.Film(100));
        Frame frame = ann.Film(140);
        mishap(frame);
        viewer.DecodeFrame(kAnn, frame);
        viewer.DecodeFrame(kAnn, ann.Film(180));
        EXPECT_TRUE(Shows(*viewer.GetStreamBitmap(kAnn), 100));

        ann.sender.SetForceKeyFrame(true);
        viewer.DecodeFrame(kAnn, ann.Film(220));
        EXPECT_TRUE(Shows(*viewer.GetStreamBitmap(kAnn), 220));
    }
}

// After each recovery of the link the presenter starts her stream again, and the viewer's worker for it, which stays,
// opens a new decoder for it.
TEST(VideoSharing, AStreamStartedAgainAndAgainLeavesNoHandleOpen)
{
    CWebcamClient bob(kBob);
    CVideoStartMessage start;
    Frame keyFrame;
    {
        // Her encoder would keep the library loaded.
        CWebcamClient ann(kAnn);
        ann.Share();
        start = ann.server.Take<CVideoStartMessage>().at(0);
        keyFrame = ann.Film(160);
    }
    std::vector<DWORD> handles;
    for (int restart = 0; restart < 12; ++restart)
    {
        bob.receiver.HandleVideoStartMessage(start);
        // The same key frame serves every time, because each start begins anew with a fresh
        // decoder.
        bob.Receive(keyFrame);
        ASSERT_TRUE(WaitUntil([&] { return bob.Sees(160); })) << restart;
        handles.push_back(CountOwnHandles());
    }
    // If counting failed and gave 0 throughout, the comparison below would hold without proving
    // anything.
    EXPECT_NE(handles.front(), 0u);
    // A handle may come and go with the threads' work; each start used to leave two behind.
    EXPECT_LE(handles.back(), handles[1] + 3) << "after the second start, and after the last";
}

// Each stream that a sender started left its worker thread behind when it stopped: twenty senders, twenty threads.
// And each start made a thread, and each stop waited for it, on the user-interface thread, also for a stream that
// never sent a frame: a burst of starts and stops held up every message behind it.
TEST(VideoSharing, AStoppedStreamLeavesNoWorkerBehind)
{
    CWebcamClient bob(kBob);
    CVideoStartMessage start;
    {
        // This client lives only until its start message is taken, so that none of its threads
        // enter the counts below.
        CWebcamClient ann(kAnn);
        ann.Share();
        start = ann.server.Take<CVideoStartMessage>().at(0);
    }
    CVideoDecompressorFrameQueueController& frames = *bob.manager.GetVideoDecompressorFrameQueueController();
    const CLogCapture log;
    const auto workersMade = [&] { return log.Count(L"CVideoDecompressorFrameQueueThread created"); };
    const std::size_t threadsBefore = CountOwnThreads();
    constexpr std::uint32_t kSenders = 20;
    for (std::uint32_t sender = 100; sender < 100 + kSenders; ++sender)
    {
        start.senderId = sender;
        bob.receiver.HandleVideoStartMessage(start);
    }
    EXPECT_EQ(frames.GetModel().GetStreams().size(), kSenders);
    EXPECT_EQ(workersMade(), 0) << "before any frame";

    // One byte is no picture, but it is enough to call for a worker, which is made only once a
    // stream has a frame.
    for (std::uint32_t sender = 100; sender < 100 + kSenders; ++sender)
        frames.QueueFrame(sender, Frame{1}, false);
    EXPECT_TRUE(WaitUntil([&] { return workersMade() == static_cast<int>(kSenders); })) << workersMade();
    EXPECT_GE(CountOwnThreads(), threadsBefore + kSenders);

    for (std::uint32_t sender = 100; sender < 100 + kSenders; ++sender)
        bob.receiver.RemoveStream(sender);
    // The streams leave the list at once, but their threads may still be winding up, hence the
    // wait below. Its bound, fewer than 10 above the start, leaves slack for unrelated threads.
    EXPECT_TRUE(frames.GetModel().GetStreams().empty());
    EXPECT_TRUE(WaitUntil([&] { return CountOwnThreads() < threadsBefore + kSenders / 2; }));
}

TEST(VideoSharing, ADamagedStreamFreezesAloneWhileTheOthersGoOn)
{
    CWebcamClient ann(kAnn), cy(kCy);
    ann.Share();
    cy.Share();

    // Called on each stream's worker after the decoder, once for every frame that it has taken.
    std::map<std::uint32_t, std::atomic<int>> handled;
    // Both entries are made before any worker runs. After that the workers only look them up and
    // raise atomics, and the map itself never changes under them.
    handled.try_emplace(kAnn);
    handled.try_emplace(kCy);
    IVideoDecompressorFrameQueueObserver counter([&](std::uint32_t id) { ++handled.at(id); });
    // Declared after the counter and the map, this client is destroyed first, so its workers
    // cannot call into either once they are gone.
    CMediaClient bob(kBob);
    CVideoDecompressorController& receiver = *bob.manager.GetVideoDecompressorController();
    counter.Subscribe(bob.manager.GetVideoDecompressorFrameQueueController());
    std::map<std::uint32_t, int> queued;
    const auto send = [&](std::uint32_t id, const Frame& frame) {
        bob.manager.GetVideoDecompressorFrameQueueController()->QueueFrame(id, frame, false);
        ++queued[id];
    };
    // The picture counts only once every queued frame has been handled. Otherwise the check that
    // Ann's picture still shows 100 would pass at once, before the damaged frame had reached the
    // decoder.
    const auto sees = [&](std::uint32_t id, int red) {
        return WaitUntil(
            [&] { return handled.at(id) == queued[id] && Shows(*receiver.GetModel().GetStreamBitmap(id), red); });
    };
    for (const std::uint32_t id : {kAnn, kCy})
        receiver.SetupStream(id, PictureFormat(), VideoCodecType::Library, ann.library);

    for (std::size_t i = 0; i < std::size(kMishaps); ++i)
    {
        SCOPED_TRACE(i);
        ann.sender.SetForceKeyFrame(true);
        send(kAnn, ann.Film(100));
        ASSERT_TRUE(sees(kAnn, 100));

        Frame damaged = ann.Film(140);
        kMishaps[i](damaged);
        send(kAnn, damaged);
        send(kAnn, ann.Film(180));
        // Rounds alternate between 200 and 60, so a frozen picture of Cy's would still show the
        // round before and fail. No key frame is forced for Cy in any round.
        const int red = i % 2 ? 60 : 200;
        send(kCy, cy.Film(red));
        EXPECT_TRUE(sees(kCy, red));
        EXPECT_TRUE(sees(kAnn, 100));

        ann.sender.SetForceKeyFrame(true);
        send(kAnn, ann.Film(220));
        EXPECT_TRUE(sees(kAnn, 220));
    }
}

TEST(VideoSharing, AStreamComesAliveWhenTheLibraryArrives)
{
    CWebcamClient ann(kAnn);
    ann.Share();
    const Frame keyFrame = ann.Film(100);
    // Declared before the viewer, the folder outlives it: a library that is still loaded cannot be
    // deleted.
    const CScratchFolder folder;
    CVideoDecompressor viewer;
    viewer.AddStream(kAnn, PictureFormat(), VideoCodecType::Library, folder / L"libffmpeg.dll");
    // This attempt finds no library. It must leave the stream able to look again, since the same
    // frame is decoded after the file has been written.
    viewer.DecodeFrame(kAnn, keyFrame);
    folder.Write(L"libffmpeg.dll", ReadWholeFile(ShippedLibrary()));
    viewer.DecodeFrame(kAnn, keyFrame);
    EXPECT_TRUE(Shows(*viewer.GetStreamBitmap(kAnn), 100));
}

TEST(VideoSharing, AMissingOrTamperedLibraryGivesTheSlotBack)
{
    const CScratchFolder folder;
    std::string tampered = ReadWholeFile(ShippedLibrary());
    // One bit changes in the middle of the file while its size stays the same, so only a check of
    // the contents can tell it from the shipped one.
    tampered.at(tampered.size() / 2) ^= 1;
    for (const std::wstring& library : {folder / L"missing.dll", folder.Write(L"tampered.dll", tampered)})
    {
        CWebcamClient ann(kAnn);
        ann.library = library;
        ann.Share();
        // The slot has been granted by the time the library fails to load, so it must be handed
        // back, or it would stay taken by a client that sends nothing.
        EXPECT_EQ(ann.requests, (std::vector{Request::RequestSlot, Request::ReleaseSlot}));
        EXPECT_FALSE(ann.capturing);
        EXPECT_TRUE(ann.Film(100).empty());
        EXPECT_TRUE(ann.server.Take<CVideoStartMessage>().empty());
    }
}

TEST(VideoSharing, RightsGateTheRequest)
{
    CWebcamClient bob(kBob);
    CHintRecorder alerts(bob.manager.GetSimpleMessageController()->GetModel());
    bob.AllowWebcams(false);
    bob.sender.HandleShareVideo();
    // While the meeting forbids webcams, the request ends without a word to the user; a missing
    // right, further down, is explained with one message.
    EXPECT_TRUE(alerts.Take().empty());

    bob.AllowWebcams(true);
    bob.manager.GetMasterServerConnectionController()->SetPortalMode(true);
    bob.manager.GetMasterServerConnectionController()->SetPermissions(kRightShareDesktop);
    bob.sender.HandleShareVideo();
    EXPECT_EQ(alerts.Take().size(), 1u);
    EXPECT_TRUE(bob.requests.empty());

    bob.manager.GetMasterServerConnectionController()->SetPermissions(kRightShareWebcam);
    bob.sender.HandleShareVideo();
    bob.sender.HandleShareVideo();
    // Webcams are forbidden between the request and its grant. The two presses, the ban and the
    // late grant together may lead to just one request and one release, so that no slot stays
    // taken.
    bob.AllowWebcams(false);
    bob.sender.HandleVideoSharingResponse(VideoSharingResult::Granted);
    EXPECT_EQ(bob.requests, (std::vector{Request::RequestSlot, Request::ReleaseSlot}));
}

TEST(VideoSharing, ARefusalIsShownAndALateGrantIgnored)
{
    CWebcamClient bob(kBob);
    bob.sender.HandleShareVideo();
    bob.sender.HandleVideoSharingResponse(VideoSharingResult::Refused);
    EXPECT_EQ(bob.manager.GetSimpleMessageController()->GetModel().GetMessage().caption, L"Unable To Share Webcam");

    bob.sender.HandleShareVideo();
    // The timer is fired by hand, so the time limit runs out without any waiting.
    bob.sender.OnTimer(CVideoCompressorController::kRequestTimer);
    bob.sender.HandleVideoSharingResponse(VideoSharingResult::Granted);
    EXPECT_EQ(bob.sending.GetSharingRequestState(), VideoSharingRequestState::TimedOut);
    EXPECT_FALSE(bob.capturing);
}

TEST(VideoSharing, WhatEndsIt)
{
    const struct
    {
        const char* name;
        std::function<void(CWebcamClient&)> event;
        bool stops;
        // The default is the request made by Share, as a plain stop sends none. Choosing another
        // webcam makes it 2, and since nobody grants the second here, capturing stays off.
        std::size_t requests = 1;
    } cases[] = {
        {"button", [](auto& c) { c.sender.HandleShareVideo(); }, true},
        {"forbidden", [](auto& c) { c.AllowWebcams(false); }, true},
        {"quit", [](auto& c) { c.manager.GetExitController()->SetExitState(ExitCode::Quit); }, true},
        {"asked to quit", [](auto& c) { c.manager.GetExitController()->SetExitState(ExitCode::WindowClosed); }, false},
        {"same webcam", [](auto& c) { c.manager.GetVideoInfoController()->SetDeviceSelection(L"F"); }, false},
        {"other webcam", [](auto& c) { c.manager.GetVideoInfoController()->SetDeviceSelection(L"b"); }, true, 2},
        {"unplugged",
         [](auto& c) {
             c.manager.GetVideoInfoController()->SetDeviceList({{L"b", L"Back"}});
         },
         true},
        {"swapped for another of the same name",
         [](auto& c) {
             // The name is the same but the id is not, so this counts as the webcam's removal:
             // devices are told apart by id.
             c.manager.GetVideoInfoController()->SetDeviceList({{L"f2", L"Front"}, {L"b", L"Back"}});
         },
         true},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        CWebcamClient bob(kBob);
        // Sharing uses "f" from this list. Selecting "F" leaves it running, so ids are compared
        // without regard to case.
        bob.manager.GetVideoInfoController()->SetDeviceList({{L"f", L"Front"}, {L"b", L"Back"}});
        bob.Share();
        test.event(bob);
        EXPECT_EQ(bob.capturing, !test.stops);
        EXPECT_EQ(bob.server.Take<CVideoStopMessage>().size(), test.stops ? 1u : 0u);
        EXPECT_EQ(bob.requests.size(), test.requests);
    }
}

TEST(VideoSharing, ARecoveryAnnouncesTheStreamAgain)
{
    CWebcamClient ann(kAnn);
    ann.Share();
    // The first key frame is spent before the link breaks, so the one expected at the end must
    // come from the recovery.
    ann.Film(100);
    for (const auto state : {ConferenceServerState::Recovering, ConferenceServerState::Connected})
        ann.manager.GetConferenceServerConnectionController()->SetConnectionState(state);
    ann.Film(100);
    // One start comes from Share and one from the recovery. A viewer who takes the second opens a
    // new decoder, which can begin only with a key frame.
    EXPECT_EQ(ann.server.Take<CVideoStartMessage>().size(), 2u);
    EXPECT_TRUE(ann.sending.IsKeyFrame());
}

TEST(VideoSharing, TheServerSaysWhetherThereIsVideoAndHowMuch)
{
    CTestClient client;
    client.server.Answer<CVideoEnabledOnServerMessage>([](auto& message) { message.enabled = true; });
    client.JoinMeeting(kBob, kAnn);
    const auto& tab = client.manager.GetCorvaneTabController()->GetModel();
    EXPECT_TRUE(tab.IsElementShown(TabElement::VideoButton));
    client.manager.GetVideoDecompressorController()->SetVideoEnabledOnServer(false);
    EXPECT_FALSE(tab.IsElementShown(TabElement::VideoButton));

    CVideoCompressorController& sender = *client.manager.GetVideoCompressorController();
    CHintRecorder hints(sender.GetModel());
    // Against 9, only a count of 8 leaves a slot free. At 10 an unsigned 9 - 10 would wrap to a
    // huge number and look like plenty of room.
    for (const std::uint32_t count : {8, 9, 10})
        sender.HandleVideoStreamCounterMessage({9, count});
    EXPECT_EQ(hints.Take(), std::vector{VideoCompressorHint::StreamSlotFree});

    // Only the first message is taken. The zero in the second and the height of 0xFFFFFFFF in the
    // third must void them whole: both carry 640, so taking even the width would show.
    sender.HandleVideoConfigurationMessage({15, 320, 240});
    sender.HandleVideoConfigurationMessage({0, 640, 480});
    sender.HandleVideoConfigurationMessage({15, 640, 0xFFFFFFFF});
    EXPECT_EQ(sender.GetModel().GetWidth(), 320);
}

TEST(VideoStreams, ImpossibleFormatsAreRefused)
{
    CVideoDecompressor viewer;
    // No width, a negative height, a very long side, and 8 bits a pixel. Other tests add valid
    // formats with this same codec, so the format alone accounts for the refusal.
    for (const auto& format :
         {PictureFormat(0, 8), PictureFormat(8, -8), PictureFormat(30000, 8), PictureFormat(8, 8, 8)})
        EXPECT_FALSE(viewer.AddStream(kAnn, format, VideoCodecType::QuarterSize, {}));
    EXPECT_TRUE(viewer.GetStreamIds().empty());
}

// A server that announces such streams by the thousand has a few lines a second written, and the rest counted.
TEST(VideoStreams, ABurstOfImpossibleStreamsWritesAFewLinesAndCountsTheRest)
{
    // This clock stands still until it is moved, so all 1000 refusals fall within one period of
    // the throttle.
    CManualClock clock;
    CVideoDecompressor viewer(clock);
    CLogCapture log;
    for (std::uint32_t id = 1; id <= 1000; ++id)
        EXPECT_FALSE(viewer.AddStream(id, PictureFormat(8, 8, 8), VideoCodecType::QuarterSize, {}));
    EXPECT_LE(log.Count(L"Ignoring video stream"), static_cast<int>(CVideoDecompressor::kMostIgnoredLinesPerSecond));
    clock.Advance(CLogThrottle::kPeriodMs);
    EXPECT_FALSE(viewer.AddStream(kAnn, PictureFormat(8, 8, 8), VideoCodecType::QuarterSize, {}));
    EXPECT_EQ(log.Count(L"lines like the next were left out of the log"), 1);
}

TEST(VideoStreams, ABitmapOutlivesItsStream)
{
    using enum VideoDecompressorHint;
    CVideoDecompressor viewer;
    CHintRecorder hints(viewer);
    viewer.AddStream(kAnn, PictureFormat(), VideoCodecType::QuarterSize, {});
    // Holding the pointer keeps this bitmap alive. The replaced stream gets a new bitmap, so
    // whoever still draws from the old one goes on seeing 174 columns, not 8.
    const auto held = viewer.GetStreamBitmap(kAnn);
    viewer.AddStream(kBob, PictureFormat(), VideoCodecType::QuarterSize, {});
    viewer.AddStream(kAnn, PictureFormat(8, 8), VideoCodecType::QuarterSize, {});
    viewer.RemoveStream(kAllVideoStreams);
    EXPECT_EQ(hints.Take(), (std::vector{StreamAdded, StreamAdded, StreamReplaced, StreamRemoved, StreamRemoved}));
    EXPECT_EQ(held->GetWidth(), kWidth);
}

TEST(VideoStreams, AQuarterSizeFrameIsShownOnlyWhenWhole)
{
    CWebcamClient ann(kAnn);
    ann.sender.StartEncoder(ann.picture, VideoCodecType::QuarterSize, {});
    const Frame frame = ann.Film(100);
    // A quarter of each side, rounded down, gives 43 by 36 pixels of 3 bytes, 4644 in all, and 4
    // bytes more make 4648. The rows are not padded: 43 * 3 = 129 would otherwise become 132.
    EXPECT_EQ(frame.size(), 4u + 43 * 36 * 3);

    CVideoDecompressor viewer;
    viewer.AddStream(kAnn, PictureFormat(), VideoCodecType::QuarterSize, {});
    viewer.DecodeFrame(kAnn, std::span(frame).first(frame.size() - 1));
    EXPECT_FALSE(Shows(*viewer.GetStreamBitmap(kAnn), 100));
    viewer.DecodeFrame(kAnn, frame);
    EXPECT_TRUE(Shows(*viewer.GetStreamBitmap(kAnn), 100));
}

TEST(VideoStreams, AJpegFrameBringsItsOwnSize)
{
    const auto image = std::make_shared<QDBitmap>(30, 32, PixelFormat24bppRGB);
    // y counts from the top here, unlike in COSBitmap, so rows 0 to 15 are the upper half, in red
    // 0x64 = 100, and the rest is blue 0xC8 = 200.
    for (int i = 0; i < 30 * 32; ++i)
        image->SetPixel(i % 30, i / 30, i / 30 < 16 ? 0xFF640000 : 0xFF0000C8);
    const CScratchFolder folder;
    ASSERT_EQ(SaveImageToFile(image, folder / L"frame.jpg"), S_OK);
    const std::string file = "...." + ReadWholeFile(folder / L"frame.jpg");

    CVideoDecompressor viewer;
    viewer.AddStream(kAnn, PictureFormat(), VideoCodecType::Jpeg, {});
    CHintRecorder hints(viewer);
    viewer.DecodeFrame(kAnn, Frame(file.begin(), file.end()));
    viewer.DecodeFrame(kAnn, Frame(20, 0xFF));
    // The hint for a decoded frame comes by way of the message queue, so it has to be pumped
    // before the hints are compared.
    PumpMessages();
    EXPECT_EQ(hints.Take(), (std::vector{VideoDecompressorHint::StreamReplaced, VideoDecompressorHint::FrameDecoded}));
    EXPECT_EQ(viewer.GetStreamBitmap(kAnn)->GetWidth(), 30);
    EXPECT_TRUE(Shows(*viewer.GetStreamBitmap(kAnn), 100));
}

// A server may announce webcams by the thousand, each of its own sender and at the largest size: a few are kept, within
// the bytes that their pictures may take, and a JPEG stream's frames grow its picture only within them too.
TEST(VideoStreams, StreamsAnnouncedByTheThousandOrAtTheLargestSizeKeepWithinTheirBound)
{
    using Viewer = CVideoDecompressor;
    CManualClock clock;
    Viewer viewer(clock);
    const CLogCapture log;
    for (std::uint32_t id = 1; id <= 1000; ++id)
        viewer.AddStream(id, PictureFormat(), VideoCodecType::QuarterSize, {});
    EXPECT_EQ(viewer.GetStreamIds().size(), Viewer::kMostStreams);
    EXPECT_LE(log.Count(L"Ignoring video stream"), static_cast<int>(Viewer::kMostIgnoredLinesPerSecond));
    // A sender whose stream is kept may replace it, and once one ends another comes.
    EXPECT_TRUE(viewer.AddStream(1, PictureFormat(8, 8), VideoCodecType::QuarterSize, {}));
    viewer.RemoveStream(2);
    EXPECT_TRUE(viewer.AddStream(5000, PictureFormat(), VideoCodecType::QuarterSize, {}));
    EXPECT_FALSE(viewer.AddStream(5001, PictureFormat(), VideoCodecType::QuarterSize, {}));

    viewer.RemoveStream(kAllVideoStreams);
    const std::size_t largest =
        CDecodedVideoStream::GetBudgetBytes({kMaxVideoSide, kMaxVideoSide}, VideoCodecType::Library);
    for (std::uint32_t id = 1; id <= Viewer::kMostStreams; ++id)
        viewer.AddStream(id, PictureFormat(kMaxVideoSide, kMaxVideoSide), VideoCodecType::Library, {});
    EXPECT_EQ(viewer.GetStreamIds().size(), Viewer::kMostPictureBytes / largest);
    // What ended gives its room back.
    viewer.RemoveStream(kAllVideoStreams);
    constexpr std::uint32_t kFirstLarge = 10;
    for (std::uint32_t id = kFirstLarge; id < kFirstLarge + 4; ++id)
        EXPECT_TRUE(viewer.AddStream(id, PictureFormat(1280, 720), VideoCodecType::Library, {}));

    const auto image = std::make_shared<QDBitmap>(kMaxVideoSide, kMaxVideoSide, PixelFormat24bppRGB);
    const CScratchFolder folder;
    ASSERT_EQ(SaveImageToFile(image, folder / L"frame.jpg"), S_OK);
    const std::string file = "...." + ReadWholeFile(folder / L"frame.jpg");
    ASSERT_TRUE(viewer.AddStream(kAnn, PictureFormat(), VideoCodecType::Jpeg, {}));
    // The four large streams leave room for a small JPEG stream, but not for one grown to this
    // size. The frame is dropped, and the stream keeps its old picture.
    viewer.DecodeFrame(kAnn, Frame(file.begin(), file.end()));
    EXPECT_EQ(viewer.GetStreamBitmap(kAnn)->GetWidth(), kWidth);
    EXPECT_EQ(log.Count(L"Dropping the frames of video stream"), 1);
    // Ending one large stream frees the room. The same frame is then accepted, so the log stays at
    // one line.
    viewer.RemoveStream(kFirstLarge);
    viewer.DecodeFrame(kAnn, Frame(file.begin(), file.end()));
    EXPECT_EQ(viewer.GetStreamBitmap(kAnn)->GetWidth(), kMaxVideoSide);
    EXPECT_EQ(log.Count(L"Dropping the frames of video stream"), 1);
}

TEST(VideoFrameQueue, KeepsTheNewestTenFramesOrTheKeyFrame)
{
    CVideoDecompressorFrameQueueController queue;
    queue.QueueFrame(kAnn, Frame{99}, false);
    queue.AddStream(kAnn);
    EXPECT_FALSE(queue.PopFrame(kAnn));
    // Eleven frames go into ten places: frame 0 is pushed out, and frame 1 comes first.
    for (std::uint8_t i = 0; i <= 10; ++i)
        queue.QueueFrame(kAnn, Frame{i}, false);
    EXPECT_EQ(queue.PopFrame(kAnn), Frame{1});

    const CLogCapture log;
    // true marks a key frame, which clears away the waiting frames 2 to 10, since nothing before
    // it is needed any more.
    queue.QueueFrame(kAnn, Frame{42}, true);
    queue.QueueFrame(kAnn, {}, true);
    // The size is 4 * 1024 * 1024 + 1. Neither this frame nor the empty one may clear the queue,
    // although both are marked as key frames, so 42 stays.
    queue.QueueFrame(kAnn, Frame(4194305), true);
    EXPECT_EQ(log.Count(L"Invalid image data"), 2);
    EXPECT_EQ(queue.PopFrame(kAnn), Frame{42});
    EXPECT_FALSE(queue.PopFrame(kAnn));
}

TEST(VideoFrameQueue, AStuckStreamHoldsUpNoOther)
{
    CVideoDecompressorFrameQueue queue;
    const CHandle released(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::atomic<int> served = 0;
    IVideoDecompressorFrameQueueObserver decoder([&](std::uint32_t id) {
        if (id == kAnn)
            WaitForSingleObject(released, INFINITE);
        served += queue.PopFrame(id).has_value();
    });
    decoder.Subscribe(queue);
    for (const std::uint32_t id : {kAnn, kBob})
    {
        queue.AddStream(id);
        queue.PushFrame(id, {1}, false);
    }
    // Ann's worker is still held at the event, so the one frame served must be Bob's.
    EXPECT_TRUE(WaitUntil([&] { return served == 1; }));
    // Unless the event is set first, Ann's worker never ends. The workers are stopped explicitly
    // because the queue, declared first, is destroyed last, when the observer, counter and event
    // are already gone.
    SetEvent(released);
    queue.StopWorkers();
}

TEST(VideoFrameQueue, LeavingUnderNineBusyStreamsJoinsEveryWorkerFirst)
{
    constexpr std::uint32_t kFirstStream = 10;
    constexpr std::uint32_t kStreamCount = 9;
    constexpr int kFramesToSee = 3; // on every stream, before leaving
    constexpr auto kDeadline = std::chrono::seconds(5);
    const CLogCapture log;

    CWebcamClient ann(kAnn);
    ann.Share();
    std::vector<Frame> film;
    for (const BYTE red : {100, 140, 180, 220})
        film.push_back(ann.Film(red));

    std::map<std::uint32_t, int> decoded;
    IVideoDecompressorObserver tiles([&](VideoDecompressorHint hint, std::uint32_t id) {
        decoded[id] += hint == VideoDecompressorHint::FrameDecoded;
    });
    CMediaClient bob(kBob);
    CVideoDecompressorController& receiver = *bob.manager.GetVideoDecompressorController();
    CVideoDecompressorFrameQueueController& queue = *bob.manager.GetVideoDecompressorFrameQueueController();
    tiles.Subscribe(&receiver);
    std::vector<std::shared_ptr<COSBitmap>> pictures;
    for (std::uint32_t id = kFirstStream; id < kFirstStream + kStreamCount; ++id)
    {
        receiver.SetupStream(id, PictureFormat(), VideoCodecType::Library, ann.library);
        pictures.push_back(receiver.GetModel().GetStreamBitmap(id));
    }

    // Every sender sends as fast as it can, until every stream has shown pictures and every queue is full.
    const auto feed = [&] {
        for (std::uint32_t id = kFirstStream; id < kFirstStream + kStreamCount; ++id)
        {
            // The film runs 0, 1, 2, 3, 0, 1 and so on. Its first frame is a key frame, so a
            // stream that lost frames from a full queue soon picks up again.
            for (std::size_t i = 0; i < CVideoDecompressorFrameQueue::kCapacity; ++i)
                queue.QueueFrame(id, film[i % film.size()], false);
        }
    };
    const auto allDecode = [&] {
        return std::ranges::count_if(decoded, [](const auto& stream) { return stream.second >= kFramesToSee; }) ==
               kStreamCount;
    };
    // Ends once each of the nine streams has shown three pictures, or after 5 seconds, so that a
    // stuck worker fails the test instead of hanging it.
    for (const auto end = std::chrono::steady_clock::now() + kDeadline;
         !allDecode() && std::chrono::steady_clock::now() < end;)
    {
        feed();
        PumpMessages();
    }
    ASSERT_TRUE(allDecode());
    feed();

    const auto leaving = std::chrono::steady_clock::now();
    // The decompressor controller goes with the meeting, so receiver must not be used from here
    // on.
    bob.ChangeState(AppState::MeetingList);
    EXPECT_LT(std::chrono::steady_clock::now() - leaving, kDeadline);
    EXPECT_FALSE(bob.manager.GetVideoDecompressorController());
    EXPECT_FALSE(tiles.IsSubscribed());

    // Every worker has ended before the model went, and none decodes into a picture that is still held.
    const std::vector entries = log.Entries();
    const auto modelGone = std::ranges::find(entries, L"~CVideoDecompressor", &CLogCapture::Entry::text);
    // Without that line in the log, the count below would run over every entry and prove nothing
    // about the order.
    ASSERT_NE(modelGone, entries.end());
    EXPECT_EQ(std::count_if(entries.begin(), modelGone,
                            [](const auto& entry) { return entry.text == L"~CVideoDecompressorFrameQueueThread()"; }),
              kStreamCount);
    const auto bytes = [](const COSBitmap& picture) {
        return std::vector(picture.GetBits(), picture.GetBits() + picture.GetStride() * picture.GetHeight());
    };
    std::vector<std::vector<BYTE>> shown;
    for (const auto& picture : pictures)
        shown.push_back(bytes(*picture));
    const auto total = decoded;
    // Any hint still under way when the meeting ended would be delivered now; none may reach the
    // observer.
    PumpMessages();
    EXPECT_EQ(decoded, total);
    // A worker still decoding could change these pixels after the first copy was taken.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        EXPECT_EQ(bytes(*pictures[i]), shown[i]);
}

} // namespace
} // namespace CorvaneClient
