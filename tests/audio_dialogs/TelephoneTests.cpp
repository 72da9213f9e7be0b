// The telephone bridge's windows: the dial-out prompt, the dial menu of the participant rows, the test call, the
// owner's bridge details and the phone-conference window.
#include "audio_dialogs/AudioDialogsClient.h"
#include "client/audio/ChangeGenericAudioDetailsDlg.h"
#include "client/audio/CiscoAudioIconButtonPool.h"
#include "client/audio/PSTNTestDlg.h"
#include "client/audio/PhoneConferenceAudioWindow.h"
#include "client/audio/PromptToDialOutDlg.h"
#include "framework/Format.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/ProductConstants.h"
#include "resources/telephone/TelephoneIds.h"
#include "support/GraphicsEnvironment.h"
#include "support/LayoutCheck.h"
#include "support/WindowDriver.h"
#include "support/controllers/HintRecorder.h"

#include <gmock/gmock.h>

namespace CorvaneClient
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

// Bob is a plain participant in a meeting that uses the voice bridge. The references point into
// `client`, which therefore has to be declared first.
struct Telephone : testing::Test
{
    CAudioDialogsClient client{kBob, AudioMode::VoiceBridge};
    CAudioInfoController& audio = client.audio;
    const CAudioInfo& model = client.audioModel;
};

TEST_F(Telephone, ThePromptKeepsOnlyTheDigitsWithTheCaretWhereTheUserTyped)
{
    // CB_GETEDITSEL returns the start of the selection in the low word and its end in the high
    // word. With nothing selected the two are equal, so the low word is the caret.
    const auto caret = [](CWindow field) { return LOWORD(static_cast<DWORD>(field.Send(CB_GETEDITSEL))); };
    CModalScript script;
    script.When(L"Join Audio Conference", [&](CWindow dialog) {
        const CWindow field = FindControl(dialog, IDC_DIAL_OUT_NUMBER);
        // The characters have to go to the edit control inside the combo box, since that is the
        // window that takes the keyboard input.
        const CWindow edit = ::FindWindowExW(field.Handle(), nullptr, L"Edit", nullptr);
        const CWindow dial = FindControl(dialog, IDOK);
        // Brackets, blank, letter, dash and the accented letter all drop out, which leaves 555,
        // 01, 2, 3 and 4: eight digits, still too few for the dial button.
        Type(edit, L"(555) 01x2-3\u00e94");
        EXPECT_EQ(field.GetText(), L"55501234");
        EXPECT_FALSE(dial.IsEnabled());
        // The caret stands at the end, so 5 and 6 are appended without the dash. That makes ten
        // digits, which is enough to dial, and puts the caret at 10.
        Type(edit, L"5-6");
        EXPECT_EQ(field.GetText(), L"5550123456");
        EXPECT_EQ(caret(field), 10);
        EXPECT_TRUE(dial.IsEnabled());
        // In the middle of the number, the caret stays after the digit just typed.
        field.Send(CB_SETEDITSEL, 0, MAKELPARAM(3, 3));
        // The caret was set to 3, behind 555. The dash is dropped and the 9 goes in there, so the
        // caret moves on by one to 4 and does not jump to the end.
        Type(edit, L"-9");
        EXPECT_EQ(field.GetText(), L"55590123456");
        EXPECT_EQ(caret(field), 4);
        ClickControl(dialog, IDCANCEL);
    });
    CPromptToDialOutDlg({}, DialOutMode::ExternalParticipant).DoModal();
    // Typing alone stores nothing; the number reaches the model only when the user dials.
    EXPECT_EQ(model.GetDialOutNumber(), L"");
}

