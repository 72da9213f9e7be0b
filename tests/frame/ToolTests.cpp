/*
 * Drives the tab's two tool buttons and the dialog that sets a tool's width, colour and
 * transparency through window messages, then checks the controls and the tool model. One fixture
 * shares display 0 as presenter and puts both buttons on a tab, so that clicks and controller
 * calls meet in CCurrentToolController's model. The other opens the dialog by itself and clicks
 * its colour grid by cell index. Both make their test client current before their windows are
 * built. Where a modal window opens, a script that answers it is registered first.
 */
#include "client/conference/ConfigureToolDlg.h"
#include "client/conference/CorvaneTab.h"
#include "client/conference/ToolButton.h"
#include "controllers/annotation/CurrentToolController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "frame/DisplayWindow.h"
#include "resources/common/CommonIds.h"
#include "resources/tools/ToolsIds.h"
#include "support/TemporaryLanguage.h"
#include "support/Waiting.h"
#include "support/WindowDriver.h"
#include "support/controllers/TestClient.h"

#include <gtest/gtest.h>

namespace CorvaneClient
{
namespace
{

// A presenter who shares display 0 and may draw on it, with the tab and its two tool buttons.
struct ToolTab
{
    ToolTab()
    {
        client.mainWindow = parent;
        client.JoinMeeting(7, 7, AppState::Presenter);
        client.manager.GetUserInfoController()->SetInitialConnectComplete();
        client.manager.GetMonitorController()->SetSharedMonitor(0);
        client.manager.GetHostInfoPresenterController()->StartSharingDisplay({{0, 0, 800, 600}, 32, 0});
        client.manager.GetHostInfoPresenterController()->SetDisplayCaptureState(DisplayWindowState::Ready, 0);
        client.manager.GetCorvaneTabController()->SetTabShown(true);
        // The same key 0 is passed to every per-display call here, so the tab, its buttons and the
        // tool model speak of one display.
        display.SetWindowKey(0);
        tab = std::make_unique<CCorvaneTab>(parent, display);
        for (const auto& [element, kind] : {std::pair(TabElement::PointerButton, CToolButton::Kind::Pointer),
                                            std::pair(TabElement::ToolButton, CToolButton::Kind::Pen)})
            tab->SetButton(element, std::make_unique<CToolButton>(display, kind));
        client.manager.GetCorvaneTabController()->SetParentRect(parent.GetClientRect(), false, 0);
        PumpMessages();
    }
    // The tab goes first, while its parent window, its display and the client still exist.
    ~ToolTab() { tab.reset(); }

