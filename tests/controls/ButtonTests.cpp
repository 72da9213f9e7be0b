/*
 * Checks how buttons place their content, paint and click, mainly by sending messages to windows
 * and reading back their pixels. The fixture puts one 100 by 50 button on a visible host and
 * counts the commands that arrive there; tests that need another button create it on the same
 * host. Expected positions follow from these sizes, expected looks from colours that the pictures
 * contain. Further tests draw button images on a canvas in memory, follow how long decoded
 * pictures live and check which rendering the screen's DPI selects.
 */
#include "controls/ControlDrawing.h"
#include "controls/ControlSizing.h"
#include "controls/ControlTest.h"
#include "controls/Icons.h"
#include "controls/ScreenArt.h"
#include "controls/TextIconButton.h"
#include "graphics/Bitmap.h"
#include "registrations/LayoutMetrics.h"
#include "resources/common/CommonIds.h"
#include "support/GdiObjectCount.h"

namespace CorvaneClient
{
namespace
{
using enum ButtonArrangement;

// FindColour compares for equality, so these two must match pixels of the logo and of the
// connected icon exactly; a blended edge pixel does not count.
constexpr COLORREF kLogoBlue = RGB(0x1f, 0x6f, 0xd0);
constexpr COLORREF kBadgeGreen = RGB(0x2e, 0x9e, 0x5b);
constexpr int kButtonId = 100;

TEST(ButtonContent, PlacesIconAndCaptionForEachArrangement)
{
    // The area is 100 by 60. Side by side, 16 + 4 + 40 = 60 is centred: the icon starts at (100 -
    // 60) / 2 = 20, the caption at 20 + 16 + 4 = 40. A caption 81 wide would need 101, so it is
    // dropped and the icon is centred alone at (100 - 16) / 2 = 42. A caption 43 high leaves only
    // 60 - 16 - 43 = 1 for the gap and is dropped too. The place of a part that is not shown stays
    // at zero.
    const struct
    {
        ButtonContent content;
        CPoint icon;
        CPoint caption;
    } cases[] = {
        {{IconBeforeText, {16, 16}, CSize(40, 12)}, {20, 22}, {40, 24}},
        {{IconAfterText, {16, 16}, CSize(40, 12)}, {64, 22}, {20, 24}},
        {{IconBelowText, {16, 16}, CSize(40, 12)}, {42, 30}, {30, 14}},
        {{IconAboveText, {16, 16}, CSize(40, 12)}, {42, 14}, {30, 32}},
        {{TextOnly, {16, 16}, CSize(40, 12)}, {}, {30, 24}},
        {{IconBeforeText, {16, 16}, CSize(81, 12)}, {42, 22}, {}},
        {{IconAboveText, {16, 16}, CSize(40, 43)}, {42, 22}, {}},
        {{IconBeforeText, {16, 16}}, {42, 22}, {}},
    };
    for (const auto& each : cases)
    {
        const ButtonContentPlaces places = ArrangeButtonContent(each.content, {0, 0, 100, 60});
        EXPECT_EQ(places.icon.TopLeft(), each.icon) << &each - cases;
        EXPECT_EQ(places.caption.TopLeft(), each.caption) << &each - cases;
    }
}

class TextIconButton : public testing::Test
{
protected:
    TextIconButton()
    {
        host.OnCommand(kButtonId, [this] { ++clicks; });
        Create(button, L"Share", {10, 10, 110, 60}, kButtonId);
    }
    void Create(CTextIconButton& target, const std::wstring& text, const CRect& rect, UINT id = CControl::kNoId)
    {
        target.Create(text, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, rect, host, id);
    }
    void MoveMouse(CPoint point) { button.Send(WM_MOUSEMOVE, 0, point.ToLParam()); }

