/*
 * Follows a shared picture from the presenter's bitmap to the viewer's. A test paints pixels,
 * reports the changed region, takes the compressed blocks that result and hands them to a viewer's
 * decompressor itself. Between those steps it can drop, damage or redirect blocks, which a real
 * connection would not do on demand. Frames are either complete or hold changes to the picture
 * before, so the order of painting and delivering decides what a viewer can decode.
 */
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/sharing/ImageDecompressorController.h"
#include "controllers/sharing/SharingSettingsController.h"
#include "sharing_controllers/SharingMeeting.h"
#include "support/LogCapture.h"
#include "support/OwnThreadCount.h"

namespace CorvaneClient
{
namespace
{

using Blocks = std::vector<CSharingDataMessage>;

// Sharing starts in the constructor, so each test begins with display 0 shared and no frame sent
// yet.
class SharedPicture : public SharingMeeting
{
protected:
    static constexpr std::uint32_t kRed = 0xFF0000;
    static constexpr std::uint32_t kBlue = 0x0000FF;

    SharedPicture() { StartSharing(); }

    static std::shared_ptr<COSBitmap> BitmapOf(const CTestClient& client)
    {
        return client.manager.GetDesktopBitmapController()->GetModel().GetBitmap(0);
    }

    // Takes y from the top, while the bitmap counts rows from the bottom: at a height of 96, y 0
    // is row 95. It assumes 32 bits per pixel, and the reference is good for as long as the bitmap
    // keeps its memory.
    static std::uint32_t& Pixel(COSBitmap& bitmap, int x, int y)
    {
        return *reinterpret_cast<std::uint32_t*>(bitmap.GetPixelAddress(x, bitmap.GetHeight() - 1 - y));
    }

    static std::uint32_t ColorAt(const CTestClient& client, int x, int y)
    {
        // The fourth byte of a pixel is no part of the colour and may differ after decoding, so it
        // is masked off.
        return Pixel(*BitmapOf(client), x, y) & 0xFFFFFF;
    }

    // Fills the rectangle row by row without clipping, so it has to lie inside the bitmap.
    // Reporting the region makes the presenter compress it. The blocks are returned undelivered,
    // which lets the test decide who gets them.
    Blocks Paint(const CRect& rect, std::uint32_t color)
    {
        const auto bitmap = BitmapOf(presenter);
        for (int y = rect.top; y < rect.bottom; ++y)
            std::fill_n(&Pixel(*bitmap, rect.left, y), rect.Width(), color);
        presenter.manager.GetDesktopBitmapController()->HandleBitmapChanged(CRegion(rect), 0);
        return TakeBlocks();
    }

