/*
 * Exercises the wrappers of the common controls on real windows. Each test makes its controls on
 * the fixture's frame: handlers set on a control hear its notifications reflected, those set on
 * the frame hear them as the parent. Painting is judged by waiting for a pixel to take a colour,
 * and the order of notifications by the names that handlers append to the events. The tooltip
 * tests relay mouse messages by hand and count the control's attempts to show its tip.
 */
#include "framework/CommonControls.h"
#include "framework/RichEditCtrl.h"
#include "framework/TestWindows.h"
#include "framework/ToolTipCtrl.h"

namespace
{
constexpr UINT kControl = 100;
constexpr CRect kControlRect(10, 10, 310, 210);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class CColourBox : public COpen<CComboBox>
{
public:
    static constexpr int kRowHeight = 31;

private:
    // Windows asks for the height while a box with rows of fixed height is being created, so the
    // answer cannot depend on the items.
    void MeasureItem(MEASUREITEMSTRUCT& item) override { item.itemHeight = kRowHeight; }
    // The item's data is its colour, so a pixel of the closed box tells which item is selected.
    void DrawItem(const DRAWITEMSTRUCT& item) override { CDC(item.hDC).FillSolidRect(item.rcItem, item.itemData); }
};

class Control : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(CreateFrame(frame)); }

    // Takes a new device context at each try, since the painting comes only as messages are
    // handled. A point that is clipped away reads as CLR_INVALID, which equals none of the colours
    // used here, so the wait then ends in false.
    static bool Shows(CWindow window, CPoint client, COLORREF colour)
    {
        return WaitUntil([&] { return ::GetPixel(CAutoDC(window), client.x, client.y) == colour; });
    }

    COpen<CWnd> frame;
    Events events;
};
} // namespace

TEST_F(Control, AnOwnerDrawnComboBoxMeasuresDrawsAndHearsItsOwnSelection)
{
    CColourBox box;
    box.OnReflectedCommand(CBN_SELCHANGE, [&] { events.push_back("box"); });
    frame.OnCommand(kControl, CBN_SELCHANGE, [&] { events.push_back("parent"); });
    // With CBS_HASSTRINGS the box keeps the strings of its owner-drawn items. Without it AddString
    // would store the pointer as the item's data, and there would be no text to read back.
    ASSERT_TRUE(
        box.Create(WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, kControlRect, frame, kControl));
    box.SetItemData(box.AddString(L"Red"), kRed);
    box.SetItemData(box.AddString(L"Blue"), kBlue);
    // A selection made by the program sends no CBN_SELCHANGE, so the events are still empty when
    // the key is pressed.
    box.SetCurSel(0);
    EXPECT_EQ(box.GetItemHeight(0), CColourBox::kRowHeight);
    EXPECT_TRUE(Shows(box, {20, 12}, kRed));

    PressKey(box, VK_DOWN);
    // The box hears its own notification before the parent does, and handling it there does not
    // keep it from the parent.
    EXPECT_THAT(events, ElementsAre("box", "parent"));
    EXPECT_EQ(box.GetItemText(box.GetCurSel()), L"Blue");
    // The items are 0 and 1: an index past the end gives an empty text.
    EXPECT_EQ(box.GetItemText(2), L"");
    EXPECT_TRUE(Shows(box, {20, 12}, kBlue));
}

TEST_F(Control, TheParentColoursItsLabels)
{
    // The handler returns this handle whenever the label asks for its colours, and the label does
    // not take it over, so the brush is declared first and outlives the label.
    const CBrush brush(::CreateSolidBrush(kRed));
    frame.OnControlColors([&](CDC, HWND) { return brush.Get(); });
    CStatic label;
    ASSERT_TRUE(label.Create(WS_VISIBLE, kControlRect, frame));
    EXPECT_TRUE(Shows(label, {50, 50}, kRed));
}