    CIconHandle icon = LoadIconResourceAtSize(IDI_CONNECTED, 16);
    // Declared before the button, so that the parent exists when the button is created and is
    // destroyed after it.
    CHostDialog host;
    CTextIconButton button;
    int clicks = 0;
};

TEST_F(TextIconButton, ClicksOnlyWhenActiveAndReleasedInside)
{
    Click(button);
    EXPECT_EQ(clicks, 1);

    // The release lands 5 pixels left of the button: it brings no command, but the capture must
    // still end.
    button.Send(WM_LBUTTONDOWN, MK_LBUTTON, CPoint(5, 5).ToLParam());
    button.Send(WM_LBUTTONUP, 0, CPoint(-5, 5).ToLParam());
    EXPECT_FALSE(button.HasCapture());

    button.Send(WM_LBUTTONDOWN, MK_LBUTTON, CPoint(5, 5).ToLParam());
    // Going inactive between press and release cancels the click, although the release is inside,
    // and must not leave the mouse captured.
    button.SetInactive(true);
    button.Send(WM_LBUTTONUP, 0, CPoint(5, 5).ToLParam());
    EXPECT_FALSE(button.HasCapture());

    Click(button);
    EXPECT_EQ(clicks, 1);
}

// A button that acts on the release, as the menu, webcam and share buttons do.
struct CActingButton : CTextIconButton
{
    // ReleaseClick tells whether this release completes a click, and acted adds up the answers.
    CActingButton()
    {
        On<WM_LBUTTONUP>([this](UINT keys, CPoint point) { acted += ReleaseClick(keys, point); });
    }
    int acted = 0;
};

// What a button that acts on the release takes for a click.
TEST_F(TextIconButton, AReleaseIsAClickOnlyAfterAPressOnTheButtonAndInsideIt)
{
    CActingButton acting;
    Create(acting, L"Menu", {120, 10, 220, 60});
    const auto send = [&](UINT message, CPoint point) {
        acting.Send(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, point.ToLParam());
    };
    // The button is 100 by 50, so (99, 49) is its last pixel and x = 100 is already outside. In a
    // double click Windows sends WM_LBUTTONDBLCLK in place of the second WM_LBUTTONDOWN, so that
    // message has to count as a press for the total to reach 2.
    const struct
    {
        const char* what;
        std::vector<std::pair<UINT, CPoint>> messages;
        int acted;
    } cases[] = {
        {"a release after a press elsewhere", {{WM_LBUTTONUP, {5, 5}}}, 0},
        {"a release beside it", {{WM_LBUTTONDOWN, {5, 5}}, {WM_LBUTTONUP, {-5, 5}}}, 0},
        {"a release just past its right edge", {{WM_LBUTTONDOWN, {5, 5}}, {WM_LBUTTONUP, {100, 5}}}, 0},
        {"a click", {{WM_LBUTTONDOWN, {5, 5}}, {WM_LBUTTONUP, {99, 49}}}, 1},
        {"a double click",
         {{WM_LBUTTONDOWN, {5, 5}}, {WM_LBUTTONUP, {5, 5}}, {WM_LBUTTONDBLCLK, {5, 5}}, {WM_LBUTTONUP, {5, 5}}},
         2},
    };
    for (const auto& each : cases)
    {
        acting.acted = 0;
        for (const auto& [message, point] : each.messages)
            send(message, point);
        EXPECT_EQ(acting.acted, each.acted) << each.what;
        EXPECT_FALSE(acting.HasCapture()) << each.what;
    }

    // Another window that takes the mouse between the press and the release, a menu say, ends the click.
    acting.acted = 0;
    send(WM_LBUTTONDOWN, {5, 5});
    // Takes the capture away from the pressed button, and the next call leaves it with no window.
    // The release that follows is inside the button, so only the lost capture can keep it from
    // counting.
    button.SetCapture();
    ReleaseCapture();
    send(WM_LBUTTONUP, {5, 5});
    EXPECT_EQ(acting.acted, 0);
}

// The space bar presses a focused button as a click does, a button that acts on the mouse's release too, and once.
TEST_F(TextIconButton, TheSpaceBarPressesAFocusedOneAsAClickDoes)
{
    CActingButton acting;
    constexpr UINT kActingId = kButtonId + 1;
    int actingClicks = 0;
    host.OnCommand(kActingId, [&] { ++actingClicks; });
    Create(acting, L"Menu", {120, 10, 220, 60}, kActingId);
    for (const bool inactive : {false, true})
    {
        SCOPED_TRACE(inactive ? "inactive" : "active");
        clicks = actingClicks = acting.acted = 0;
        // The cast gives both entries the same pointer type, which the braced list needs.
        for (CTextIconButton* each : {&button, static_cast<CTextIconButton*>(&acting)})
        {
            // The focus comes first: an inactive button passes the focus on, so in the other order
            // the space bar would reach another window.
            each->SetFocus();
            each->SetInactive(inactive);
            PressOnTheKeyboard(VK_SPACE);
            EXPECT_FALSE(each->HasCapture());
            EXPECT_FALSE(each->Send(BM_GETSTATE) & BST_PUSHED);
        }
        // One key press must give exactly one command at the host and one accepted release in the
        // handler, or none of either when inactive.
        const int expected = inactive ? 0 : 1;
        EXPECT_EQ(clicks, expected);
        EXPECT_EQ(actingClicks, expected);
        EXPECT_EQ(acting.acted, expected);
        button.SetInactive(false);
        acting.SetInactive(false);
    }
}

// A flat button of a toolbar has no focus rectangle for a click, which leaves the focus on it, but shows the focus
// that Tab brought.
TEST_F(TextIconButton, WithoutItsRectangleShowsTheFocusOnlyWhenTheKeyboardBroughtIt)
{
    CTextIconButton before;
    Create(before, L"Before", {120, 10, 220, 60});
    // Puts the button behind the other in the window order, which Tab follows in a dialog, so that
    // Tab goes from there to the button.
    button.SetWindowPos(before, {}, SWP_NOMOVE | SWP_NOSIZE);
    button.SetFlatStyle(true);
    button.SetDrawFocusRect(false);
    // Counts the pixels in row 3 that differ from the button face. The count without focus is the
    // baseline, so whatever else crosses that row cancels out.
    const auto dotsOnTopRow = [&] {
        button.Invalidate();
        int dots = 0;
        for (int x = 0; x < button.GetClientRect().right; ++x)
            dots += PixelAt(button, x, 3) != GetSysColor(COLOR_BTNFACE) ? 1 : 0;
        return dots;
    };
    const int unfocused = dotsOnTopRow();
    button.Send(WM_LBUTTONDOWN, MK_LBUTTON, CPoint(5, 5).ToLParam());
    button.Send(WM_LBUTTONUP, 0, CPoint(5, 5).ToLParam());
    ASSERT_TRUE(button.HasFocus());
    EXPECT_EQ(dotsOnTopRow(), unfocused) << "clicked";

    before.SetFocus();
    PressOnTheKeyboard(VK_TAB);
    ASSERT_TRUE(button.HasFocus());
    // A dotted line colours about every second pixel of its length; a quarter of the width, 25 of
    // 100, leaves room for the ends that the rectangle does not reach.
    EXPECT_GT(dotsOnTopRow(), unfocused + button.GetClientRect().right / 4) << "reached with Tab";
}

// On a button hardly larger than its icon the focus goes round the icon, not across it.
TEST_F(TextIconButton, KeepsTheFocusRectangleOffAnIconThatAlmostFillsIt)
{
    CTextIconButton small;
    Create(small, L"", {120, 10, 138, 28});
    small.SetImageResource(IDB_TOOL_PEN);
    small.SetShowTextAndIcon(true, false);
    small.SetFlatStyle(true);
    // The button is 18 by 18, and this reads the 16 by 16 pixels within its outermost ring, the
    // only place left where the focus may show.
    const auto inside = [&] {
        small.Invalidate();
        std::vector<COLORREF> pixels;
        for (int y = 1; y < 17; ++y)
            for (int x = 1; x < 17; ++x)
                pixels.push_back(PixelAt(small, x, y));
        return pixels;
    };
    const std::vector<COLORREF> unfocused = inside();
    small.SetFocus();
    EXPECT_EQ(inside(), unfocused);
}

TEST_F(TextIconButton, AnInactiveOnePassesTheFocusOn)
{
    CTextIconButton inactive, active;
    Create(inactive, L"", {120, 10, 140, 30});
    Create(active, L"", {150, 10, 170, 30});
    // Tab order follows creation here, so the focus has to skip two inactive buttons in a row
    // before it stops at the third.
    button.SetInactive(true);
    inactive.SetInactive(true);
    button.SetFocus();
    EXPECT_TRUE(active.HasFocus());
}

TEST_F(TextIconButton, DerivesHoverAndDisabledLooksFromItsImage)
{
    button.SetShowTextAndIcon(true, false);
    button.SetFlatStyle(true);
    // On black the background adds nothing to a blended pixel, so the disabled look can be
    // computed from the picture's colour alone.
    button.SetBackgroundColor(RGB(0, 0, 0));
    button.SetIconSize(32, 32);
    button.SetImageResource(IDB_LOGO);
    // This id does not replace the picture: the logo and its id stay in place.
    button.SetImageResource(1);
    EXPECT_EQ(button.GetImageResource(), UINT{IDB_LOGO});
    // The icon is centred: (100 - 32) / 2 = 34 from the left and (50 - 32) / 2 = 9 from the top.
    EXPECT_EQ(FindColour(button, kLogoBlue), CRect(34, 9, 66, 41));

    MoveMouse({5, 5});
    // The pixel at x = 36 lies within the icon and shows its hover colour; the one at x = 0 lies
    // on the button's edge, which is light under the pointer and dark when pressed.
    EXPECT_EQ(PixelAt(button, 36, 25), RGB(64, 142, 239));
    EXPECT_EQ(PixelAt(button, 0, 25), GetSysColor(COLOR_BTNHIGHLIGHT));
    MoveMouse({-1, 5});
    EXPECT_FALSE(button.HasCapture());
    EXPECT_EQ(PixelAt(button, 36, 25), kLogoBlue);

    button.SetPressed(true);
    EXPECT_EQ(PixelAt(button, 0, 25), GetSysColor(COLOR_BTNSHADOW));

    button.SetInactive(true);
    // The logo's blue is 208, and 208 * 107 / 255 is 87 in whole numbers, give or take 2 for
    // rounding in the blend.
    EXPECT_NEAR(GetBValue(PixelAt(button, 36, 25)), 0xd0 * 107 / 255, 2);
}

// A button that follows a model is given its picture at each change of the model, in a burst thousands of times.
TEST_F(TextIconButton, RepaintsOnlyWhenItsPictureChanges)
{
    button.SetImageResource(IDB_LOGO);
    // GetUpdateRect returns zero when nothing waits to be painted; false keeps the question from
    // erasing the background.
    const auto waitsForPaint = [&] { return GetUpdateRect(button, nullptr, false) != 0; };
    // Carries out the paint still due from the creation and the first picture, which would
    // otherwise hide whether the next call asks for one.
    button.UpdateWindow();
    ASSERT_FALSE(waitsForPaint());
    button.SetImageResource(IDB_LOGO);
    EXPECT_FALSE(waitsForPaint());
    button.SetImageResource(IDB_TOOL_PEN);
    EXPECT_TRUE(waitsForPaint());
    EXPECT_EQ(button.GetImageResource(), UINT{IDB_TOOL_PEN});
}

TEST_F(TextIconButton, LosesItsHoverLookWhenThePointerLeaves)
{
    button.SetShowTextAndIcon(true, false);
    button.SetIconSize(32, 32);
    button.SetImageResource(IDB_LOGO);
    MoveMouse({5, 5});
    EXPECT_EQ(PixelAt(button, 36, 25), RGB(64, 142, 239));
    // Here the pointer leaves without a further mouse move, so this message alone must end the
    // hover look.
    button.Send(WM_MOUSELEAVE);
    EXPECT_EQ(PixelAt(button, 36, 25), kLogoBlue);
}

TEST_F(TextIconButton, LeaksNothingInThousandsOfRepaints)
{
    button.SetImageResource(IDB_TOOL_PEN);
    const auto repaint = [&](int times) {
        for (int index = 0; index < times; ++index)
        {
            button.SetInactive(index % 2);
            button.UpdateWindow();
        }
    };
    // The first paints may create objects that are kept for later ones. They belong in the
    // baseline, which then must not grow over 2000 more.
    repaint(10);
    const int before = CountGdiObjects();
    repaint(2000);
    EXPECT_LE(CountGdiObjects(), before);
}

TEST_F(TextIconButton, CentresTheCaptionWhenItHasNoIcon)
{
    button.SetFlatStyle(true);
    const CRect caption = FindColour(button, GetSysColor(COLOR_BTNTEXT));
    ASSERT_FALSE(caption.IsRectEmpty());
    EXPECT_NEAR(caption.CenterPoint().x, button.GetClientRect().CenterPoint().x, 2);
}

TEST_F(TextIconButton, ShowsItsContentInEveryArrangementAndState)
{
    // The columns of the grid; the last one shows the caption without an icon.
    const std::function<void(CTextIconButton&)> arrangements[] = {
        &CTextIconButton::SetIconBeforeText, &CTextIconButton::SetIconAfterText, &CTextIconButton::SetIconBelowText,
        &CTextIconButton::SetIconAboveText, [](CTextIconButton& each) { each.SetShowTextAndIcon(false, true); }};
    const std::function<void(CTextIconButton&)> states[] = {
        [&](CTextIconButton& each) { each.SetImageResource(IDB_TOOL_PEN); },
        [&](CTextIconButton& each) { each.SetIcon(icon), each.SetFlatStyle(true), each.SetPressed(true); },
        [&](CTextIconButton& each) { each.SetImageResource(IDB_TOOL_POINTER), each.SetFlatStyle(true); },
        [&](CTextIconButton& each) { each.SetImageResource(IDB_TOOL_PEN), each.Enable(false); }};

    // The fixture's button lies where the grid begins and would cover it.
    button.Show(false);
    // A deque leaves its elements where they are as it grows, so the buttons already created are
    // never moved.
    std::deque<CTextIconButton> buttons;
    for (int row = 0; row < std::ssize(states); ++row)
    {
        for (int column = 0; column < std::ssize(arrangements); ++column)
        {
            CTextIconButton& each = buttons.emplace_back();
            Create(each, L"&Share", {CPoint(10 + 90 * column, 10 + 55 * row), CSize(80, 48)});
            arrangements[column](each);
            states[row](each);
            each.Invalidate();
            // Only the second row, row 1, uses the icon with the green badge, and its last column
            // shows text only, so the colour must be found in four of the twenty buttons.
            EXPECT_EQ(FindColour(each, kBadgeGreen).IsRectEmpty(), row != 1 || column == 4);
        }
    }
    SaveScreenshot(host, L"buttons");
}

// A grey picture with 32 bits a pixel, to draw on.
class CCanvas
{
public:
    static constexpr CSize kSize{40, 40};

