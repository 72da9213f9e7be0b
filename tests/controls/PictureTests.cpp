/*
 * Builds tiny GIF files in memory, checks how they are parsed, and then plays them in a real
 * control whose pixels are read back from the screen. Draw shows the first frame and starts a
 * player when there are more; the player posts a turn for each later frame, which the window's
 * thread must take from its queue. The tests therefore wait with WaitUntil, which lets those
 * messages through, where they want progress, and peek at the queue where they want none.
 */
#include "controls/PictureEx.h"
#include "controls/ControlTest.h"

namespace CorvaneClient
{
namespace
{
using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

constexpr COLORREF kBackground = RGB(0, 0, 255), kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0);
constexpr uint8_t kRedIndex = 1, kGreenIndex = 2;
constexpr uint16_t kTenMinutes = 60000;

// One frame: a single pixel at x, with its colour as an index into the table. The delay counts
// hundredths of a second, so 5 means 50 ms and kTenMinutes, 60000, means 600 s. Disposal 1 leaves
// the pixel, 2 returns it to the background, and 3 brings back what was there before.
struct Dot
{
    uint8_t x;
    uint8_t colour;
    uint16_t delay;
    uint8_t disposal = 1;
};

// Four pixels by one, with a frame of one pixel for each dot.
Bytes MakeGif(std::initializer_list<Dot> dots)
{
    Bytes gif{'G', 'I', 'F', '8', '9', 'a', 4, 0, 1, 0, 0x81, 3, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    for (const Dot& dot : dots)
    {
        const Bytes control{0x21, 0xF9, 4, uint8_t(dot.disposal << 2), LOBYTE(dot.delay), HIBYTE(dot.delay), 0, 0};
        const Bytes comment{0x21, 0xFE, 1, 'x', 0};
        const Bytes image{0x2C, dot.x, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, uint8_t(0x44 | dot.colour << 3), 1, 0};
        for (const Bytes& block : {control, comment, image})
            std::ranges::copy(block, std::back_inserter(gif));
    }
    gif.push_back(0x3B);
    return gif;
}

TEST(GifFile, ReadsFramesAndSlowsVeryShortDelays)
{
    const GifFile gif = ParseGif(MakeGif({{0, kRedIndex, 4}, {2, kGreenIndex, 5, 3}}));
    EXPECT_EQ(gif.background, kBackground);
    ASSERT_EQ(gif.frames.size(), 2u);
    // A delay of 4, which is 40 ms, is raised to 100 ms, while 5 is kept as 50 ms.
    EXPECT_EQ(gif.frames[0].delay, 100ms);
    EXPECT_EQ(gif.frames[1].delay, 50ms);
    EXPECT_EQ(gif.frames[1].rect, CRect(2, 0, 3, 1));
    EXPECT_EQ(gif.frames[1].disposal, GifDisposal::RestorePrevious);
}

TEST(GifFile, IgnoresWhatLiesBeyondTheDataOrTheColourTable)
{
    Bytes gif = MakeGif({{0, kRedIndex, 10}});
    // The length that lacks just the final byte is left out, because the frame's own data is
    // complete by then.
    for (size_t length = 0; length < gif.size() - 1; ++length)
        EXPECT_TRUE(ParseGif(std::span(gif).first(length)).frames.empty()) << length;

    // This moves the background's index past the end of the colour table, and the parser must
    // report no background instead of reading on.
    gif[11] = 4;
    EXPECT_FALSE(ParseGif(gif).background);
}

class PictureEx : public testing::Test
{
protected:
    PictureEx() { picture.Create(WS_VISIBLE, {10, 10, 50, 50}, host); }

    std::vector<COLORREF> Pixels() const
    {
        return {PixelAt(picture, 0, 0), PixelAt(picture, 1, 0), PixelAt(picture, 2, 0), PixelAt(picture, 3, 0)};
    }

    CHostDialog host;
    CPictureEx picture;
};

TEST_F(PictureEx, PlaysWithEachDisposalAndStopsInTheMiddleOfALongFrame)
{
    // Pixel 0 turns red and stays, turns green and is restored to red; pixel 1 turns red and is
    // cleared; pixel 2 turns green and is held for ten minutes. Red, background, green, background
    // remain.
    ASSERT_TRUE(picture.LoadFromMemory(
        MakeGif({{0, kRedIndex, 5}, {0, kGreenIndex, 5, 3}, {1, kRedIndex, 5, 2}, {2, kGreenIndex, kTenMinutes}})));
    EXPECT_FALSE(picture.Draw());
    EXPECT_FALSE(picture.Draw());
    EXPECT_TRUE(WaitUntil([&] { return PixelAt(picture, 2, 0) == kGreen; }));
    EXPECT_THAT(Pixels(), testing::ElementsAre(kRed, kBackground, kGreen, kBackground));

    // The player is now waiting out the ten minutes, and destroying the window has to end that
    // wait.
    picture.DestroyWindow();
    EXPECT_FALSE(picture.IsPlaying());
}

// The player's thread only posts each frame's turn: nothing changes on the screen until the window's thread takes it.
TEST_F(PictureEx, DrawsEachFrameOnTheWindowsThread)
{
    ASSERT_TRUE(picture.LoadFromMemory(MakeGif({{0, kRedIndex, 5}, {2, kGreenIndex, kTenMinutes}})));
    picture.Draw();
    EXPECT_EQ(PixelAt(picture, 0, 0), kRed);

    MSG turn{};
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // WaitUntil would hand the turn to the window and draw it. Peeking with PM_NOREMOVE proves
    // that the turn has arrived and leaves it queued for the wait further down. If none comes,
    // turn stays zeroed and the assertion after the loop fails.
    while (!PeekMessageW(&turn, picture, WM_USER, WM_APP - 1, PM_NOREMOVE) &&
           std::chrono::steady_clock::now() < deadline)
        Sleep(1);
    ASSERT_EQ(turn.hwnd, picture.Handle());
    EXPECT_THAT(Pixels(), testing::ElementsAre(kRed, kBackground, kBackground, kBackground));

    EXPECT_TRUE(WaitUntil([&] { return PixelAt(picture, 2, 0) == kGreen; }));
    picture.Stop();
    EXPECT_FALSE(picture.IsPlaying());
}

TEST_F(PictureEx, ShowsASingleFrameWithoutAThread)
{
    ASSERT_TRUE(picture.LoadFromMemory(MakeGif({{1, kRedIndex, 5}})));
    EXPECT_TRUE(picture.Draw());
    EXPECT_FALSE(picture.IsPlaying());
    // The control was made 40 by 40 and has taken the size of the picture.
    EXPECT_EQ(picture.GetClientRect().Size(), CSize(4, 1));
    EXPECT_THAT(Pixels(), testing::ElementsAre(kBackground, kRed, kBackground, kBackground));
}

TEST_F(PictureEx, ReadsOtherFormatsAndRefusesWhatIsNoPicture)
{
    Bytes bmp{'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24};
    bmp.resize(58);
    bmp[56] = 255;
    ASSERT_TRUE(picture.LoadFromMemory(bmp));
    EXPECT_TRUE(picture.Draw());
    EXPECT_EQ(PixelAt(picture, 0, 0), kRed);

    EXPECT_FALSE(picture.LoadFromMemory(MakeGif({})));
    EXPECT_FALSE(picture.LoadFromMemory(Bytes(64, 'x')));
    EXPECT_FALSE(picture.Load(1));
    // A failed load does not keep the bitmap shown before. Draw thus returns false for nothing to
    // draw as well as for an animation that goes on.
    EXPECT_FALSE(picture.Draw());
}
} // namespace
} // namespace CorvaneClient
