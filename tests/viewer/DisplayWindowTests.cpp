#include "annotation/layers/LayeredDisplay.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/annotation/CurrentToolController.h"
#include "controllers/annotation/PointerDataController.h"
#include "controllers/board/QuelmBoardController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "controllers/sharing/DesktopBitmapController.h"
#include "controllers/sharing/HatchingController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "framework/Format.h"
#include "framework/WinApp.h"
#include "protocol/AnnotationMessages.h"
#include "resources/viewer/ViewerIds.h"
#include "sharing/viewer/LayeredDisplayWindow.h"
#include "support/GraphicsEnvironment.h"
#include "support/LogCapture.h"
#include "support/Waiting.h"
#include "support/controllers/HintRecorder.h"
#include "support/controllers/TestClient.h"
#include "viewer/InstalledIcons.h"

#include <gtest/gtest.h>

namespace CorvaneClient
{
namespace
{

constexpr std::uint32_t kPresenter = 5;
constexpr std::uint32_t kMe = 7;
constexpr CSize kDisplaySize{320, 200};
constexpr COLORREF kHatchGrey = RGB(50, 50, 50);

// A colour for each pixel that no smoothing could produce by accident.
COLORREF PictureColour(int x, int y)
{
    return RGB((x * 7) & 0xFF, (y * 13) & 0xFF, ((x ^ y) * 3) & 0xFF);
}

// The window as the pens of a board reach it.
class CPenDisplayWindow : public CLayeredDisplayWindow
{
public:
    using CLayeredDisplayWindow::CLayeredDisplayWindow;
    void PressPen(int pointer, CPoint point) { OnPointerDown({point, true, pointer}); }
    void MovePen(int pointer, CPoint point) { OnPointerMove({point, true, pointer}); }
    void LiftPen(int pointer, CPoint point) { OnPointerUp({point, true, pointer}); }
};

// The presenter's picture of display 0 as a viewer has decoded it, shown in a window of the given client size.
struct ViewerDisplay
{
    explicit ViewerDisplay(CSize clientSize)
    {
        client.MakeCurrent();
        client.JoinMeeting(kMe, kPresenter);
        client.manager.GetHostInfoClientController()->HandleHostInfo(kPresenter,
                                                                     {CRect(CPoint(), kDisplaySize), 32, 0});
        displayInfo.SetDisplayId(0);
        displayInfo.SetWindowKey(0);

        CDesktopBitmapController& bitmaps = *client.manager.GetDesktopBitmapController();
        bitmaps.CreateBitmap(kDisplaySize, 32, 0);
        COSBitmap& bitmap = *bitmaps.GetModel().GetBitmap(0);
        for (int y = 0; y < kDisplaySize.cy; ++y)
            for (int x = 0; x < kDisplaySize.cx; ++x)
            {
                // Bottom-up rows.
                BYTE* pixel = bitmap.GetPixelAddress(x, kDisplaySize.cy - 1 - y);
                const COLORREF colour = PictureColour(x, y);
                pixel[0] = GetBValue(colour);
                pixel[1] = GetGValue(colour);
                pixel[2] = GetRValue(colour);
            }

        CRect frame(CPoint(), clientSize);
        ::AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
        parent.CreateEx(0, nullptr, L"Viewer", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                        {CPoint(20, 20), frame.Size()}, nullptr);
        window = std::make_unique<CPenDisplayWindow>(displayInfo, false);
        window->CreateChild(&parent, CRect(CPoint(), clientSize));
        bitmaps.HandleBitmapChanged(CRegion(CRect(CPoint(), kDisplaySize)), 0);
        PumpMessages();
    }
    ~ViewerDisplay()
    {
        window.reset();
        parent.DestroyWindow();
    }

    // What painting copies to the screen.
    COLORREF BackBufferAt(int x, int y) const
    {
        const CAutoScreenDC screen;
        const CAutoCompatibleDC dc(screen);
        const CAutoSelectObject selection(dc, window->GetBackBuffer());
        return ::GetPixel(dc, x, y);
    }