    explicit CCanvas(DWORD layout)
    {
        BITMAPINFO info{};
        // The negative height makes the first row the top one.
        info.bmiHeader = {.biSize = sizeof info.bmiHeader,
                          .biWidth = kSize.cx,
                          .biHeight = -kSize.cy,
                          .biPlanes = 1,
                          .biBitCount = 32,
                          .biCompression = BI_RGB};
        void* bits = nullptr;
        m_bitmap.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        m_selection.emplace(m_dc, m_bitmap.Get());
        m_dc.FillSolidRect({CPoint(), kSize}, RGB(128, 128, 128));
        SetLayout(m_dc, layout);
    }
    CDC Dc() const { return m_dc; }

private:
    CAutoCompatibleDC m_dc;
    CBitmap m_bitmap;
    // Declared last, so destroyed first: the bitmap has to be out of the context before it can be
    // deleted.
    std::optional<CAutoSelectObject> m_selection;
};

// GDI+ under Wine blends the outermost pixels of a scaled image with what lies beyond its edge, by where it lands, so
// only the rest must be the same; nothing may land outside the place.
TEST(ButtonImages, AreDrawnAsTheGraphicsLayerScalesThemAlsoInAMirroredContext)
{
    const std::optional<ButtonImages> images = ButtonImages::Load(IDB_LOGO);
    ASSERT_TRUE(images);
    for (const DWORD layout : {DWORD{0}, DWORD{LAYOUT_RTL}})
    {
        for (const CRect place : {CRect(4, 4, 36, 36), CRect(3, 5, 23, 25), CRect(0, 0, 7, 9)})
        {
            SCOPED_TRACE(testing::Message() << "layout " << layout << ", width " << place.Width());
            const CCanvas cached(layout);
            const CCanvas scaled(layout);
            // Twice, so that the second is drawn from what the first kept.
            DrawButtonImage(cached.Dc(), place, images->hover);
            DrawButtonImage(cached.Dc(), place, images->hover);
            // Drawn twice as well, since a translucent pixel blended twice differs from one
            // blended once.
            DrawScaledImage(scaled.Dc(), place, images->hover);
            DrawScaledImage(scaled.Dc(), place, images->hover);
            // Leaves out the outermost pixel on each side: of the 7 by 9 place, 5 by 7 pixels are
            // compared.
            CRect inside = place;
            inside.DeflateRect(1, 1);
            int differences = 0;
            int outside = 0;
            for (int y = 0; y < CCanvas::kSize.cy; ++y)
            {
                for (int x = 0; x < CCanvas::kSize.cx; ++x)
                {
                    // Both reads go through contexts with the same layout, so x and y mean the
                    // same point in the mirrored case and place needs no conversion.
                    const COLORREF left = GetPixel(cached.Dc(), x, y);
                    const COLORREF right = GetPixel(scaled.Dc(), x, y);
                    if (!place.PtInRect({x, y}))
                        outside += left != RGB(128, 128, 128);
                    else if (inside.PtInRect({x, y}))
                        differences += std::abs(GetRValue(left) - GetRValue(right)) > 1 ||
                                       std::abs(GetGValue(left) - GetGValue(right)) > 1 ||
                                       std::abs(GetBValue(left) - GetBValue(right)) > 1;
                }
            }
            EXPECT_EQ(differences, 0);
            EXPECT_EQ(outside, 0);
        }
    }
}

TEST(ButtonImages, AreDecodedOnceAndFreedWhenTheGraphicsLayerStops)
{
    // A weak pointer watches the picture without keeping it alive.
    std::weak_ptr<QDBitmap> kept;
    const int gdiObjects = CountGdiObjects();
    {
        const std::optional<ButtonImages> images = ButtonImages::Load(IDB_LOGO);
        ASSERT_TRUE(images);
        // Equal pointers show that the second load shares the first one's pictures.
        EXPECT_EQ(ButtonImages::Load(IDB_LOGO)->disabled, images->disabled);
        kept = images->normal;
        const CCanvas canvas(0);
        DrawButtonImage(canvas.Dc(), {0, 0, 11, 13}, images->normal);
    }
    // The images and the canvas are gone by now, so the picture and the additional GDI objects are
    // held by what loading and drawing keep for later.
    EXPECT_FALSE(kept.expired());
    EXPECT_GT(CountGdiObjects(), gdiObjects);

    ULONG_PTR token = 0;
    ASSERT_EQ(QDStartup(token), S_OK);
    // The shutdown must let go of both; after it a load gives nothing until the layer is started
    // again.
    QDShutdown(token);
    EXPECT_TRUE(kept.expired());
    EXPECT_LE(CountGdiObjects(), gdiObjects);
    EXPECT_FALSE(ButtonImages::Load(IDB_LOGO));
    // For the tests that follow.
    ASSERT_EQ(QDStartup(token), S_OK);
}

// The logo is made at 32 pixels, and also at 64 for larger screens; the pen only at 32.
TEST(ScreenArt, AboveNinetySixDpiIsTheRenderingAtTwiceTheSizeWhereThereIsOne)
{
    // Lets the test hold on a screen of either kind: the expected bitmap width depends on the DPI,
    // while designSize stays at 32.
    const bool large = ScaleToScreenDpi(kDesignDpi) > kDesignDpi;
    const ScreenArt logo = LoadScreenArt(IDB_LOGO);
    ASSERT_TRUE(logo.bitmap);
    EXPECT_EQ(logo.designSize, CSize(32, 32));
    EXPECT_EQ(logo.bitmap->GetWidth(), large ? 64 : 32);
    EXPECT_EQ(ButtonImages::Load(IDB_LOGO)->normal->GetWidth(), large ? 64 : 32);

    const ScreenArt pen = LoadScreenArt(IDB_TOOL_PEN);
    ASSERT_TRUE(pen.bitmap);
    EXPECT_EQ(pen.designSize, CSize(32, 32));
    EXPECT_EQ(pen.bitmap->GetWidth(), 32);
    // An id without art gives an empty bitmap and no failure.
    EXPECT_FALSE(LoadScreenArt(0xFFF0).bitmap);
}

TEST(XPButton, PaintsItsIconOverAnEmptyFace)
{
    const CIconHandle icon = LoadIconResource(IDI_LOGO);
    const CHostDialog host;
    CXPButton button;
    button.Create(L"Text", WS_VISIBLE, {0, 0, 100, 50}, host);
    button.SetIcon(icon);
    // Setting the icon has cleared the caption given at creation.
    EXPECT_EQ(button.GetText(), L"");
    // The blue reaches all four sides of the icon, so its bounds are the icon's size, and their
    // centre is that of the 100 by 50 button.
    EXPECT_EQ(FindColour(button, kLogoBlue).Size(), GetIconResourceSize(IDI_LOGO));
    EXPECT_EQ(FindColour(button, kLogoBlue).CenterPoint(), CPoint(50, 25));
}
} // namespace
} // namespace CorvaneClient
