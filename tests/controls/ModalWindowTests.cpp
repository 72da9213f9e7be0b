/*
 * Opens real alerts, dialogs and a wizard and drives them from inside their modal loops. Such a
 * call returns only once its window has closed, so each test first gives the script a step for the
 * window's title; the step then checks the window and closes it. The test client supplies the
 * meeting state that decides about hatching, the hatching model that lists the windows, and the
 * server that records posted messages.
 */
#include "controls/CorvaneAutoHatchedAlert.h"
#include "controllers/sharing/HatchingController.h"
#include "controls/ControlTest.h"
#include "controls/CorvaneModal.h"
#include "registrations/LayoutMetrics.h"
#include "support/LayoutCheck.h"
#include "support/controllers/TestClient.h"

namespace CorvaneClient
{
namespace
{
using testing::ElementsAre;
using testing::IsEmpty;

class ModalWindows : public testing::Test
{
protected:
    // Reads the handles from the controller's model in the model's order, on which the ElementsAre
    // checks rely.
    std::vector<HWND> HatchedWindows() const
    {
        std::vector<HWND> windows;
        for (const HatchedWindow& entry : client.manager.GetHatchingController()->GetModel().GetHatchedWindows())
            windows.push_back(entry.window);
        return windows;
    }

    CTestClient client;
    CModalScript script;
};

std::unique_ptr<CAutoHatchingWnd> CreatePopup()
{
    auto window = std::make_unique<CAutoHatchingWnd>();
    window->CreateEx(0, nullptr, {}, WS_POPUP, {}, nullptr);
    return window;
}

TEST_F(ModalWindows, OnlyWindowsCreatedWhilePresentingAreHatched)
{
    client.JoinMeeting(1, 1);
    // This window exists before presenting begins, and the change of state does not add it
    // afterwards: it is missing from both lists below.
    const auto early = CreatePopup();
    client.ChangeState(AppState::Presenter);
    const auto popup = CreatePopup();

    script.When(L"Note", [&](CWindow alert) {
        EXPECT_THAT(HatchedWindows(), ElementsAre(popup->Handle(), alert.Handle()));
        ClickControl(alert, IDYES);
    });
    DoInformationAlertWithErrorCode(nullptr, L"Note", L"Text", L"OK");
    // The alert has left the list by the time its call returns, while the popup stays in it.
    EXPECT_THAT(HatchedWindows(), ElementsAre(popup->Handle()));

    client.ChangeState(AppState::MeetingList);
    popup->DestroyWindow();
}

TEST_F(ModalWindows, AnAlertAnswersWithItsButtonItsDefaultOrCancel)
{
    const auto ask = [&](const CModalScript::Step& step) {
        script.When(L"Ask", step);
        // An answer belongs to a text's place among the four, and empty texts keep their places.
        // Fourth therefore gives IDABORT, though just one text before it is not empty. Enter gives
        // IDNO, the answer of Second, which is the first text that is not empty.
        return DoAutoHatchedAlert(nullptr, L"Ask", L"Which?", AlertIcon::Question, {L"", L"Second", L"", L"Fourth"});
    };
    EXPECT_EQ(ask([](CWindow alert) { Click(FindControlByText(alert, L"Fourth")); }), IDABORT);
    EXPECT_EQ(ask([](CWindow) { PressKey(GetFocus(), VK_RETURN); }), IDNO);
    EXPECT_EQ(ask([](CWindow alert) { PressKey(alert, VK_ESCAPE); }), IDCANCEL);
    // One keep-alive at least for each of the three alerts above; the state of the client may add
    // others.
    EXPECT_THAT(client.server.GetPostedTypes(), testing::Contains(MessageType::ClientKeepAlive).Times(testing::Ge(3)));
}

// The message's text, as its static control draws it: each of its lines within the control, which keeps the box's
// margin on the right.
void ExpectTheTextInsideItsMargin(CWindow alert)
{
    CWindow control;
    // An alert's icon is a static control too, so the style has to tell it from the text.
    for (HWND child = ::GetWindow(alert, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (CWindow(child).GetWindowClass() == L"Static" && (CWindow(child).GetStyle() & SS_TYPEMASK) != SS_ICON)
            control = child;
    ASSERT_TRUE(control.IsWindow());
    const CRect placed = control.GetRectInParent();
    EXPECT_LE(placed.right, alert.GetClientRect().right - ScaleToScreenDpi(12));
    const CAutoDC dc(control.Handle());
    // A device context starts with the system's default font, which would give other line breaks
    // than the control's own.
    const CAutoSelectObject font(dc, control.GetFont());
    const int width = placed.Width();
    // Without DT_NOPREFIX the ampersand of "Save & leave?" would be taken for a mnemonic mark and
    // measured wrongly.
    const CSize drawn = dc.MeasureText(control.GetText(), width, DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    EXPECT_LE(drawn.cx, width);
    EXPECT_LE(drawn.cy, placed.Height());
}

TEST_F(ModalWindows, AnAlertGrowsWithItsTextsAndIsTopmostWithoutAParent)
{
    const CHostDialog host;
    const auto check = [&](const std::wstring& name, bool topmost) {
        // Captured by value, because the step runs after check has returned, when the string that
        // name refers to is gone.
        script.When(L"Corvane", [=](CWindow alert) {
            EXPECT_THAT(FindLayoutFaults(alert), IsEmpty());
            ExpectTheTextInsideItsMargin(alert);
            EXPECT_EQ((alert.GetExStyle() & WS_EX_TOPMOST) != 0, topmost);
            SaveScreenshot(alert, name);
            PressKey(alert, VK_ESCAPE);
        });
    };
    check(L"alert-error", true);
    // A run of 120 letters without a space tests the wrapping of a word wider than a usual line.
    DoErrorAlertWithErrorCode(nullptr, L"Corvane", L"Could not open http://" + std::wstring(120, L'x'), L"OK", E_FAIL);
    check(L"alert-buttons", false);
    DoAutoHatchedAlert(host, L"Corvane", L"Save & leave?", AlertIcon::Warning,
                       {L"Save the annotations and leave", L"Leave without saving anything", L"No", L"Help"});
}

TEST_F(ModalWindows, AWizardIsCountedTranslatedAndCancelledByItsDestruction)
{
    client.JoinMeeting(1, 1, AppState::Presenter);
    // Page and sheet share one title, so the step for "Step" finds the sheet whichever of the two
    // it shows.
    CPropertyPage page(CDialogTemplate(L"Step", WS_CHILD | WS_CAPTION | DS_SETFONT, {0, 0, 220, 80}));
    CCorvaneModalPropertySheet wizard(L"Step");
    wizard.AddPage(page);
    wizard.SetWizardMode();

    script.When(L"Step", [&](CWindow sheet) {
        EXPECT_THAT(HatchedWindows(), ElementsAre(sheet.Handle()));
        EXPECT_EQ(sheet.GetDlgItemText(CPropertySheet::kBackButton), L"< Back");
        EXPECT_EQ(sheet.GetDlgItemText(CPropertySheet::kNextButton), L"Next >");
        // A modal dialog within a modal sheet: the count is 2 while Inner is open, 1 after it
        // returns and 0 after the wizard.
        CCorvaneModalDialog(CDialogTemplate(L"Inner", WS_POPUP | WS_CAPTION, {0, 0, 80, 40}), sheet).DoModal();
        EXPECT_EQ(g_openModalCount, 1);
        // No button is pressed here. The loop has to notice that its window is gone, and DoModal
        // then answers IDCANCEL.
        DestroyWindow(sheet);
    });
    script.When(L"Inner", [](CWindow dialog) {
        EXPECT_EQ(g_openModalCount, 2);
        PressKey(dialog, VK_ESCAPE);
    });
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_EQ(g_openModalCount, 0);
    EXPECT_THAT(HatchedWindows(), IsEmpty());
}
} // namespace
} // namespace CorvaneClient