    static void Deliver(const Blocks& blocks, CTestClient& client)
    {
        for (const CSharingDataMessage& block : blocks)
        {
            // Recipient 0 stands for everybody, and any other number for one user. Filtering here
            // does the server's part of the routing.
            if (block.recipientId == 0 || block.recipientId == client.manager.GetMyUserId())
                client.manager.GetImageDecompressorController()->HandleSharingData(block);
        }
    }
};

TEST_F(SharedPicture, ReachesTheViewersBitmapAndGoesWhenSharingStops)
{
    Deliver(Paint(kPicture.rect, kRed), viewer);
    EXPECT_TRUE(Guest().GetModel().HasDisplayData(kAllDisplays));
    Deliver(Paint({16, 16, 32, 32}, kBlue), viewer);
    EXPECT_EQ(ColorAt(viewer, 20, 20), kBlue);
    // This pixel lies outside the blue square. It stays red because the second frame changes the
    // first and doesn't replace it.
    EXPECT_EQ(ColorAt(viewer, 20, 80), kRed);
    EXPECT_TRUE(viewer.manager.GetDesktopBitmapController()->GetModel().GetChangedRegion(0).ContainsPoint(20, 20));

    // Holding the bitmap keeps the object alive after the stop. Its width of 0 shows that it is
    // emptied in place, so other holders see that too.
    const auto held = BitmapOf(viewer);
    Guest().HandleHostInfo(0);
    EXPECT_EQ(held->GetWidth(), 0);
    const CLogCapture log;
    // The presenter knows nothing of the viewer's stop and goes on sending. Such blocks must be
    // logged and dropped.
    Deliver(Paint(kPicture.rect, kBlue), viewer);
    EXPECT_TRUE(log.Contains(L"don't have a bitmap"));
}

TEST_F(SharedPicture, NewcomerWaitsForAKeyFrameOfItsOwnAndThenFollowsLikeTheRest)
{
    Deliver(Paint(kPicture.rect, kRed), viewer);
    CTestClient newcomer;
    newcomer.JoinMeeting(kOther, kOther);
    newcomer.manager.GetHostInfoClientController()->HandleHostInfo(kPresenter, kPicture);
    const auto deliverToAll = [&](const Blocks& blocks) {
        Deliver(blocks, viewer);
        Deliver(blocks, newcomer);
    };
    // This frame holds changes only. The viewer can apply it, but the newcomer has no picture to
    // apply it to and must show nothing.
    deliverToAll(Paint({0, 0, 16, 16}, kBlue));
    EXPECT_FALSE(newcomer.manager.GetHostInfo()->HasDisplayData(0));

    // Announcing the newcomer makes the presenter send a complete frame addressed to it alone.
    Announce(presenter, kOther);
    const Blocks welcome = TakeBlocks();
    ASSERT_FALSE(welcome.empty());
    EXPECT_EQ(welcome.back().recipientId, kOther);
    deliverToAll(welcome);
    // One frame now serves both viewers, so the welcome frame must have left the newcomer's
    // decoder in step with the older one.
    deliverToAll(Paint({64, 64, 80, 80}, kBlue));
    for (const CTestClient* client : {&viewer, &newcomer})
    {
        // The three pixels have different histories: the first was painted before the newcomer had
        // a picture, the second not since the start, and the third in the frame that both
        // received.
        EXPECT_EQ(ColorAt(*client, 5, 5), kBlue);
        EXPECT_EQ(ColorAt(*client, 40, 40), kRed);
        EXPECT_EQ(ColorAt(*client, 70, 70), kBlue);
    }
}

TEST_F(SharedPicture, DamagedFrameIsDroppedAndTheNextStartsCleanly)
{
    const Blocks whole = Paint(kPicture.rect, kRed);
    // The damages below reach as far as the third block.
    ASSERT_GE(whole.size(), 3u);
    // Each entry spoils a fresh copy of the same frame. The repeated block replaces its neighbour,
    // so the number of blocks stays right and the contents have to give it away.
    const std::pair<const char*, void (*)(Blocks&)> damages[] = {
        {"first block lost", [](Blocks& blocks) { blocks.erase(blocks.begin()); }},
        {"middle block lost", [](Blocks& blocks) { blocks.erase(blocks.begin() + 1); }},
        {"last block lost", [](Blocks& blocks) { blocks.pop_back(); }},
        {"block repeated", [](Blocks& blocks) { blocks[2] = blocks[1]; }},
        {"block empty", [](Blocks& blocks) { blocks[1].data.clear(); }},
        {"more than announced", [](Blocks& blocks) { --blocks[0].imageSize; }},
        {"less than announced", [](Blocks& blocks) { blocks[0].imageSize = CSharingDataMessage::kMaxImageSize; }},
    };
    CHintRecorder decoded(viewer.manager.GetImageDecompressorController()->GetModel());
    for (const auto& [name, damage] : damages)
    {
        Blocks blocks = whole;
        damage(blocks);
        Deliver(blocks, viewer);
        EXPECT_TRUE(decoded.Take().empty()) << name;
        // The intact frame follows each damaged one at once. A single decoded frame shows that
        // nothing left over from the damage spoils it or is finished by it.
        Deliver(whole, viewer);
        EXPECT_EQ(decoded.Take().size(), 1u) << name;
    }
}

TEST_F(SharedPicture, ResumingAtAnotherSizeScalesTheOldPictureButImpossibleDisplaysAreIgnored)
{
    Deliver(Paint(kPicture.rect, kRed), viewer);
    // The size that comes with a pause isn't applied: the width is still 128 further down.
    Guest().HandleSharingPause(true, {{0, 0, 8, 8}, 32, 0});
    // In turn: too wide, too many pixels (256 million, about 1 GB at 32 bits), a negative width,
    // an unsupported depth and a negative display number. Neither a start nor a resume may act on
    // them.
    for (const DisplayShare& bad : {DisplayShare{{0, 0, 100000, 1}, 32, 0},
                                    {{0, 0, 16000, 16000}, 32, 0},
                                    {{0, 0, -1, 8}, 32, 0},
                                    {{0, 0, 8, 8}, 64, 0},
                                    {{0, 0, 8, 8}, 32, -1}})
    {
        Guest().HandleHostInfo(kPresenter, bad);
        Guest().HandleSharingPause(false, bad);
    }
    EXPECT_EQ(Guest().GetModel().GetDisplayCount(), 1);
    EXPECT_EQ(BitmapOf(viewer)->GetWidth(), 128);

    Guest().HandleSharingPause(false, {{0, 0, 256, 192}, 32, 0});
    // The size doubles from 128 by 96, so this pixel lies outside the old picture and corresponds
    // to (125, 95) in it. Without scaling it would not be red.
    EXPECT_EQ(ColorAt(viewer, 250, 190), kRed);
}

// A display's decoder, with its threads, waits for the display's first data: a burst of starts, resumes and stops at
// sizes that change each time, and that no picture follows, made one for each, and the stops waited for its threads.
// The picture that does come is decoded into the bitmap of the last size, whole.
TEST_F(SharedPicture, StartsAndResumesThatNoPictureFollowsMakeNoDecoder)
{
    const CImageDecompressorController& decoders = *viewer.manager.GetImageDecompressorController();
    // Counted after sharing has started, so threads that exist by then don't count against the
    // loop.
    const std::size_t threads = CountOwnThreads();
    for (int i = 0; i < 300; ++i)
    {
        // Widths run from 64 to 70 and heights from 48 to 52. As 7 and 5 share no factor, a pair
        // comes back after 35 rounds, and two neighbouring rounds never have the same size.
        const DisplayShare share{{0, 0, 64 + i % 7, 48 + i % 5}, 32, 0};
        switch (i % 3)
        {
        case 0:
            Guest().HandleHostInfo(kPresenter, share);
            break;
        case 1:
            Guest().HandleSharingPause(false, share);
            break;
        default:
            Guest().HandleHostInfo(0);
        }
    }
    EXPECT_EQ(CountOwnThreads(), threads);

    // Starting small and resuming at full size shows that the decoder, made later, goes by the
    // last size.
    Guest().HandleHostInfo(kPresenter, {{0, 0, 16, 16}, 32, 0});
    Guest().HandleSharingPause(false, kPicture);
    EXPECT_FALSE(decoders.GetModel().HasDecoded(0));
    Deliver(Paint(kPicture.rect, kRed), viewer);
    ASSERT_TRUE(decoders.GetModel().HasDecoded(0));
    // This compares pointers: the decoder writes into the very bitmap that the viewer shows, with
    // no copy in between.
    EXPECT_EQ(decoders.GetModel().GetBitmap(0), BitmapOf(viewer));
    EXPECT_EQ(BitmapOf(viewer)->GetWidth(), 128);
    EXPECT_EQ(ColorAt(viewer, 0, 0), kRed);
    EXPECT_EQ(ColorAt(viewer, 127, 95), kRed);
}

TEST_F(SharedPicture, ReconnectionAndColourChangeBringAKeyFrame)
{
    // The first frame after the start is complete. It is used up here so that the next one can be
    // a frame of changes.
    Paint(kPicture.rect, kRed);
    EXPECT_EQ(Paint({0, 0, 16, 16}, kBlue).at(0).imageKind, ImageKind::Changes);
    // After a reconnection the viewers may have missed frames, so even a small change is sent as a
    // complete picture.
    presenter.manager.GetConferenceServerConnectionController()->SetConnectionState(ConferenceServerState::Connected);
    EXPECT_EQ(Paint({0, 0, 16, 16}, kRed).at(0).imageKind, ImageKind::Complete);

    presenter.manager.GetSharingSettingsController()->SetFullColorEnabled(false);
    EXPECT_EQ(BitmapOf(presenter)->GetBitsPerPixel(), 8);
    EXPECT_EQ(Host().GetModel().GetSharedRect(0), kArea);
    EXPECT_FALSE(Host().GetModel().IsDisplayPaused(0));
    // Paint writes 32-bit pixels and can't be used on the bitmap now that it has 8 bits, so the
    // region is reported directly.
    presenter.manager.GetDesktopBitmapController()->HandleBitmapChanged(CRegion(0, 0, 1, 1), 0);
    EXPECT_EQ(TakeBlocks().at(0).imageKind, ImageKind::Complete);
}

} // namespace
} // namespace CorvaneClient