TEST_F(Control, AListViewKeepsLongTextsAndItsCustomDrawIsReflected)
{
    const std::wstring longText(700, L'x');
    COpen<CListCtrl> list;
    // Custom draw comes in stages. Only the answer CDRF_NOTIFYITEMDRAW to the first one brings a
    // call for each item, and without it the stage that sets the background would not come.
    list.OnReflectedNotify(NM_CUSTOMDRAW, [](NMLVCUSTOMDRAW& draw) {
        draw.clrTextBk = draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT ? kBlue : draw.clrTextBk;
        return draw.nmcd.dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
    });
    int changed = -1;
    frame.OnNotify(kControl, LVN_ITEMCHANGED, [&](const NMLISTVIEW& change) { changed = change.iItem; });
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, kControlRect, frame, kControl));
    list.InsertColumn(0, L"Name", 150);
    list.InsertColumn(1, L"Note", 100);
    list.InsertItem(0, L"Ann");
    list.InsertItem(1, L"Bob", I_IMAGENONE, 42);
    list.SetItemText(1, 1, longText);
    list.SetCurSel(0);
    // The list is made without LVS_SINGLESEL and could hold both rows selected, so choosing the
    // second must also drop the first.
    list.SetCurSel(1);

    EXPECT_EQ(changed, 1);
    EXPECT_THAT(list.GetSelItems(), ElementsAre(1));
    EXPECT_EQ(list.GetItemText(1, 1), longText);
    EXPECT_EQ(list.GetItemData(1), 42);
    // Row 0 is not the selected one, so no highlight covers the colour, and the centre of its wide
    // column lies beyond its short text.
    EXPECT_TRUE(Shows(list, list.GetItemRect(0, LVIR_LABEL).CenterPoint(), kBlue));
}

TEST_F(Control, AClickedTabTellsItself)
{
    COpen<CTabCtrl> tabs;
    tabs.OnReflectedNotify(TCN_SELCHANGE, [&] { events.push_back("changed"); });
    ASSERT_TRUE(tabs.Create(WS_VISIBLE, kControlRect, frame, kControl));
    tabs.InsertItem(0, L"All");
    tabs.InsertItem(1, L"Ann");

    // The first tab inserted is the selected one, so a click on the second is a real change.
    Click(tabs, tabs.GetItemRect(1).CenterPoint());
    EXPECT_THAT(events, ElementsAre("changed"));
    EXPECT_EQ(tabs.GetItemText(tabs.GetCurSel()), L"Ann");
}

TEST_F(Control, RichTextIsAppendedInItsColour)
{
    CRichEditCtrl text;
    ASSERT_TRUE(text.Create(WS_VISIBLE | ES_MULTILINE | ES_READONLY, kControlRect, frame));
    text.AppendText(L"Ann:\r\n", kRed, CFE_BOLD);
    text.AppendText(L"hello", kBlue);

    // Rich edit keeps a line break as a single \r: "Ann:" takes the positions 0 to 3, the break 4
    // and "hello" 5 to 9, so the text ends at 10.
    EXPECT_EQ(text.GetTextRange(0, text.GetEndPosition()), L"Ann:\rhello");
    text.SetSel(0, 3);
    EXPECT_EQ(text.GetSelectionCharFormat().crTextColor, kRed);
}

TEST_F(Control, ScrollRequestsStayWithinTheRange)
{
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE | SBS_VERT, kControlRect, frame));
    // With a page of 30 in a range of 0 to 99 the last position is 99 - 30 + 1 = 70. From 50, a
    // line of 5 up gives 45 and a page up 20, while a page down would give 80 and stops at 70. The
    // bar itself does not move, so each case starts from 50.
    bar.SetScrollRange(0, 99, 30);
    bar.SetScrollPos(50);
    const std::pair<UINT, int> cases[] = {{SB_LINEUP, 45}, {SB_PAGEUP, 20}, {SB_PAGEDOWN, 70}, {SB_ENDSCROLL, 50}};
    for (const auto& [code, position] : cases)
        EXPECT_EQ(GetRequestedScrollPos(bar, SB_CTL, code, 5), position);
}

TEST_F(Control, ToolsAreWindowsOrRectangles)
{
    CButton button;
    CToolTipCtrl tips;
    ASSERT_TRUE(button.Create(WS_VISIBLE, kControlRect, frame) && tips.Create(frame));
    tips.AddTool(button, L"Old");
    // A window is one tool however often it is added: the second text replaces the first. A
    // rectangle is known by its window and id, here the frame and 1.
    tips.AddTool(button, L"Mute");
    tips.AddTool(frame, L"Corner", {0, 0, 10, 10}, 1);
    tips.UpdateTipText(L"Grip", frame, 1);

    EXPECT_EQ(tips.GetToolCount(), 2);
    EXPECT_EQ(tips.GetTipText(button), L"Mute");
    EXPECT_EQ(tips.GetTipText(frame, 1), L"Grip");
}