    CTextIconButton& Pen() { return *tab->GetButton(TabElement::ToolButton); }
    CTextIconButton& Pointer() { return *tab->GetButton(TabElement::PointerButton); }
    CCurrentToolController& Tools() { return *client.manager.GetCurrentToolController(); }
    ToolClass Tool() { return Tools().GetModel().GetToolClass(0); }
    // Sends the press and the release straight to the button, at a point in its own client area,
    // so the real mouse pointer plays no part.
    static void ClickButton(CWindow button)
    {
        button.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        button.Send(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    }

    CTestClient client;
    // Members are initialised in the order of declaration: standing here, this makes the client
    // current after it is built and before the window, the display and the tab are.
    bool current = (client.MakeCurrent(), true);
    CDisplayWindow parent;
    CPresenterDisplayInfo display;
    std::unique_ptr<CCorvaneTab> tab;
};

TEST(ToolButtons, FollowTheToolAndShowWhichDrawingToolItIs)
{
    ToolTab tab;
    EXPECT_TRUE(tab.Pointer().IsPressed());
    EXPECT_FALSE(tab.Pen().IsPressed());

    struct Case
    {
        // A pointer to the controller's method, so that one loop can run all three selections; its
        // argument is the display's key.
        void (CCurrentToolController::*select)(int);
        UINT image;
    };
    for (const Case& test : {Case{&CCurrentToolController::SelectPen, IDB_TOOL_PEN},
                             Case{&CCurrentToolController::SelectHighlighter, IDB_TOOL_HIGHLIGHTER},
                             Case{&CCurrentToolController::SelectEraser, IDB_TOOL_ERASER}})
    {
        (tab.Tools().*test.select)(0);
        EXPECT_TRUE(tab.Pen().IsPressed());
        EXPECT_FALSE(tab.Pointer().IsPressed());
        EXPECT_EQ(tab.Pen().GetImageResource(), test.image);
    }
    SaveScreenshot(tab.parent, L"tool-buttons-eraser");
}

// The button shows as pressed for the pen, the highlighter and the eraser alike, but a click
// treats them differently: the highlighter stays, while the eraser gives way to the pen.
TEST(ToolButtons, ThePenButtonTakesThePenTabOnlyFromAnotherTool)
{
    ToolTab tab;
    tab.Tools().SelectHighlighter(0);
    ToolTab::ClickButton(tab.Pen());
    EXPECT_TRUE(tab.Tools().GetModel().IsHighlighter(0)); // already drawing: nothing changes

    tab.Tools().SelectEraser(0);
    ToolTab::ClickButton(tab.Pen());
    EXPECT_EQ(tab.Tool(), ToolClass::Pen);

    ToolTab::ClickButton(tab.Pointer());
    EXPECT_EQ(tab.Tool(), ToolClass::Cursor);
}

TEST(ToolButtons, ThePenButtonIsInactiveWithoutInkAndPutsThePenDown)
{
    ToolTab tab;
    // The tab starts with the pointer, so the pen has to be taken first for the fall back to the
    // cursor to show.
    tab.Tools().SelectPen(0);
    tab.client.manager.GetControlSettingsController()->SetEnableInk(false);
    EXPECT_TRUE(WaitUntil([&] { return tab.Pen().IsInactive(); })); // at the turn, as the tab follows the meeting
    EXPECT_EQ(tab.Tool(), ToolClass::Cursor);
}

TEST(ToolButtons, ADoubleClickOnThePenButtonChangesThePenThroughItsDialog)
{
    ToolTab tab;
    tab.Tools().SelectPen(0);
    CModalScript script;
    // Registered before the double click, because the dialog runs inside that message and the
    // checks follow directly after it.
    script.When(L"Configure Tool Settings", [](CWindow dialog) {
        ReplaceText(FindControl(dialog, IDC_TOOL_WIDTH), L"7 px");
        // Red is the first colour of the second row.
        const CRect grid = FindControl(dialog, IDC_TOOL_SWATCH_GRID).GetWindowRect();
        // The grid has four columns and four rows, so centres lie at odd eighths: in a grid of 80
        // by 80, red is 10 from the left and 30 from the top. The dialog gets the mouse messages
        // itself, hence the change from screen to client coordinates.
        const CPoint red =
            dialog.ScreenToClient(CPoint(grid.left + grid.Width() / 8, grid.top + 3 * grid.Height() / 8));
        dialog.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(red.x, red.y));
        dialog.Send(WM_LBUTTONUP, 0, MAKELPARAM(red.x, red.y));
        SaveScreenshot(dialog, L"configure-tool");
        ClickControl(dialog, IDOK);
    });
    tab.Pen().Send(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(tab.Tools().GetModel().GetToolWidth(0), 7);
    EXPECT_EQ(tab.Tools().GetModel().GetToolColor(0), RGB(255, 0, 0));
}

TEST(ConfigureToolDlg, ReadsTheLeadingNumberOfAWidth)
{
    // Text without a leading number, and empty text, give 0, which lies below the smallest width
    // the dialog accepts.
    const std::pair<const wchar_t*, int> cases[] = {{L"1 px", 1}, {L"32 px", 32}, {L"7", 7}, {L"px", 0}, {L"", 0}};
    for (const auto& [text, width] : cases)
        EXPECT_EQ(CConfigureToolDlg::ParseWidth(text), width) << text;
}

struct OpenDialog
{
    // The dialog starts with a width of 5. Its constructor takes parent, which must therefore stay
    // declared above it.
    explicit OpenDialog(COLORREF color, bool transparent = false) : dialog(5, transparent, color, parent, -1)
    {
        dialog.Create(parent);
        PumpMessages();
    }
    ~OpenDialog() { dialog.DestroyWindow(); }