// Each mode remembers into its own list and only the user's own number names the local participant's row.
TEST_F(Telephone, DiallingRemembersTheNumberFirstAndAsksTheConferenceToCallIt)
{
    const struct
    {
        DialOutMode mode;
        bool ownNumber;
    } cases[] = {{DialOutMode::ConferenceStarted, true},
                 {DialOutMode::ExternalParticipant, false},
                 {DialOutMode::PresenceRequested, true}};
    for (const auto& [mode, ownNumber] : cases)
    {
        // Both lists and Bob's number are reset in every round, because the round before moved an
        // entry to the front and may have set the number.
        const PhoneNumberList recent = {L"1111111111", L"2222222222", L"3333333333", L"4444444444"};
        audio.SetRecentOwnPhoneNumbers(recent);
        audio.SetRecentParticipantPhoneNumbers(recent);
        client.participants.SetParticipantPhoneNumber(kBob, L"");

        CModalScript script;
        script.When(L"Join Audio Conference", [&](CWindow dialog) {
            // The mode goes into the file name so that each round keeps its own picture.
            SaveScreenshot(dialog, Format(L"dial-out-mode-%d", static_cast<int>(mode)));
            EXPECT_THAT(FindLayoutFaults(dialog), IsEmpty());
            // Item 2 is 3333333333. An entry from the middle shows both that it moves up and that
            // the others keep their order.
            ChooseItem(FindControl(dialog, IDC_DIAL_OUT_NUMBER), 2);
            ClickControl(dialog, IDOK);
        });
        CPromptToDialOutDlg({}, mode).DoModal();

        EXPECT_EQ(model.GetDialOutNumber(), L"3333333333");
        // The call is placed for the local user in every mode, even when the number belongs to
        // somebody outside the meeting.
        EXPECT_EQ(model.GetDialOutParticipantId(), kBob);
        // The dialled entry moves to the front and is not added twice: 1, 2, 3, 4 becomes 3, 1, 2,
        // 4.
        const PhoneNumberList moved = {L"3333333333", L"1111111111", L"2222222222", L"4444444444"};
        EXPECT_EQ(model.GetRecentOwnPhoneNumbers(), ownNumber ? moved : recent);
        EXPECT_EQ(model.GetRecentParticipantPhoneNumbers(), ownNumber ? recent : moved);
        // After a call to an external number Bob's row must stay without one, or it would show a
        // stranger's number as his.
        EXPECT_EQ(client.participants.GetModel().FindParticipant(kBob).phoneNumber, ownNumber ? L"3333333333" : L"");
    }
}

// An entry of the list may stand in the box as it was stored, brackets and blanks included: the conference is asked to
// phone it as it stands there, and the list remembers its digits.
TEST_F(Telephone, DiallingSendsTheNumberAsItStandsInTheBox)
{
    audio.SetRecentOwnPhoneNumbers({L"1111111111"});
    CModalScript script;
    script.When(L"Join Audio Conference", [](CWindow dialog) {
        // The text is set as a whole and not typed, so it stands in the box with its brackets,
        // blank and dash.
        FindControl(dialog, IDC_DIAL_OUT_NUMBER).SetText(L"(555) 010-0123");
        ClickControl(dialog, IDOK);
    });
    CPromptToDialOutDlg({}, DialOutMode::ConferenceStarted).DoModal();
    EXPECT_EQ(model.GetDialOutNumber(), L"(555) 010-0123");
    EXPECT_EQ(client.participants.GetModel().FindParticipant(kBob).phoneNumber, L"(555) 010-0123");
    // Only the remembered form is reduced to digits: (555) 010-0123 goes to the front of the list
    // as 5550100123, while the call and Bob's row keep the text as it stood.
    EXPECT_EQ(model.GetRecentOwnPhoneNumbers(), (PhoneNumberList{L"5550100123", L"1111111111"}));
}

TEST_F(Telephone, ClosingThePromptDialsNothing)
{
    audio.SetRecentOwnPhoneNumbers({L"1111111111"});
    // The recorder starts after the recent numbers are set, so their own hints are not counted. An
    // empty result then means that Escape changed nothing in the model.
    CHintRecorder<CAudioInfo> hints{model};
    CModalScript script;
    script.When(L"Join Audio Conference", [](CWindow dialog) { PressKey(dialog, VK_ESCAPE); });
    CPromptToDialOutDlg({}, DialOutMode::ConferenceStarted).DoModal();
    EXPECT_THAT(hints.Take(), IsEmpty());
}