    // Four bytes a pixel, top-down.
    std::vector<BYTE> BackBufferPixels() const
    {
        const CSize size = window->GetClientRect().Size();
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB};
        std::vector<BYTE> pixels(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy) * 4);
        const CAutoScreenDC screen;
        ::GetDIBits(screen, window->GetBackBuffer(), 0, static_cast<UINT>(size.cy), pixels.data(), &info,
                    DIB_RGB_COLORS);
        return pixels;
    }

    void GiveControlToMe()
    {
        CRemoteControlController& remote = *client.manager.GetRemoteControlController();
        remote.ProcessRemoteControlEnabledOnServerMessage(CRemoteControlEnabledOnServerMessage(false, true));
        remote.ProcessRemoteControlStartMessage();
        remote.ProcessRemoteControlPermissionChangeMessage(CRemoteControlPermissionChangeMessage(kMe));
    }

    void Click(CPoint point) const
    {
        window->Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        window->Send(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }

    CTestClient client;
    CDisplayInfo displayInfo;
    CWnd parent;
    std::unique_ptr<CPenDisplayWindow> window;
};

TEST(LayeredDisplayWindow, ShowsThePictureOneToOnePixelForPixel)
{
    ViewerDisplay viewer(kDisplaySize);
    int different = 0;
    for (int y = 0; y < kDisplaySize.cy; y += 3)
        for (int x = 0; x < kDisplaySize.cx; x += 3)
            different += viewer.BackBufferAt(x, y) != PictureColour(x, y);
    EXPECT_EQ(different, 0);
}

// The board's and the board service's versions are not compared with any least version; the log says so once for
// each window that takes part in the board.
TEST(LayeredDisplayWindow, LogsThatNoBoardVersionIsRequiredOnlyForAWindowOnTheBoard)
{
    CTestClient client;
    client.MakeCurrent();
    CDisplayInfo displayInfo;
    const CLogCapture log;
    const CLayeredDisplayWindow plain(displayInfo, false);
    EXPECT_EQ(log.Count(L"Attached to a board: its version and its service's are taken as they are, unchecked."), 0);
    const CLayeredDisplayWindow onBoard(displayInfo, true);
    EXPECT_EQ(log.Count(L"Attached to a board: its version and its service's are taken as they are, unchecked."), 1);
}

TEST(LayeredDisplayWindow, RescalesOnlyTheChangedPartAndIgnoresOtherDisplays)
{
    ViewerDisplay viewer({160, 100});
    const COLORREF before = viewer.BackBufferAt(100, 60);
    COSBitmap& bitmap = *viewer.client.manager.GetDesktopBitmapController()->GetModel().GetBitmap(0);
    bitmap.ClearRect(CRect(CPoint(), kDisplaySize)); // black, but only a corner is announced
    CDesktopBitmapController& bitmaps = *viewer.client.manager.GetDesktopBitmapController();
    bitmaps.HandleBitmapChanged(CRegion(CRect(0, 0, 40, 40)), 1);
    PumpMessages();
    EXPECT_NE(viewer.BackBufferAt(5, 5), RGB(0, 0, 0)); // display 1 is not this one

    bitmaps.HandleBitmapChanged(CRegion(CRect(0, 0, 40, 40)), 0);
    PumpMessages();
    EXPECT_EQ(viewer.BackBufferAt(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(viewer.BackBufferAt(100, 60), before); // far from the change, untouched
}

// A viewer that rescaled every decoded frame at once fell behind a presenter whose whole screen kept changing: the
// frames that arrive between two paints are rescaled together, as the window is painted.
TEST(LayeredDisplayWindow, RescalesTheFramesDecodedBetweenTwoPaintsOnceWhenItPaints)
{
    ViewerDisplay viewer({160, 100});
    const COLORREF before = viewer.BackBufferAt(5, 5);
    CDesktopBitmapController& bitmaps = *viewer.client.manager.GetDesktopBitmapController();
    COSBitmap& bitmap = *bitmaps.GetModel().GetBitmap(0);
    bitmap.ClearRect(CRect(CPoint(), kDisplaySize));
    bitmaps.HandleBitmapChanged(CRegion(CRect(0, 0, 40, 40)), 0);
    bitmaps.HandleBitmapChanged(CRegion(CRect(200, 120, 240, 160)), 0);
    EXPECT_EQ(viewer.BackBufferAt(5, 5), before);

    PumpMessages();
    EXPECT_EQ(viewer.BackBufferAt(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(viewer.BackBufferAt(110, 70), RGB(0, 0, 0));
}

// Text that the presenter types changes small rectangles, each rescaled alone as it comes: a rectangle scaled under a
// clip of its own came out unlike the same place of the whole picture rescaled, and the viewer looked patchy until the
// next whole rescale. A ratio that repeats within a few pixels (halved, three quarters) gives the same pixels; sizes
// that share no factor come as near as a picture of the harshest contrast shows, where a clip put them 250 levels off.
TEST(LayeredDisplayWindow, AChangedRectangleRescaledAloneLooksAsTheWholePictureRescaled)
{
    const struct
    {
        CSize clientSize;
        int levels; // the most that a channel may differ
    } cases[] = {{{160, 100}, 0}, {{240, 150}, 0}, {{227, 143}, 12}, {{413, 259}, 12}};
    for (const auto& [clientSize, levels] : cases)
    {
        ViewerDisplay viewer(clientSize);
        CDesktopBitmapController& bitmaps = *viewer.client.manager.GetDesktopBitmapController();
        COSBitmap& bitmap = *bitmaps.GetModel().GetBitmap(0);
        // Letters typed: dark strokes on the picture, announced a word at a time.
        CRegion typed;
        for (const CRect word : {CRect(37, 29, 61, 41), CRect(64, 29, 83, 41), CRect(151, 101, 158, 137)})
        {
            for (int y = word.top; y < word.bottom; ++y)
                for (int x = word.left; x < word.right; ++x)
                    if ((x + 2 * y) % 5 < 2)
                        std::fill_n(bitmap.GetPixelAddress(x, kDisplaySize.cy - 1 - y), 3, BYTE{20});
            bitmaps.HandleBitmapChanged(CRegion(word), 0);
            PumpMessages();
            typed.AddRect(word);
        }
        const std::vector<BYTE> bySteps = viewer.BackBufferPixels();
        viewer.window->RefreshDisplay();
        const std::vector<BYTE> whole = viewer.BackBufferPixels();

        int different = 0, worst = 0;
        for (size_t i = 0; i < whole.size(); i += 4)
        {
            int off = 0;
            for (size_t channel = i; channel < i + 3; ++channel)
                off = std::max(off, std::abs(whole[channel] - bySteps[channel]));
            different += off > levels;
            worst = std::max(worst, off);
        }
        EXPECT_EQ(different, 0) << clientSize.cx << " x " << clientSize.cy << ": " << different << " of "
                                << whole.size() / 4 << " pixels differ by more than " << levels << ", by up to "
                                << worst << " levels";
    }
}

// The presenter's acetate shown and taken away again and again, as a burst of its messages does: each rescaled and
// redrew the whole display at once, 34 ms a message. The window draws it when the loop turns, as it then stands.
TEST(LayeredDisplayWindow, RedrawsABurstOfAcetateChangesWhenTheLoopTurns)
{
    ViewerDisplay viewer({160, 100});
    const COLORREF before = viewer.BackBufferAt(5, 5);
    viewer.client.manager.GetDesktopBitmapController()->GetModel().GetBitmap(0)->ClearRect(
        CRect(CPoint(), kDisplaySize));
    CAnnotationsController& annotations = *viewer.client.manager.GetAnnotationsController();
    for (int i = 0; i < 1000; ++i)
        annotations.SetAcetateState(i % 2 == 0 ? AcetateType::Corvane : AcetateType::None, 0);
    EXPECT_EQ(viewer.BackBufferAt(5, 5), before) << "redrawn at a message";

    PumpMessages();
    EXPECT_EQ(viewer.BackBufferAt(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(annotations.GetModel().GetAcetateType(0), AcetateType::None);
}

// Each move composed the whole display and invalidated it: pointers of 20 participants cost 26 s a burst.
TEST(LayeredDisplayWindow, DrawsTheOthersPointersWhereTheyAreWhenItPaintsAfterABurstOfMoves)
{
    ViewerDisplay viewer(kDisplaySize);
    CPointerDataController& pointers = *viewer.client.manager.GetPointerDataController();
    const auto changedAround = [&](CPoint at) {
        int changed = 0;
        for (int y = at.y - 15; y < at.y + 15; ++y)
            for (int x = at.x - 15; x < at.x + 15; ++x)
                changed += viewer.BackBufferAt(x, y) != PictureColour(x, y);
        return changed;
    };
    const int repaintsBefore = viewer.window->GetPointerRepaintCount();
    for (int i = 0; i < 10'000; ++i)
    {
        const std::uint32_t owner = 100 + i % 20;
        pointers.HandlePointerMessage(CPointerMessage(owner, 20 + i % 20 * 12, i < 9'980 ? 20 : 150, 1, false, 0, 0));
    }
    EXPECT_EQ(viewer.window->GetPointerRepaintCount() - repaintsBefore, 1);
    EXPECT_EQ(changedAround({20 + 19 * 12, 150}), 0) << "composed only as the window paints";

    PumpMessages();
    EXPECT_EQ(changedAround({20, 20}), 0) << "where the pointers were";
    EXPECT_GT(changedAround({20 + 19 * 12, 150}), 0) << "where the last stands";
}

// Each stroke that another drew composed its area, with every annotation of the page there, and painted it at once:
// a burst of complete strokes on a shared desktop cost a viewer 187 s. A burst is composed and painted as the window
// next paints, whether its strokes came whole or in pieces.
TEST(LayeredDisplayWindow, ComposesABurstOfOthersStrokesAsItPaints)
{
    constexpr int kStrokes = 2'000;
    constexpr int kFirstRow = 20;
    constexpr int kRows = 160;
    for (const bool inPieces : {false, true})
    {
        SCOPED_TRACE(inPieces ? "strokes in pieces" : "complete strokes");
        ViewerDisplay viewer(kDisplaySize);
        viewer.client.manager.GetUserInfoController()->SetInitialConnectComplete();
        CAnnotationsController& ink = *viewer.client.manager.GetAnnotationsController();
        const auto receive = [&](std::uint32_t stroke, const std::wstring& text, bool complete) {
            CAnnotationMessage message(0, text, complete, 0);
            message.senderId = kPresenter;
            message.annotationId = stroke;
            ink.ProcessAnnotationMessage(message);
        };
        // Lines across the picture, a row each, the later over the earlier.
        const auto inkedRows = [&] {
            int inked = 0;
            for (int y = kFirstRow; y < kFirstRow + kRows; ++y)
                inked += viewer.BackBufferAt(150, y) != PictureColour(150, y);
            return inked;
        };
        for (int i = 0; i < kStrokes; ++i)
        {
            const int y = kFirstRow + i % kRows;
            const std::wstring head = Format(L"<polyline stroke=\"#ff0000\" stroke-width=\"1\" points=\"20,%d ", y);
            const std::wstring middle = Format(L"150,%d ", y);
            const std::wstring end = Format(L"300,%d \"/>", y);
            if (!inPieces)
                receive(i, head + middle + end, true);
            else
            {
                receive(i, head, false);
                receive(i, middle, false);
                receive(i, end, true);
            }
        }
        EXPECT_EQ(inkedRows(), 0) << "composed only as the window paints";

        PumpMessages();
        CLayeredDisplay* display = viewer.client.manager.GetLayeredDisplay(0, false);
        ASSERT_TRUE(display);
        EXPECT_EQ(display->GetPageModel()->GetCount(), kStrokes);
        EXPECT_EQ(inkedRows(), kRows);
    }
}

TEST(LayeredDisplayWindow, HatchesThePresentersPrivateAreasInGrey)
{
    ViewerDisplay viewer(kDisplaySize);
    std::vector<HatchedRegionEntry> regions;
    regions.push_back({CRegion(CRect(100, 50, 140, 90)), HatchedRegionKind::Unlabelled, 0});
    viewer.client.manager.GetHatchingController()->SetHatchedRegion(std::move(regions));

    int grey = 0;
    int picture = 0;
    for (int y = 50; y < 90; ++y)
        for (int x = 100; x < 140; ++x)
        {
            const COLORREF colour = viewer.BackBufferAt(x, y);
            grey += colour == kHatchGrey;
            picture += colour == PictureColour(x, y);
        }
    EXPECT_EQ(grey + picture, 40 * 40);
    EXPECT_GT(grey, 40 * 40 / 4);
    EXPECT_GT(picture, 40 * 40 / 4);
    EXPECT_EQ(viewer.BackBufferAt(99, 49), PictureColour(99, 49));

    // Gone again with the presenter's next list.
    viewer.client.manager.GetHatchingController()->SetHatchedRegion({});
    EXPECT_EQ(viewer.BackBufferAt(110, 60), PictureColour(110, 60));
}

TEST(LayeredDisplayWindow, DrawsTheShortcutIconOfAnAnnotationAtItsSizeInPixelsAtEveryZoom)
{
    const CInstalledIcons icons;
    // Its stroke reaches from 34 to 146 on the display, and its shortcut icon lies at the bottom left of that.
    constexpr char kSquare[] =
        "<rect x='40' y='40' width='100' height='100' stroke='#000000' stroke-width='2' shortcut='http://a'/>";
    constexpr int kBox = 18;
    const struct
    {
        CSize client;
        int left, bottom; // of the stroke, in the window's pixels
    } zooms[] = {{{160, 100}, 17, 73}, {kDisplaySize, 34, 146}, {{640, 400}, 68, 292}};
    for (const auto& [client, left, bottom] : zooms)
    {
        ViewerDisplay viewer(client);
        CLayeredDisplay* display = viewer.client.manager.GetLayeredDisplay(0, false);
        ASSERT_TRUE(display);
        ASSERT_EQ(display->ProcessXml(kSquare, true), S_OK);
        PumpMessages();
        const int top = bottom - kBox;
        const auto badge = [&](int x, int y) { return IsIconBadge(viewer.BackBufferAt(left + x, top + y)); };
        // The picture fills the middle 16 pixels of its box, and its badge all but their outermost ring.
        for (const int edge : {2, 15})
        {
            EXPECT_TRUE(badge(edge, kBox / 2)) << client.cx << " at " << left + edge;
            EXPECT_TRUE(badge(kBox / 2, edge)) << client.cx << " at " << top + edge;
        }
        for (const int outside : {0, 1, 16, 17})
        {
            EXPECT_FALSE(badge(outside, kBox / 2)) << client.cx << " at " << left + outside;
            EXPECT_FALSE(badge(kBox / 2, outside)) << client.cx << " at " << top + outside;
        }
    }
}

TEST(LayeredDisplayWindow, SendsNoInputWithoutControlAndDisplayPixelsWithIt)
{
    ViewerDisplay viewer({160, 100});
    CHintRecorder hints(viewer.client.manager.GetRemoteControlController()->GetModel());
    viewer.Click({10, 20});
    viewer.window->Send(WM_KEYDOWN, 'A', 0);
    const std::vector<RemoteControlHint> sent = hints.Take();
    EXPECT_EQ(std::ranges::count(sent, RemoteControlHint::Mouse), 0);
    EXPECT_EQ(std::ranges::count(sent, RemoteControlHint::Key), 0);

    viewer.GiveControlToMe();
    hints.Take();
    std::vector<CRemoteControlMouseMessage> mice;
    IRemoteControlObserver watch([&](RemoteControlHint hint) {
        if (hint == RemoteControlHint::Mouse)
            mice.push_back(watch.GetModel()->GetLastMouseMessage());
    });
    watch.Subscribe(viewer.client.manager.GetRemoteControlController()->GetModel());
    viewer.Click({10, 20});
    ASSERT_FALSE(mice.empty());
    EXPECT_EQ(mice.back().eventType, static_cast<std::uint32_t>(MOUSEEVENTF_LEFTUP));
    EXPECT_EQ(CPoint(mice.back().x, mice.back().y), CPoint(20, 40)); // the window shows the display at half size
    EXPECT_TRUE(std::ranges::any_of(mice, [](const auto& m) { return m.eventType == MOUSEEVENTF_LEFTDOWN; }));

    viewer.window->Send(WM_KEYDOWN, 'A', 0);
    viewer.window->Send(WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(viewer.client.manager.GetRemoteControlController()->GetModel().GetLastKeyMessage().keyFlags,
              static_cast<std::uint32_t>(KEYEVENTF_KEYUP));
    EXPECT_EQ(viewer.client.manager.GetRemoteControlController()->GetModel().GetLastKeyMessage().virtualKey,
              static_cast<std::uint32_t>('A'));
}

// A window that takes the mouse from this one, a dialog that opens over it say, takes the button's release with it:
// the press ends all the same, so that no stroke goes on under a pointer that hovers and no button stays down for
// the presenter.
TEST(LayeredDisplayWindow, EndsAPressWhenAnotherWindowTakesTheMouse)
{
    ViewerDisplay viewer({160, 100});
    CWnd other;
    other.CreateEx(0, nullptr, L"Other", WS_POPUP, {0, 0, 10, 10}, nullptr);
    CLayeredDisplay& display = *viewer.client.manager.GetLayeredDisplay(0, true);
    viewer.client.manager.GetCurrentToolController()->SelectPen(0);
    viewer.window->Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
    viewer.window->Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 40));
    ASSERT_TRUE(display.IsDrawing());
    ::SetCapture(other);
    EXPECT_FALSE(display.IsDrawing());
    viewer.window->Send(WM_MOUSEMOVE, 0, MAKELPARAM(50, 60));
    EXPECT_FALSE(display.IsDrawing());
    ::ReleaseCapture();

    viewer.client.manager.GetCurrentToolController()->SelectCursor(0);
    viewer.GiveControlToMe();
    std::vector<std::uint32_t> events;
    IRemoteControlObserver watch([&](RemoteControlHint hint) {
        if (hint == RemoteControlHint::Mouse)
            events.push_back(watch.GetModel()->GetLastMouseMessage().eventType);
    });
    watch.Subscribe(viewer.client.manager.GetRemoteControlController()->GetModel());
    viewer.window->Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
    ASSERT_TRUE(std::ranges::count(events, static_cast<std::uint32_t>(MOUSEEVENTF_LEFTDOWN)) == 1);
    ::SetCapture(other);
    ::ReleaseCapture();
    EXPECT_EQ(std::ranges::count(events, static_cast<std::uint32_t>(MOUSEEVENTF_LEFTUP)), 1);
    other.DestroyWindow();
}

// A board's pen with a tool of its own works beside the mouse: the mouse cursor is the mouse's business alone.
TEST(LayeredDisplayWindow, OnlyTheMouseChoosesTheMouseCursor)
{
    ViewerDisplay viewer({160, 100});
    CCurrentToolController& tools = *viewer.client.manager.GetCurrentToolController();
    tools.SelectPen(0);
    tools.FindToolForInputStream(BoardPointerIndexToStreamId(0)).SelectEraser();
    const auto penCursor = static_cast<HCURSOR>(::LoadImageW(GetProgramModule(), MAKEINTRESOURCEW(IDC_CURSOR_PEN),
                                                             IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
    ASSERT_NE(penCursor, nullptr);
    const HCURSOR mouseCursor = ::LoadCursorW(nullptr, IDC_WAIT);
    ::SetCursor(mouseCursor);

    viewer.window->MovePen(0, {30, 40});
    EXPECT_EQ(::GetCursor(), mouseCursor);
    viewer.window->Send(WM_MOUSEMOVE, 0, MAKELPARAM(30, 40));
    EXPECT_EQ(::GetCursor(), penCursor);
}

// The mouse and a board's pen with a tool of its own draw at the same time; the pen takes no hold of the mouse.
TEST(LayeredDisplayWindow, APenThatLiftsLeavesTheMousesStrokeDrawing)
{
    ViewerDisplay viewer({160, 100});
    CLayeredDisplay& display = *viewer.client.manager.GetLayeredDisplay(0, true);
    CCurrentToolController& tools = *viewer.client.manager.GetCurrentToolController();
    tools.SelectPen(0);
    const int penStream = BoardPointerIndexToStreamId(0);
    tools.FindToolForInputStream(penStream).SelectPen();

    viewer.window->Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
    viewer.window->Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 30));
    viewer.window->PressPen(0, {60, 60});
    viewer.window->MovePen(0, {70, 80});
    ASSERT_TRUE(display.IsDrawingOnStream(penStream));
    viewer.window->LiftPen(0, {70, 80});
    EXPECT_FALSE(display.IsDrawingOnStream(penStream));
    EXPECT_TRUE(display.IsDrawingOnStream(kDefaultInputStreamId));
    EXPECT_EQ(::GetCapture(), viewer.window->Handle());
    viewer.window->Send(WM_LBUTTONUP, 0, MAKELPARAM(30, 40));
    EXPECT_FALSE(display.IsDrawingOnStream(kDefaultInputStreamId));
}

// A stroke that leaves the board's area ends at its edge and a new one begins when the pen comes back, in the press
// after one released outside the area as in the first.
TEST(LayeredDisplayWindow, AStrokeEndsWhereItLeavesTheBoardsArea)
{
    ViewerDisplay viewer({160, 100});
    CLayeredDisplay& display = *viewer.client.manager.GetLayeredDisplay(0, true);
    viewer.client.manager.GetCurrentToolController()->SelectPen(0);
    viewer.client.manager.GetQuelmBoardController()->UpdateBoardAwareRects(
        {{.rect = {0, 0, 100, 100}, .aware = true, .displayId = 0}}); // the window's left 50 pixels
    const auto move = [&](int x) { viewer.window->Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 20)); };
    for (const int press : {1, 2})
    {
        viewer.window->Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
        move(20);
        ASSERT_TRUE(display.IsDrawing()) << press;
        move(80);
        EXPECT_FALSE(display.IsDrawing()) << press;
        move(30);
        EXPECT_TRUE(display.IsDrawing()) << press;
        move(90);
        viewer.window->Send(WM_LBUTTONUP, 0, MAKELPARAM(90, 20));
        EXPECT_FALSE(display.IsDrawing()) << press;
    }
}

// Outside the board's areas nothing can be drawn, and the press is taken for the presenter's button alone. However a
// press ends, on a point where ink could go or not, the presenter's button goes up with it, once.
TEST(LayeredDisplayWindow, ReleasesThePresentersButtonHoweverThePressEnds)
{
    const struct
    {
        const char* name;
        void (*end)(ViewerDisplay&);
    } endings[] = {
        {"button up", [](ViewerDisplay& viewer) { viewer.window->Send(WM_LBUTTONUP, 0, MAKELPARAM(12, 22)); }},
        {"mouse taken",
         [](ViewerDisplay&) {
             CWnd other;
             other.CreateEx(0, nullptr, L"Other", WS_POPUP, {0, 0, 10, 10}, nullptr);
             ::SetCapture(other);
             ::ReleaseCapture();
             other.DestroyWindow();
         }},
        {"window closed", [](ViewerDisplay& viewer) { viewer.window->DestroyWindow(); }},
    };
    for (const auto& [name, end] : endings)
        for (const bool drawable : {false, true})
        {
            ViewerDisplay viewer({160, 100});
            viewer.client.manager.GetQuelmBoardController()->UpdateBoardAwareRects(
                {{.rect = drawable ? CRect(0, 0, 100, 100) : CRect(200, 100, 300, 200),
                  .aware = true,
                  .displayId = 0}});
            viewer.GiveControlToMe();
            std::vector<std::uint32_t> events;
            IRemoteControlObserver watch([&](RemoteControlHint hint) {
                if (hint == RemoteControlHint::Mouse)
                    events.push_back(watch.GetModel()->GetLastMouseMessage().eventType);
            });
            watch.Subscribe(viewer.client.manager.GetRemoteControlController()->GetModel());
            viewer.window->Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
            ASSERT_EQ(std::ranges::count(events, static_cast<std::uint32_t>(MOUSEEVENTF_LEFTDOWN)), 1) << name;
            EXPECT_EQ(::GetCapture(), viewer.window->Handle()) << name;
            end(viewer);
            EXPECT_EQ(std::ranges::count(events, static_cast<std::uint32_t>(MOUSEEVENTF_LEFTUP)), 1)
                << name << (drawable ? ", on the board" : ", off the board");
            ::ReleaseCapture();
        }
}

} // namespace
} // namespace CorvaneClient