    CWindow Box() const { return FindControl(dialog, IDC_TOOL_TRANSPARENT); }
    // Cells count from 0 along the rows. Index 6 is column 2, row 1, so its centre lies at 5/8 of
    // the width and 3/8 of the height.
    CPoint CellCentre(int index) const
    {
        const CRect grid = dialog.GetSwatchGridRect();
        const int column = index % 4, row = index / 4;
        return {grid.left + (2 * column + 1) * grid.Width() / 8, grid.top + (2 * row + 1) * grid.Height() / 8};
    }
    void ClickCell(int index)
    {
        const CPoint point = CellCentre(index);
        dialog.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        dialog.Send(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }

    CTestClient client;
    bool current = (client.MakeCurrent(), true);
    CDisplayWindow parent;
    CConfigureToolDlg dialog;
};

TEST(ConfigureToolDlg, WhiteCannotBeTransparent)
{
    OpenDialog white(RGB(255, 255, 255), true);
    EXPECT_FALSE(white.Box().IsEnabled());
    EXPECT_FALSE(white.Box().Send(BM_GETCHECK));

    OpenDialog blue(RGB(0, 0, 255), true);
    EXPECT_TRUE(blue.Box().Send(BM_GETCHECK));
    blue.ClickCell(0); // white
    EXPECT_FALSE(blue.Box().IsEnabled());
    EXPECT_FALSE(blue.Box().Send(BM_GETCHECK));
    // Leaving white enables the box again but does not bring back the tick that white removed.
    blue.ClickCell(4); // red
    EXPECT_TRUE(blue.Box().IsEnabled());
    EXPECT_FALSE(blue.Box().Send(BM_GETCHECK));
}

TEST(ConfigureToolDlg, EveryCellOfTheGridGivesItsColour)
{
    // A colour that matches no cell, so nothing is selected at first and the first click is seen
    // to change something.
    OpenDialog dialog(RGB(1, 2, 3));
    EXPECT_EQ(dialog.dialog.GetSelectedSwatch(), -1);
    for (int index = 0; index < 16; ++index)
    {
        EXPECT_EQ(dialog.dialog.HitTestSwatch(dialog.CellCentre(index)), index);
        dialog.ClickCell(index);
        EXPECT_EQ(dialog.dialog.GetSelectedSwatch(), index);
    }
}

TEST(ConfigureToolDlg, ATypedWidthOutsideTheRangeIsRefusedAndCorrected)
{
    OpenDialog dialog(RGB(0, 0, 255));
    const CWindow combo = FindControl(dialog.dialog, IDC_TOOL_WIDTH);
    // A width beyond either end goes to the nearer bound: 45 becomes 32, and 0 becomes 1.
    for (const auto& [typed, shown] : {std::pair(L"45", L"32 px"), std::pair(L"0", L"1 px")})
    {
        bool alerted = false;
        CModalScript script;
        // The alert opens while the dialog handles the edit notification, so its answer must be
        // ready by then; the flag proves that it appeared.
        script.When(L"Invalid Width", [&](CWindow alert) {
            alerted = true;
            alert.Send(WM_COMMAND, IDCANCEL);
        });
        combo.SetText(typed);
        // Sends the notification that typing would cause, with the control's id in the low word
        // and the code in the high word.
        dialog.dialog.Send(WM_COMMAND, MAKEWPARAM(IDC_TOOL_WIDTH, CBN_EDITCHANGE), combo.Handle());
        EXPECT_TRUE(alerted) << typed;
        EXPECT_EQ(combo.GetText(), shown);
    }
}

// A downloaded translation is no format to trust: one that wants other arguments gives way to the English text.
TEST(ConfigureToolDlg, ShowsTheWidthInEnglishWhereItsTranslationWantsOtherArguments)
{
    const CTemporaryLanguage german(L"\"%d px\" = \"%s%s%s%s%s%s%s%s\";\n\"Width\" = \"Breite\";\n");
    // Had the translation not been loaded, the width would be in English anyway and the test would
    // prove nothing.
    ASSERT_TRUE(german.IsInUse());
    OpenDialog dialog(RGB(0, 0, 255));
    EXPECT_EQ(FindControl(dialog.dialog, IDC_TOOL_WIDTH).GetText(), L"5 px");
}

} // namespace
} // namespace CorvaneClient