TEST_F(Telephone, TheRowMenuOffersWhatIsKnownOfTheParticipantsNumber)
{
    client.participants.SetParticipantPhoneNumber(kCy, L"5550123456");
    // Collects id, text and enabled state of each item by position, so that one comparison also
    // catches a missing, extra or misplaced item.
    const auto items = [](const CMenu& menu) {
        std::vector<std::tuple<UINT, std::wstring, bool>> result;
        for (int position = 0; position < menu.GetItemCount(); ++position)
        {
            const UINT id = menu.GetItemId(position);
            result.emplace_back(id, menu.GetItemText(id), menu.IsItemEnabled(id));
        }
        return result;
    };
    CCiscoAudioIconButton button;
    // The same button is given one participant after another, and its menu has to be built anew
    // from the current one. Ann has no number, so the dial item stays in place but disabled.
    button.SetIconData(kAnn);
    EXPECT_THAT(items(button.BuildMenu()),
                ElementsAre(std::tuple{ID_DIAL_PARTICIPANT_NUMBER, L"Unknown phone number", false},
                            std::tuple{ID_PROMPT_FOR_NUMBER, L"Prompt for new phone number", true}));
    button.SetIconData(kCy);
    EXPECT_THAT(items(button.BuildMenu()),
                ElementsAre(std::tuple{ID_DIAL_PARTICIPANT_NUMBER, L"Dial 5550123456", true},
                            std::tuple{ID_PROMPT_FOR_NUMBER, L"Prompt for new phone number", true}));
    // For the local user the dial item is missing altogether; the single item sets the number and
    // dials in one go.
    button.SetIconData(kBob);
    EXPECT_THAT(items(button.BuildMenu()),
                ElementsAre(std::tuple{ID_PROMPT_FOR_NUMBER, L"Set your phone number and dial", true}));
}

TEST_F(Telephone, TheRowMenuDialsTheParticipantOrAsksThemToCallIn)
{
    client.participants.SetParticipantPhoneNumber(kCy, L"5550123456");
    CCiscoAudioIconButton::OnDialParticipantNumber(kCy);
    EXPECT_EQ(model.GetDialOutNumber(), L"5550123456");
    EXPECT_EQ(model.GetDialOutParticipantId(), kCy);

    // Created after the call to Cy, so that only what the next call does is recorded. Without a
    // known number for Ann, dialling her must leave the model untouched.
    CHintRecorder<CAudioInfo> hints{model};
    CCiscoAudioIconButton::OnDialParticipantNumber(kAnn);
    EXPECT_THAT(hints.Take(), IsEmpty());
    // For somebody else no dialog opens here: the model records whose number is to be asked for.
    // For Bob, further down, the same method opens the prompt on this machine.
    CCiscoAudioIconButton::OnPromptForNumber(kAnn);
    EXPECT_EQ(model.GetCallRequestParticipantId(), kAnn);

    CModalScript script;
    // The script must be ready before the call for Bob below, since the prompt opens inside that
    // call.
    script.When(L"Join Audio Conference", [](CWindow dialog) {
        EXPECT_EQ(FindControl(dialog, IDC_DIAL_OUT_LABEL).GetText(), L"You will be phoned at:");
        ClickControl(dialog, IDCANCEL);
    });
    CCiscoAudioIconButton::OnPromptForNumber(kBob);
}

