/*
 * Tests small controls one at a time in a host dialog, which records the messages and commands
 * they send to their parent. What a control paints is judged by its pixels: FindColour gives the
 * bounds of a colour within the window, empty when it is absent, and PixelAt reads one point. The
 * sizes and colours are chosen so that these bounds can be computed exactly or within a small
 * tolerance. The last tests cover helpers that paint nothing.
 */
#include "controls/ColorStatic.h"
#include "controls/ControlTest.h"
#include "controls/HyperLink.h"
#include "controls/LanguageNames.h"
#include "controls/PictureEx.h"
#include "controls/PngAwareStatic.h"
#include "controls/RotatableStatic.h"
#include "controls/ToolTipRelay.h"
#include "framework/ScopedWindowDisabler.h"
#include "resources/common/CommonIds.h"

namespace CorvaneClient
{
namespace
{
TEST(EnterTrapping, EnterReachesTheParentInsteadOfTheDefaultButton)
{
    CHostDialog host;
    std::string events;
    host.OnMessage(WM_USER + 6, [&] { events += "field "; });
    host.OnMessage(WM_USER + 7, [&] { events += "link "; });
    host.OnCommand(IDOK, [&] { events += "ok "; });
    host.OnCommand(IDCANCEL, [&] { events += "cancel"; });
    CEditBoxWithEnterTrapping edit;
    CComboBoxWithEnterTrapping combo;
    CHyperLink link;
    edit.Create(WS_VISIBLE, {0, 0, 100, 20}, host);
    combo.Create(WS_VISIBLE | CBS_DROPDOWN, {0, 30, 100, 100}, host);
    link.Create(WS_VISIBLE, {0, 60, 100, 80}, host);

    // A drop-down combo box takes its keys in the edit control inside it, so the key goes there
    // and not to the combo box.
    for (const CWindow window : {CWindow(edit), combo.GetEdit(), CWindow(link)})
        PressKey(window, VK_RETURN);
    PressKey(edit, VK_ESCAPE);
    // Enter produces no "ok", since the controls keep it from the dialog's default button. Escape
    // is not trapped and still arrives as IDCANCEL.
    EXPECT_EQ(events, "field field link cancel");
}

TEST(HyperLink, ChangesColourWithFocusAndPointerAndReportsClicks)
{
    constexpr UINT kLinkId = 7;
    CHostDialog host;
    int clicks = 0;
    host.OnCommand(kLinkId, [&] { ++clicks; });
    CHyperLink link;
    link.Create(L"Help", WS_VISIBLE, {10, 10, 100, 40}, host, kLinkId);
    const auto shows = [&](COLORREF colour) { return !FindColour(link, colour).IsRectEmpty(); };

    EXPECT_TRUE(shows(RGB(0, 0, 255)));
    link.SetFocus();
    EXPECT_TRUE(shows(RGB(128, 0, 128)));
    // The pointer's messages are sent by hand, so the test does not depend on where the real
    // pointer is.
    link.Send(WM_SETCURSOR, link.Handle(), HTCLIENT);
    EXPECT_TRUE(shows(RGB(100, 100, 255)));
    link.Send(WM_LBUTTONDOWN);
    EXPECT_TRUE(shows(RGB(0, 0, 128)));
    link.Send(WM_MOUSELEAVE);
    // The link still has the focus, so it returns to the focus colour and not to blue.
    EXPECT_TRUE(shows(RGB(128, 0, 128)));
    // The click is reported when the button goes down: no button-up message was sent.
    EXPECT_EQ(clicks, 1);
}

// Reached with Tab, a link shows the focus also with the dotted rectangle, around its text.
TEST(HyperLink, ShowsTheFocusWithARectangleAroundItsText)
{
    CHostDialog host;
    CEdit edit;
    edit.Create(WS_VISIBLE | WS_TABSTOP, {10, 10, 100, 30}, host);
    CHyperLink link;
    link.Create(L"How can I find this information?", WS_VISIBLE | WS_TABSTOP, {10, 40, 300, 60}, host);
    const auto topRow = [&] {
        // Painting is finished first, as the pixels would otherwise show the state before the
        // change of focus.
        link.UpdateWindow();
        std::vector<COLORREF> row;
        for (int x = 0; x < link.GetClientRect().right; ++x)
            row.push_back(PixelAt(link, x, 0));
        return row;
    };
    edit.SetFocus();
    const std::vector<COLORREF> unfocused = topRow();
    PressKey(edit, VK_TAB);
    ASSERT_TRUE(link.HasFocus());
    const std::vector<COLORREF> focused = topRow();
    int marked = 0;
    for (std::size_t x = 0; x < focused.size(); ++x)
        marked += focused[x] != unfocused[x] ? 1 : 0;
    // The rectangle is dotted, so just a part of the pixels along its top changes. In a link 290
    // wide, more than 290 / 8 = 36 of them must.
    EXPECT_GT(marked, link.GetClientRect().right / 8) << "no focus rectangle along the top";
    EXPECT_EQ(focused.back(), unfocused.back()) << "the rectangle goes round the text, not the whole control";
    SaveScreenshot(host, L"link-focused");
}

TEST(HyperLink, UnderlinesNoFurtherThanItsText)
{
    CHostDialog host;
    CHyperLink link;
    link.Create(L"What's in Quelm Corvane?", WS_VISIBLE, {10, 10, 260, 40}, host);
    link.UpdateWindow();
    const CRect client = link.GetClientRect();
    const CAutoDC screen(link);
    const CBufferedDC copy(screen, client);
    BitBlt(copy, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);

    // The underline is the row with the most ink; every other row belongs to the glyphs.
    std::vector<int> counts(client.bottom), rights(client.bottom);
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            if (GetPixel(copy, x, y) == RGB(0, 0, 255))
            {
                // Stores the column after the pixel, so after the loop rights holds each row's
                // right end, exclusive, or 0 for a row without ink.
                ++counts[y];
                rights[y] = x + 1;
            }
    const auto line = std::max_element(counts.begin(), counts.end()) - counts.begin();
    // Without any ink the search would settle on row 0; this makes sure that a real underline was
    // found.
    ASSERT_GT(counts[line], 50);
    int glyphs = 0;
    for (int y = 0; y < client.bottom; ++y)
        if (y != line)
            glyphs = std::max(glyphs, rights[y]);
    // Blended pixels at a glyph's edge are not pure blue and were not counted, hence the one pixel
    // of tolerance.
    EXPECT_LE(rights[line], glyphs + 1);
}

TEST(Statics, EachPaintsItsOwnContent)
{
    CHostDialog host;
    CColorStatic swatch;
    swatch.CreateChild(host, WS_VISIBLE, {10, 10, 50, 40});
    swatch.SetColor(RGB(255, 0, 0));
    swatch.SetBorder(true);
    // The swatch is 40 by 30, and a border of one pixel leaves 1 to 39 and 1 to 29 for the colour.
    EXPECT_EQ(FindColour(swatch, RGB(255, 0, 0)), CRect(1, 1, 39, 29));
    EXPECT_EQ(PixelAt(swatch, 0, 0), RGB(0, 0, 0));
    swatch.SetColor(GetSysColor(COLOR_BTNFACE));
    // The border's colour follows the fill: black round red, but the system's shadow colour round
    // the dialog's own face colour.
    EXPECT_EQ(PixelAt(swatch, 0, 0), GetSysColor(COLOR_BTNSHADOW));

    CPngAwareStatic picture;
    picture.Create(L"Logo", WS_VISIBLE, {60, 10, 110, 60}, host);
    picture.SetImageId(IDB_LOGO);
    EXPECT_EQ(FindColour(picture, RGB(0x1f, 0x6f, 0xd0)), CRect(0, 0, 32, 32));
    picture.SetImageSize({48, 48});
    const CRect scaled = FindColour(picture, RGB(0x1f, 0x6f, 0xd0));
    // Scaling blends the colour at the edges, so the exact match may miss a pixel or two on the
    // way from 32 to 48.
    EXPECT_NEAR(scaled.Width(), 48, 2);
    EXPECT_NEAR(scaled.Height(), 48, 2);

    LOGFONTW description = GetLogFont(nullptr);
    // Angles are in tenths of a degree: 2700 is 270 degrees, which makes the text run downwards.
    description.lfEscapement = description.lfOrientation = 2700;
    // Smoothed glyphs would consist largely of blended colours, and the search for the exact text
    // colour would miss them.
    description.lfQuality = NONANTIALIASED_QUALITY;
    const CFont rotated(CreateFontIndirectW(&description));
    CRotatableStatic label;
    label.Create(L"Dial 555 0100, then the code", WS_VISIBLE, {120, 10, 180, 110}, host);
    label.SetVertical(true);
    label.SetTextFont(rotated);
    const CRect text = FindColour(label, GetSysColor(COLOR_BTNTEXT));
    EXPECT_GT(text.Height(), 3 * text.Width());
    // The label is 60 wide, so the vertical text has to lie in its right half.
    EXPECT_GT(text.left, 30);

    CHyperLink link;
    link.Create(L"What's new?", WS_VISIBLE, {190, 10, 290, 30}, host);
    CPictureEx spinner;
    // Made one pixel large on purpose: the point 16, 16 read below exists only if the control
    // grows to its picture.
    spinner.Create(WS_VISIBLE, {300, 10, 301, 11}, host);
    ASSERT_TRUE(spinner.Load(IDR_SPINNER));
    spinner.SetBkColor(RGB(255, 255, 0));
    spinner.Draw();
    EXPECT_TRUE(WaitUntil([&] { return !FindColour(spinner, RGB(0x1f, 0x6f, 0xd0)).IsRectEmpty(); }));
    EXPECT_EQ(PixelAt(spinner, 16, 16), RGB(255, 255, 0));
    SaveScreenshot(host, L"statics");
}

TEST(ToolTipRelay, AddressesAMouseMoveToTheWindowUnderThePointer)
{
    CHostDialog host, toolTip;
    CButton tool;
    tool.Create(WS_VISIBLE, {20, 30, 60, 60}, host);
    MSG relayed{};
    toolTip.OnMessage(TTM_WINDOWFROMPOINT, [&] { return tool.Handle(); });
    // The message is copied at once, because the pointer need not be valid after the handler
    // returns.
    toolTip.OnMessage(TTM_RELAYEVENT, [&](WPARAM, LPARAM message) { relayed = *reinterpret_cast<MSG*>(message); });

    // The position is passed in screen coordinates and lParam is 0, so the relay has to work out
    // the tool's own coordinates: 25 - 20 = 5 and 37 - 30 = 7.
    RelayToolTipMessage({host, WM_MOUSEMOVE, 0, 0, 0, host.ClientToScreen(CPoint(25, 37))}, toolTip);
    EXPECT_EQ(relayed.hwnd, tool.Handle());
    EXPECT_EQ(CPoint::FromLParam(relayed.lParam), CPoint(5, 7));
}

TEST(LanguageNames, AreNativeUnlessTheScriptMayBeMissing)
{
    const WindowsVersion xp{VER_PLATFORM_WIN32_NT, 5, 1}, nt4{VER_PLATFORM_WIN32_NT, 4, 0};
    EXPECT_EQ(GetLanguageDisplayName(1033), LanguageDisplayName{L"English"});
    EXPECT_EQ(GetLanguageDisplayName(2057).name, L"English (United Kingdom)");
    // The same language and the same false give different answers by system: version 5.1 marks the
    // name as not supported, while 4.0 returns it plain.
    EXPECT_EQ(GetLanguageDisplayName(1041, false, xp), (LanguageDisplayName{L"Japanese (not supported by OS)", false}));
    EXPECT_EQ(GetLanguageDisplayName(1041, false, nt4), LanguageDisplayName{L"Japanese"});
}

TEST(ScopedWindowDisabler, DisablesAndIsKnownToItsOwnerForItsLifetime)
{
    const CHostDialog host;
    // The owner lives outside the block, so it can still be asked once the disabler is gone.
    CScopedWindowDisabler::Owner owner;
    {
        const CScopedWindowDisabler disabler(host, &owner);
        EXPECT_FALSE(host.IsEnabled());
        EXPECT_TRUE(owner.IsActive());
    }
    EXPECT_TRUE(host.IsEnabled());
    EXPECT_FALSE(owner.IsActive());
}
} // namespace
} // namespace CorvaneClient