// The pointer rests on a button whose tip the person has already seen, when a dialog comes in front of its window and
// the window stays enabled: the Options sheet that the window owns, or a modal dialog that another window owns.
TEST_F(Control, ATipNeitherStaysNorComesBehindADialog)
{
    CButton button;
    CToolTipCtrl tips;
    ASSERT_TRUE(button.Create(WS_VISIBLE, kControlRect, frame) && tips.Create(frame));
    tips.AddTool(button, L"Show Menu");
    // A delay of one millisecond, so that the tests do not wait for the usual one.
    tips.Send(TTM_SETDELAYTIME, TTDT_INITIAL, 1);
    // The control tells the tool's window when its timer comes to show the tip, whether it then shows or not.
    int showings = 0;
    frame.OnNotify(TTN_SHOW, [&](NMHDR&) { ++showings; });
    // Near its top left corner, which the dialogs centred on the window leave free also at 144 dpi, where they are
    // larger: a point that they cover is theirs.
    const auto pointAtTheButton = [&] {
        const CPoint centre = button.ClientToScreen(button.GetClientRect().TopLeft() + CSize(10, 10));
        ::SetCursorPos(centre.x, centre.y);
        tips.RelayEvent({button, WM_MOUSEMOVE, 0, button.ScreenToClient(centre).ToLParam(), 0, centre});
        const int before = showings;
        // Waits for the attempt and not for the tip, because a tip that must stay away cannot be
        // waited for. Once the attempt is over, the tip's visibility is the answer.
        EXPECT_TRUE(WaitUntil([&] { return showings > before; }));
        return tips.IsVisible();
    };
    const auto activate = [](CWindow window) {
        ::SetForegroundWindow(window);
        return WaitUntil([&] { return ::GetActiveWindow() == window.Handle(); });
    };
    // The frame must still be enabled, or this would be a different case. The tip that was showing
    // has to be gone, and a new rest of the pointer must not bring it back. The close is posted,
    // so the dialog outlives these checks.
    const auto behind = [&](CWindow dialog) {
        EXPECT_TRUE(frame.IsEnabled());
        EXPECT_FALSE(tips.IsVisible());
        EXPECT_FALSE(pointAtTheButton());
        dialog.Post(WM_CLOSE);
    };

    // The tip has to be seen first, or its absence behind the dialog would prove nothing.
    ASSERT_TRUE(activate(frame) && pointAtTheButton());
    CDialog sheet(DialogWithButtons(L"Options"));
    ASSERT_TRUE(sheet.Create(frame) && activate(sheet));
    behind(sheet);
    sheet.DestroyWindow();

    ASSERT_TRUE(activate(frame) && pointAtTheButton());
    // Given no parent, the wizard does not disable the frame while it runs.
    CDialog wizard(DialogWithButtons(L"Wizard"));
    CModalScript script;
    script.When(L"Wizard", behind);
    wizard.DoModal();

    ASSERT_TRUE(activate(frame));
    // With the dialogs gone the tip works again: it was held back, not switched off.
    EXPECT_TRUE(pointAtTheButton());
}

// The pointer clicks a button and rests on it, while the menu that the click opened is open and after it has closed.
TEST_F(Control, AfterAClickATipComesBackOnlyOnceThePointerHasLeftTheTool)
{
    CButton button;
    CToolTipCtrl tips;
    ASSERT_TRUE(button.Create(WS_VISIBLE, kControlRect, frame) && tips.Create(frame));
    tips.AddTool(button, L"Show Menu");
    tips.Send(TTM_SETDELAYTIME, TTDT_INITIAL, 1);
    int showings = 0;
    frame.OnNotify(TTN_SHOW, [&](NMHDR&) { ++showings; });
    const auto relay = [&](UINT message, CWindow window, CPoint client) {
        const CPoint screen = window.ClientToScreen(client);
        ::SetCursorPos(screen.x, screen.y);
        tips.RelayEvent({window, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0u, client.ToLParam(), 0, screen});
    };
    const CPoint centre = button.GetClientRect().CenterPoint();
    const auto restOnTheButton = [&] {
        const int before = showings;
        relay(WM_MOUSEMOVE, button, centre);
        EXPECT_TRUE(WaitUntil([&] { return showings > before; }));
        return tips.IsVisible();
    };
    ::SetForegroundWindow(frame);
    ASSERT_TRUE(WaitUntil([&] { return ::GetActiveWindow() == frame.Handle(); }));
    ASSERT_TRUE(restOnTheButton());

    relay(WM_LBUTTONDOWN, button, centre);
    EXPECT_FALSE(tips.IsVisible());
    relay(WM_LBUTTONUP, button, centre);
    // Asked twice, since neither the first move after the click nor a later one may bring the tip
    // back.
    EXPECT_FALSE(restOnTheButton());
    EXPECT_FALSE(restOnTheButton());

    // The point (330, 230) of the frame lies outside the button, which ends at (310, 210), so the
    // tooltip sees the pointer leave its tool.
    relay(WM_MOUSEMOVE, frame, {kControlRect.right + 20, kControlRect.bottom + 20});
    EXPECT_TRUE(restOnTheButton());
}