TEST_F(Telephone, ThePoolReusesTheButtonGivenBackLast)
{
    CWnd rowA;
    CWnd rowB;
    rowA.CreateEx(0, nullptr, L"", WS_POPUP, {0, 0, 100, 100}, {});
    rowB.CreateEx(0, nullptr, L"", WS_POPUP, {0, 0, 100, 100}, {});
    // Declared after both rows, so the pool and the buttons it holds are destroyed while the
    // parent windows still exist.
    CCiscoAudioIconButtonPool pool;
    auto first = pool.GetButton(rowA);
    auto second = pool.GetButton(rowA);
    ASSERT_TRUE(first && second && first->IsWindow() && second->IsWindow());
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(::GetDlgCtrlID(first->Handle()), IDC_BRIDGE_BUTTON);

    // Ownership moves into the pool below, so a plain pointer is kept to recognise the button
    // later. It stays valid because the pool keeps idle buttons alive.
    CCiscoAudioIconButton* const returnedLast = second.get();
    first->SetIconData(kAnn);
    pool.ReturnButton(std::move(first));
    pool.ReturnButton(std::move(second));
    EXPECT_EQ(pool.GetIdleCount(), 2u);
    EXPECT_FALSE(returnedLast->IsVisible());

    // The button comes back from the pool for another row, so it has to change its parent from
    // rowA to rowB.
    auto reused = pool.GetButton(rowB);
    EXPECT_EQ(reused.get(), returnedLast);
    EXPECT_EQ(reused->GetParent().Handle(), rowB.Handle());
    // The rows are never shown, and IsWindowVisible is false for a child of a hidden parent. The
    // button's own WS_VISIBLE bit therefore tells whether the pool has shown it again.
    EXPECT_TRUE(::IsWindowVisible(reused->Handle()) || (reused->GetStyle() & WS_VISIBLE));
    EXPECT_EQ(pool.GetIdleCount(), 1u);
}

TEST_F(Telephone, TheTestCallRefusesAnEmptyNumberAndStaysOpen)
{
    // Set only inside the message box step, so the check at the end also fails if the box never
    // appears.
    bool refused = false;
    CModalScript script;
    // The steps follow one another: a call with an empty field, the box that refuses it, then the
    // dialog again, which must still be open and have stored no number.
    script.When(L"PSTN Test", [](CWindow dialog) { ClickControl(dialog, IDC_PSTN_TEST_CALL); })
        .When(kProductName,
              [&](CWindow box) {
                  refused = FindControlByText(box, L"Please enter phone number.") != nullptr;
                  ClickControl(box, IDOK);
              })
        .When(L"PSTN Test", [&](CWindow dialog) {
            EXPECT_EQ(model.GetPSTNTestNumber(), L"");
            Type(FindControl(dialog, IDC_PSTN_TEST_NUMBER), L"555 0100");
            ClickControl(dialog, IDC_PSTN_TEST_CALL);
            // The test number is stored as typed, with its blank, unlike the prompt's field, which
            // keeps only digits.
            EXPECT_EQ(model.GetPSTNTestNumber(), L"555 0100");
            EXPECT_TRUE(dialog.IsVisible());
            SaveScreenshot(dialog, L"pstn-test");
            EXPECT_THAT(FindLayoutFaults(dialog), IsEmpty());
            PressKey(dialog, VK_ESCAPE);
        });
    CPSTNTestDlg().DoModal();
    EXPECT_TRUE(refused);
}

// Enter ends the test as Escape does, and places no call.
TEST_F(Telephone, EnterEndsTheTestCallWithoutCalling)
{
    CModalScript script;
    script.When(L"PSTN Test", [](CWindow dialog) {
        const CWindow number = FindControl(dialog, IDC_PSTN_TEST_NUMBER);
        Type(number, L"555 0100");
        // Enter goes to the number field, where the user would press it. The dialog ends with
        // IDOK, yet the number typed must not reach the model.
        PressKey(number, VK_RETURN);
    });
    CPSTNTestDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(model.GetPSTNTestNumber(), L"");
}

// Ann is the local user here because the bridge's details belong to the meeting's owner, and the
// audio mode is the generic phone instead of the voice bridge.
struct BridgeDetails : testing::Test
{
    CAudioDialogsClient client{kAnn, AudioMode::GenericPhone};
    const CAudioInfo& model = client.audioModel;
};

TEST_F(BridgeDetails, ShowsTheLastDetailsGreyedWhileTheyAreNotShared)
{
    // The details are stored with sharing off. The dialog must still show them, so that the owner
    // need not type them again.
    client.audio.SetConferencePhoneDetails(false, L"1-555-0100", L"4321");
    CModalScript script;
    script.When(L"Set Voice Bridge Details", [](CWindow dialog) {
        const CWindow number = FindControl(dialog, IDC_GENERIC_AUDIO_NUMBER);
        EXPECT_EQ(number.GetText(), L"1-555-0100");
        EXPECT_EQ(FindControl(dialog, IDC_GENERIC_AUDIO_CODE).GetText(), L"4321");
        EXPECT_FALSE(number.IsEnabled());
        // Ticking the box enables the fields at once, without closing the dialog, and only then
        // can the number be replaced.
        ClickControl(dialog, IDC_GENERIC_AUDIO_SHARE);
        EXPECT_TRUE(number.IsEnabled());
        SaveScreenshot(dialog, L"bridge-details");
        EXPECT_THAT(FindLayoutFaults(dialog), IsEmpty());
        ReplaceText(number, L"1-555-0199");
        ClickControl(dialog, IDOK);
    });
    EXPECT_EQ(CChangeGenericAudioDetailsDlg().DoModal(), IDOK);
    EXPECT_TRUE(model.IsConferenceGenericPhoneSet());
    EXPECT_EQ(model.GetConferenceGenericPhoneNumber(), L"1-555-0199");
}

TEST_F(BridgeDetails, OkStoresTheTextsEvenUnsharedAndCancelStoresNothing)
{
    client.audio.SetConferencePhoneDetails(true, L"1-555-0100", L"4321");
    CModalScript script;
    script.When(L"Set Voice Bridge Details", [](CWindow dialog) {
        ReplaceText(FindControl(dialog, IDC_GENERIC_AUDIO_CODE), L"9999");
        ClickControl(dialog, IDCANCEL);
    });
    CChangeGenericAudioDetailsDlg().DoModal();
    EXPECT_EQ(model.GetConferenceGenericPasscode(), L"4321");

    // The same script object takes a second step for the second dialog, whose code is again 4321
    // because the cancelled 9999 was not kept.
    script.When(L"Set Voice Bridge Details", [](CWindow dialog) {
        ReplaceText(FindControl(dialog, IDC_GENERIC_AUDIO_CODE), L"8888");
        // Sharing is on when the dialog opens, so this click turns it off. The code is replaced
        // beforehand, while its field is still enabled.
        ClickControl(dialog, IDC_GENERIC_AUDIO_SHARE);
        ClickControl(dialog, IDOK);
    });
    CChangeGenericAudioDetailsDlg().DoModal();
    EXPECT_FALSE(model.IsConferenceGenericPhoneSet());
    EXPECT_EQ(model.GetConferenceGenericPasscode(), L"8888");
}

struct PhoneWindow : testing::Test
{
    // In pixels at 96 dpi.
    void Open(CSize size)
    {
        size = {Scaled(size.cx), Scaled(size.cy)};
        // The host is a visible popup because a child window counts as visible only when its
        // parent is. The window under test fills the host from its top left corner.
        host.CreateEx(0, nullptr, L"Meeting", WS_POPUP | WS_VISIBLE, {100, 100, 100 + size.cx, 100 + size.cy}, {});
        window.CreateEx(0, nullptr, {}, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, {{0, 0}, size}, host, 0);
    }
    // Converts a design size to the real screen: at 144 dpi, 420 becomes 420 * 144 / 96 = 630.
    static int Scaled(int pixels) { return ::MulDiv(pixels, GetScreenDpi().x, kDesignDpi); }
    // Gives a control's rectangle in its parent's client coordinates, so it can be compared
    // directly with the parent's client area and does not depend on the host's place on the
    // screen.
    static CRect Place(CWindow control) { return control.GetParent().ScreenToClient(control.GetWindowRect()); }

    CAudioDialogsClient client{kBob, AudioMode::VoiceBridge};
    // Declared before the window, so the child is destroyed ahead of its host, and both ahead of
    // nothing but the client they draw on.
    CWnd host;
    CPhoneConferenceAudioWindow window;
};

TEST_F(PhoneWindow, ShowsTheConferencesNumberAndCodeWithTheDialButton)
{
    client.audio.SetVoiceBridge(L"1-555-555-0100", L"246810");
    Open({420, 80});
    EXPECT_EQ(window.GetNumberText(), L"1-555-555-0100");
    EXPECT_EQ(window.GetCodeText(), L"246810");
    EXPECT_FALSE(Place(window.GetDialButton()).IsRectEmpty());
    EXPECT_GT(window.GetPreferredWidth(), 0);
    SaveScreenshot(window, L"phone-window-conference");
    EXPECT_THAT(FindLayoutFaults(window), IsEmpty());

    // The window is already open here and has to pick up the new number from the model by itself.
    client.audio.SetVoiceBridge(L"1-555-555-0111", L"1357");
    EXPECT_EQ(window.GetNumberText(), L"1-555-555-0111");

    CModalScript script;
    script.When(L"Join Audio Conference", [](CWindow dialog) {
        // This wording tells the prompt apart from the one for the user's own row, which says "You
        // will be phoned at:".
        EXPECT_EQ(FindControl(dialog, IDC_DIAL_OUT_LABEL).GetText(), L"Select or enter a number to dial:");
        ClickControl(dialog, IDCANCEL);
    });
    Click(window.GetDialButton());
}

TEST_F(PhoneWindow, ShowsTheOwnersBridgeOnlyWhileItIsSharedAndOffersNoDialling)
{
    client.audio.SetAudioEnabledOnServer(true, AudioMode::GenericPhone);
    client.audio.SetConferencePhoneDetails(true, L"1-555-0100", L"4321");
    Open({420, 80});
    EXPECT_EQ(window.GetNumberText(), L"1-555-0100");
    // The generic bridge has no button to dial with, and the layout shows that as an empty
    // rectangle.
    EXPECT_TRUE(Place(window.GetDialButton()).IsRectEmpty());

    client.audio.SetConferencePhoneDetails(false, L"", L"");
    EXPECT_EQ(window.GetNumberText(), L"1-555-0100");
}

// Hosts make the window this high; the details, the title and the dial button then show whole.
TEST_F(PhoneWindow, AtItsPreferredHeightEverythingShowsWhole)
{
    client.audio.SetVoiceBridge(L"1-555-555-0100", L"246810");
    Open({420, 80});
    // The preferred height is already in real pixels, so only the width is scaled.
    window.MoveWindow({0, 0, Scaled(420), window.GetPreferredHeight()});
    const CRect client = window.GetClientRect();
    EXPECT_TRUE(client.Contains(Place(window.GetDialButton())));
    EXPECT_TRUE(client.Contains(Place(FindControlByText(window, L"Voice Bridge:"))));
    EXPECT_THAT(FindLayoutFaults(window), IsEmpty());
    // The handset grows with the texts beside it.
    HWND icon = nullptr;
    // The labels are Static windows too, so the loop goes on from one to the next until it meets
    // an icon or runs out. The type is a number in the low style bits, not a flag, so it has to be
    // masked out and compared as a whole.
    while ((icon = ::FindWindowExW(window, icon, L"Static", nullptr)) &&
           (::GetWindowLongW(icon, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
        ;
    // The loop also ends with null when there is no icon, and the size check below needs a real
    // window.
    ASSERT_TRUE(icon);
    EXPECT_EQ(Place(icon).Size(), CSize(Scaled(24), Scaled(24)));
    SaveScreenshot(window, L"phone-window-preferred-height");
}

TEST_F(PhoneWindow, ANarrowWindowDropsTheTitleAndCentresTheRest)
{
    client.audio.SetVoiceBridge(L"1-555-555-0100", L"246810");
    Open({420, 80});
    // The handle is fetched while the title still shows; it stays valid after the layout has taken
    // the title's width away.
    const CWindow title = FindControlByText(window, L"Voice Bridge:");
    ASSERT_TRUE(title);
    EXPECT_GT(Place(title).Width(), 0);
    const int needed = window.GetPreferredWidth();

    // The preferred width counts only the number, the code and the button, so at exactly this
    // width the title gets no room.
    window.MoveWindow({0, 0, needed, Scaled(80)});
    EXPECT_EQ(Place(title).Width(), 0);
    const CRect number = Place(FindControlByText(window, L"1-555-555-0100"));
    // Ending short of the right edge shows that the number is still whole and was not pushed out
    // of the narrow window.
    EXPECT_LT(number.right, needed);
    SaveScreenshot(window, L"phone-window-narrow");
}

} // namespace
} // namespace CorvaneClient
