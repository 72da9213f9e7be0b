/*
 * The tests open the join dialogs as real windows over a test client's controllers, type and click
 * in them, and then check the controls, the controllers' models and the messages sent to the
 * server. DoModal returns only when its dialog has closed, so the steps for a modal dialog are put
 * into a CModalScript beforehand, each under the title of the window it waits for. The invitation
 * dialog is not modal: it is created hidden, shown through the window position controller and
 * driven directly. The text of the invitation mail is also tested without a window. Many dialogs
 * are checked for layout faults in English and again in pseudo-translation.
 */
#include "client/join/ChangeConferenceNamePasswordDlg.h"
#include "client/join/ConferenceDetailsDlg.h"
#include "client/join/InvitationEmail.h"
#include "client/join/InviteDlg.h"
#include "client/join/KnockToJoinDlg.h"
#include "client/join/OneTouchShareSupportDlg.h"
#include "controllers/application/ExternalCommandController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ConferenceListController.h"
#include "controllers/meeting/KnockToJoinController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controls/ControlSizing.h"
#include "localisation/LocalizedString.h"
#include "localisation/PseudoTranslation.h"
#include "protocol/ControlMessages.h"
#include "protocol/LifecycleMessages.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/RegistryNames.h"
#include "resources/join/JoinIds.h"
#include "settings/Registry.h"
#include "support/GraphicsEnvironment.h"
#include "support/LayoutCheck.h"
#include "support/TemporaryLanguage.h"
#include "support/WindowDriver.h"
#include "support/controllers/TestClient.h"

#include <gmock/gmock.h>

using namespace CorvaneClient;
using namespace testing;

namespace
{
// Only the arguments of JoinMeeting say who owns the meeting. In the renaming test kMe is the
// owner, and kOwner is just another participant, called Third.
constexpr std::uint32_t kMe = 1;
constexpr std::uint32_t kOwner = 2;
constexpr std::uint32_t kOther = 3;

// Runs a check on the window with the English texts and again with the longer pseudo-translated ones.
void ForBothLanguages(const std::function<void(const std::wstring& suffix)>& check)
{
    // A check must create its window itself, so that the window is built with the language of that
    // round.
    for (const bool pseudo : {false, true})
    {
        RegWriteDWORD(HKEY_CURRENT_USER, RegistryKey::kLanguage, L"EnablePseudoTranslation", pseudo);
        RegWriteDWORD(HKEY_CURRENT_USER, RegistryKey::kLanguage, L"PseudoTranslation", pseudo);
        // The two settings are written first, because this call is what puts them into effect.
        InitPseudoTranslation();
        check(pseudo ? L"-pseudo" : L"");
    }
    // Ends the pseudo-translation, so that what follows, in this test and in later ones, sees the
    // English texts again.
    RegWriteDWORD(HKEY_CURRENT_USER, RegistryKey::kLanguage, L"EnablePseudoTranslation", 0);
    InitPseudoTranslation();
}

void ExpectTidy(CWindow window, const std::wstring& name)
{
    // The picture is taken before the check, so there is one to look at when a fault is reported.
    SaveScreenshot(window, name);
    // Each wide character is cut down to a char, which is enough for the plain ASCII names used
    // here.
    EXPECT_THAT(FindLayoutFaults(window), IsEmpty()) << std::string(name.begin(), name.end());
}

// Sending a second message with the same id and another name renames the participant; the test of
// the owner's rename relies on that.
CParticipantMessage Presence(std::uint32_t id, const std::wstring& name)
{
    CParticipantMessage message;
    message.userId = id;
    message.userName = name;
    message.present = true;
    return message;
}

class Dialogs : public Test
{
protected:
    // Reads the message from the controller's model, so a refusal can be checked without a step
    // for a message box.
    std::wstring LastError() const { return manager.GetSimpleMessageController()->GetModel().GetMessage().text; }

    CTestClient client;
    // Refers into client, so client must stay declared before it: members are initialised in the
    // order of their declaration.
    CControllerManager& manager = client.manager;
};

// Knocking.

class Knocking : public Dialogs
{
protected:
    Knocking()
    {
        // The meeting is in the list, allows knocking and is the current conference under the same
        // id. The answer in the first test must carry this id too.
        CConferenceListEntry meeting;
        meeting.conferenceId = L"m1";
        meeting.conferenceName = L"Design review";
        meeting.hasPassword = true;
        meeting.knockEnabled = true;
        manager.GetConferenceListController()->SetConferencesForServer({meeting}, L"localhost");
        manager.GetKnockToJoinController()->SetKnockEnabled(true);
        manager.GetConferenceInfoController()->SetConferenceId(L"m1");
    }

    CKnockToJoinController& Knock() const { return *manager.GetKnockToJoinController(); }
};

// Each case opens a new dialog. The answer is given from within the script, while DoModal is still
// running, and so decides what DoModal returns: IDOK for Allowed, IDCANCEL for the other three.
TEST_F(Knocking, TheOwnersAnswerEndsTheDialogAndOnlyAnAllowLetsTheUserIn)
{
    struct Case
    {
        KnockStatus answer;
        int result;
    };
    // Blocked comes last: after it, the meeting takes no more knocks from this user.
    for (const Case test : {Case{KnockStatus::Allowed, IDOK}, Case{KnockStatus::Denied, IDCANCEL},
                            Case{KnockStatus::TimedOut, IDCANCEL}, Case{KnockStatus::Blocked, IDCANCEL}})
    {
        CModalScript script;
        script.When(LoadLocalizedString(L"Knock"), [&](CWindow dialog) {
            EXPECT_TRUE(FindControl(dialog, IDC_KNOCK_MESSAGE).HasFocus());
            Type(FindControl(dialog, IDC_KNOCK_MESSAGE), L"Let me in");
            ClickControl(dialog, IDC_KNOCK_BUTTON);
            // After the knock the same window turns into a waiting view: the name field goes and
            // the button to cancel the knock appears.
            EXPECT_TRUE(FindControl(dialog, IDC_KNOCK_CANCEL_KNOCK).IsVisible());
            EXPECT_FALSE(FindControl(dialog, IDC_KNOCK_NAME).IsVisible());
            // The dialog was opened with "  Bob ", so this also shows that the spaces around a
            // name are dropped.
            EXPECT_EQ(Knock().GetModel().GetRequest().name, L"Bob");
            EXPECT_EQ(Knock().GetModel().GetRequest().message, L"Let me in");
            Knock().HandleKnockResponse(L"m1", test.answer);
        });
        CKnockToJoinDlg dialog(L"  Bob ");
        EXPECT_EQ(dialog.DoModal(), test.result);
    }
}

TEST_F(Knocking, EnterInAFieldKnocksAndABlankNameIsRefused)
{
    CModalScript script;
    script.When(LoadLocalizedString(L"Knock"), [&](CWindow dialog) {
        const CWindow name = FindControl(dialog, IDC_KNOCK_NAME);
        ReplaceText(name, L"   ");
        // Enter in the field acts as the Knock button does. Three spaces count as no name, so the
        // message is shown and no knock begins.
        PressKey(name, VK_RETURN);
        EXPECT_EQ(LastError(), L"Please enter a user name.");
        EXPECT_FALSE(Knock().GetModel().IsKnocking());

        // Leaving the name blank puts the logon name back.
        const CWindow message = FindControl(dialog, IDC_KNOCK_MESSAGE);
        Type(message, L"hi");
        EXPECT_EQ(name.GetText(), GetLogonUserName(false));
        ReplaceText(name, L"Carol");
        // This time Enter comes from the other field, and the name is filled in, so the knock goes
        // out.
        PressKey(message, VK_RETURN);
        EXPECT_TRUE(Knock().GetModel().IsKnocking());
        ClickControl(dialog, IDC_KNOCK_CANCEL_KNOCK);
    });
    CKnockToJoinDlg dialog(L"Bob");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(Knock().GetModel().GetStatus(), KnockStatus::Cancelled);
    // The name typed for the knock stays the user's name, although the knock was cancelled.
    EXPECT_EQ(manager.GetUserInfoController()->GetModel().GetUserName(), L"Carol");
}

TEST_F(Knocking, ABlankNameBecomesTheLogonNameAndTheButtonsStandTwelvePixelsApartAt96Dpi)
{
    ForBothLanguages([&](const std::wstring& suffix) {
        CModalScript script;
        script.When(LoadLocalizedString(L"Knock"), [&](CWindow dialog) {
            // The dialog is opened with a single space as the name. The check after both rounds
            // makes sure that the logon name is not empty, as two empty texts would be equal here
            // too.
            EXPECT_EQ(FindControl(dialog, IDC_KNOCK_NAME).GetText(), GetLogonUserName(false));
            EXPECT_EQ(FindControl(dialog, IDC_KNOCK_MESSAGE).Send(EM_GETLIMITTEXT), 140);
            const CRect knock = FindControl(dialog, IDC_KNOCK_BUTTON).GetWindowRect();
            const CRect cancel = FindControl(dialog, IDC_KNOCK_CANCEL).GetWindowRect();
            // The gap grows with the screen's resolution but not below 96 dpi: 12 pixels at 96,
            // and 12 * 144 / 96 = 18 at 144.
            EXPECT_EQ(cancel.left - knock.right, MulDiv(12, std::max(GetScreenDpi().x, 96), 96));
            ExpectTidy(dialog, L"knock" + suffix);
            // The blank name was replaced by the logon name, so the knock is accepted, and the
            // waiting view can be checked in the same window.
            ClickControl(dialog, IDC_KNOCK_BUTTON);
            ExpectTidy(dialog, L"knock-waiting" + suffix);
            // Posted, so that this step returns before the dialog begins to close.
            PostMessageW(dialog, WM_CLOSE, 0, 0);
        });
        CKnockToJoinDlg(L" ").DoModal();
    });
    EXPECT_FALSE(GetLogonUserName(false).empty());
}

// The invitation.

InvitationDetails Invitation()
{
    // The values carry what the composer has to deal with: a percent sign, spaces around the
    // password, and a link with a port, a path and a query. Tests that need something else change
    // their own copy.
    InvitationDetails details;
    details.meetingUrl = L"http://meet.example:8080/CL?cid=42";
    details.meetingName = L"Q3 100% done";
    details.password = L" s3cret ";
    details.userName = L"Alice";
    return details;
}

TEST(InvitationEmail, WritesEveryPercentSignEscapedAndTheLinesAsTheMailLinkNeedsThem)
{
    const InvitationEmail email = ComposeInvitationEmail(Invitation());
    EXPECT_THAT(email.address, IsEmpty());
    EXPECT_EQ(email.subject, L"Alice has invited you to join the meeting \"Q3 100%25 done\"");
    // In a mail link a percent sign starts an escape, so %0d%0a ends a line, %09 is a tab, and the
    // sign in "100% done" has to become %25. The server is the link's host and port without the
    // path, and the password has lost its outer spaces.
    EXPECT_EQ(email.body, L"You've been invited to join a meeting using Quelm Corvane.%0d%0a%0d%0a"
                          L"%09Server:  meet.example:8080%0d%0a"
                          L"%09Meeting name:  Q3 100%25 done%0d%0a"
                          L"%09Password:  s3cret%0d%0a"
                          L"%0d%0a"
                          L"Click this link to download Quelm Corvane software and join the meeting:%0d%0a"
                          L"%09http://meet.example:8080/CL?cid=42%0d%0a"
                          L"%0d%0a%0d%0a"
                          L"To join the meeting manually:%0d%0a"
                          L"%091. Download and run Quelm Corvane from: http://meet.example:8080%0d%0a"
                          L"%092. Select \"Q3 100%25 done\" from the list of meetings.%0d%0a"
                          L"%093. Enter the password if needed, and click \"Join Meeting\".%0d%0a");
}

TEST(InvitationEmail, TellsOnlyWhatThereIs)
{
    struct Case
    {
        const char* name;
        std::function<void(InvitationDetails&)> change;
        // A piece of the body that must be there; the next field is one that must not. Some pieces
        // include line ends, so they also fix how many blank lines come before the following
        // paragraph.
        const wchar_t* present;
        const wchar_t* absent;
    };
    const Case cases[] = {
        {"blank password", [](auto& d) { d.password = L"  "; }, L"Meeting name:", L"Password:"},
        {"bridge without code",
         [](auto& d) {
             // The number is written without its outer spaces, and with no code the blank line and
             // the link follow at once.
             d.bridge = {{L" 555 0100 ", L""}};
         },
         L"%09Voice Bridge:  555 0100%0d%0a%0d%0aClick", L"Voice Bridge Code:"},
        {"bridge with code",
         [](auto& d) {
             // The # goes out as it is. The absent text is a real tab, since tabs may appear only
             // as %09.
             d.bridge = {{L"555 0100", L"77#"}};
         },
         L"%09Voice Bridge Code:  77#%0d%0a%0d%0a", L"\t"},
        {"bridge without number",
         [](auto& d) {
             // A code without a number is left out as well. "Voice Bridge" is also the start of
             // "Voice Bridge Code:", so one absent text rules out both lines.
             d.bridge = {{L"", L"77"}};
         },
         L"Password:", L"Voice Bridge"},
        {"no link", [](auto& d) { d.meetingUrl.clear(); }, L"%0d%0a%0d%0a%0d%0a%0d%0aTo join", L"Click this link"},
        {"meeting room", [](auto& d) { d.meetingRoomClient = true; },
         L"download Quelm Corvane software: %0d%0a%09http://", L"and join the meeting:"},
    };
    for (const Case& test : cases)
    {
        // Each case changes a fresh copy, so the changes do not add up.
        InvitationDetails details = Invitation();
        test.change(details);
        const std::wstring body = ComposeInvitationEmail(details).body;
        EXPECT_THAT(body, HasSubstr(test.present)) << test.name;
        EXPECT_THAT(body, Not(HasSubstr(test.absent))) << test.name;
    }
}

TEST(InvitationEmail, OlderSystemsGetShortNamesAndSomeLanguagesGetEnglish)
{
    InvitationDetails details = Invitation();
    // This is a system of the Windows 9x family. For it the name of 40 letters is cut to 32 with
    // three dots after it, and the body begins at the server line, without the introduction.
    details.windows = {VER_PLATFORM_WIN32_WINDOWS, 4, 0};
    details.meetingName = std::wstring(40, L'm');
    const InvitationEmail email = ComposeInvitationEmail(details);
    EXPECT_THAT(email.subject, EndsWith(L"\"" + std::wstring(32, L'm') + L"...\""));
    EXPECT_THAT(email.body, StartsWith(L"%09Server:"));

    const WindowsVersion xpSp1{VER_PLATFORM_WIN32_NT, 5, 1, 2600, L"Service Pack 1"};
    const WindowsVersion xpSp2{VER_PLATFORM_WIN32_NT, 5, 1, 2600, L"Service Pack 2"};
    // Both the language and the service pack count: Japanese falls back to English on Service Pack
    // 1 but not on 2, and German does not even on 1.
    EXPECT_TRUE(IsInvitationInEnglish(L"Japanese", xpSp1));
    EXPECT_FALSE(IsInvitationInEnglish(L"Japanese", xpSp2));
    EXPECT_FALSE(IsInvitationInEnglish(L"German", xpSp1));
}

class Inviting : public Dialogs
{
protected:
    Inviting()
    {
        // Sets up a meeting owned by someone else, with a link and a password, so each part of the
        // invitation has something to show.
        client.JoinMeeting(kMe, kOwner);
        CConferenceInfoController& meeting = *manager.GetConferenceInfoController();
        meeting.SetConferenceName(L"Design review");
        meeting.SetJoinLink(L"http://meet.example:8080/CL?cid=42");
        meeting.SetConferencePassword(L"s3cret");
        meeting.SetPasswordProtected(true);
        // The meeting knows its owner only by id; this message supplies the name that the dialog
        // shows.
        manager.GetParticipantListController()->HandleParticipantMessage(Presence(kOwner, L"Alice"));
        mail.Subscribe(manager.GetExternalCommandController());
    }

    // Returns the dialog already visible. Creating it must not show it; the change in the window
    // position controller does. The checks are EXPECT because ASSERT returns without a value and
    // cannot be used in a function that returns one.
    std::unique_ptr<CInviteDlg> Open()
    {
        auto dialog = std::make_unique<CInviteDlg>();
        EXPECT_TRUE(dialog->Create(nullptr));
        EXPECT_FALSE(dialog->IsVisible());
        manager.GetWindowPositionController()->HandleSetWindowVisible(WindowKind::Invite, true);
        EXPECT_TRUE(dialog->IsVisible());
        return dialog;
    }

    std::wstring body;
    // Keeps the body of the latest mail. It is declared after body, so it is destroyed first and
    // its callback cannot write to a string that is gone.
    CObserver<CExternalCommandData> mail{[this] { body = mail->GetEmailBody(); }};
};

TEST_F(Inviting, TheMailCarriesTheLinkAndThePasswordOnlyWhenTicked)
{
    const auto dialog = Open();
    EXPECT_EQ(dialog->GetDlgItemText(IDC_INVITE_OWNER), L"Alice");
    EXPECT_EQ(dialog->GetDlgItemText(IDC_INVITE_URL), L"http://meet.example:8080/CL?cid=42");
    EXPECT_TRUE(dialog->IsDlgButtonChecked(IDC_INVITE_INCLUDE_PASSWORD));
    ClickControl(*dialog, IDC_INVITE_EMAIL);
    EXPECT_THAT(body, HasSubstr(L"%09http://meet.example:8080/CL?cid=42"));
    EXPECT_THAT(body, HasSubstr(L"Password:  s3cret"));
    EXPECT_FALSE(dialog->IsVisible());

    // Sending the mail has hidden the dialog, so it has to be shown again before the second round.
    manager.GetWindowPositionController()->HandleSetWindowVisible(WindowKind::Invite, true);
    // The box was ticked from the start, so this click clears it.
    ClickControl(*dialog, IDC_INVITE_INCLUDE_PASSWORD);
    ClickControl(*dialog, IDC_INVITE_EMAIL);
    // body still holds the first mail with the password, so this passes only if a second mail has
    // replaced it.
    EXPECT_THAT(body, Not(HasSubstr(L"s3cret")));
}

// The owner who renames herself while the dialog is open is named as she is now.
TEST_F(Inviting, FollowsTheOwnersRename)
{
    const auto dialog = Open();
    manager.GetParticipantListController()->HandleParticipantMessage(Presence(kOwner, L"Alice Ng"));
    EXPECT_EQ(dialog->GetDlgItemText(IDC_INVITE_OWNER), L"Alice Ng");
}

TEST_F(Inviting, AUserLetInByKnockingCannotGiveThePasswordAway)
{
    // The meeting still has its password and the box is not touched, so it is this flag alone that
    // keeps the password out of the mail.
    manager.GetUserInfoController()->SetKnockingToJoin(true);
    const auto dialog = Open();
    EXPECT_FALSE(dialog->GetDlgItem(IDC_INVITE_VIEW_PASSWORD).IsVisible());
    EXPECT_FALSE(dialog->GetDlgItem(IDC_INVITE_INCLUDE_PASSWORD).IsEnabled());
    ClickControl(*dialog, IDC_INVITE_EMAIL);
    EXPECT_THAT(body, Not(HasSubstr(L"s3cret")));
}

TEST_F(Inviting, ShowsTheBridgeOnlyWithANumberAndIsTidy)
{
    CAudioInfoController& audio = *manager.GetAudioInfoController();
    // The rows need a telephone kind of audio and shared details; without either, no number would
    // make them appear.
    audio.SetAudioEnabledOnServer(true, AudioMode::VoiceBridge);
    audio.SetConferencePhoneDetails(true, L"", L"");
    ForBothLanguages([&](const std::wstring& suffix) {
        // The round before ended with a number and a code, so both are cleared to start again from
        // nothing.
        audio.SetVoiceBridge(L"", L"");
        const auto dialog = Open();
        EXPECT_FALSE(dialog->GetDlgItem(IDC_INVITE_BRIDGE).IsVisible());
        // The dialog is already open, so this also shows that it follows changes in the audio
        // controller.
        audio.SetVoiceBridge(L"555 0100", L"");
        EXPECT_TRUE(dialog->GetDlgItem(IDC_INVITE_BRIDGE).IsVisible());
        EXPECT_FALSE(dialog->GetDlgItem(IDC_INVITE_BRIDGE_CODE).IsVisible());
        audio.SetVoiceBridge(L"555 0100", L"77");
        EXPECT_TRUE(dialog->GetDlgItem(IDC_INVITE_BRIDGE_CODE).IsVisible());
        // The layout is checked last, when number and code are both visible and the dialog is at
        // its fullest.
        ExpectTidy(*dialog, L"invite" + suffix);
    });
}

// The bridge's rows show the service's telephone conference or the owner's bridge, each only while the bridge's details
// are shared, and never for voice over the computer.
TEST_F(Inviting, ShowsTheBridgeOfTheMeetingsKindOfAudioWhileItsDetailsAreShared)
{
    CAudioInfoController& audio = *manager.GetAudioInfoController();
    // The service's number ends in 0100 and the owner's, set in the loop, in 0199, so the text
    // shows which of the two was taken. The spaces around this one must not be displayed.
    audio.SetVoiceBridge(L" 555 0100 ", L"77 ");
    const struct
    {
        const char* audio;
        bool enabled;
        AudioMode mode;
        bool shared;
        // The number expected in the dialog; empty means that the row must be hidden.
        std::wstring number;
    } cases[] = {
        {"computer", true, AudioMode::Computer, true, L""},
        {"service's bridge, not shared", true, AudioMode::VoiceBridge, false, L""},
        {"service's bridge", true, AudioMode::VoiceBridge, true, L"555 0100"},
        {"service's bridge, off on the server", false, AudioMode::VoiceBridge, true, L"555 0100"},
        {"owner's bridge, not shared", true, AudioMode::GenericPhone, false, L""},
        {"owner's bridge", true, AudioMode::GenericPhone, true, L"555 0199"},
    };
    // One dialog stays open for all cases, so each case must also undo what the one before it
    // showed.
    const auto dialog = Open();
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.audio);
        // Whether audio is enabled does not matter to the rows: the service's bridge appears with
        // it on or off, as long as its details are shared.
        audio.SetAudioEnabledOnServer(test.enabled, test.mode);
        audio.SetConferencePhoneDetails(test.shared, L"555 0199", L"");
        EXPECT_EQ(dialog->GetDlgItem(IDC_INVITE_BRIDGE).IsVisible(), !test.number.empty());
        if (!test.number.empty())
        {
            EXPECT_EQ(dialog->GetDlgItemText(IDC_INVITE_BRIDGE), test.number);
        }
    }
}

// The support session.

TEST(SupportSession, NamesTheMeetingAfterTheFirstFourDigits)
{
    // 2147483647 is cut to 2147, while 42 has fewer than four digits and is used whole.
    EXPECT_EQ(COneTouchShareSupportDlg::MakeMeetingName(2147483647), L"Quelm2147");
    EXPECT_EQ(COneTouchShareSupportDlg::MakeMeetingName(42), L"Quelm42");
}

TEST_F(Dialogs, TheSupportDialogNeedsANameAndDropsAConnectionThatCouldNotCreate)
{
    manager.GetUserInfoController()->SetUserName(L"Dana");
    ForBothLanguages([&](const std::wstring& suffix) {
        CModalScript script;
        // The same title is scripted twice, with the message box between: the dialog is refused
        // for want of a name, the box is closed, and the dialog is then filled in. The steps have
        // to be added in the order in which the windows come up.
        script.When(FormatLocalized(L"Starting %s Support Session", L"Quelm Corvane"), [&](CWindow dialog) {
            const CWindow meeting = FindControl(dialog, IDC_SUPPORT_MEETING);
            EXPECT_THAT(meeting.GetText(), StartsWith(L"Quelm"));
            EXPECT_TRUE(meeting.GetStyle() & ES_READONLY);
            ExpectTidy(dialog, L"support" + suffix);
            ReplaceText(FindControl(dialog, IDC_SUPPORT_NAME), L"");
            // Posted rather than sent, so this step is over before the dialog handles OK and opens
            // the message box that the next step waits for.
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        script.When(L"Quelm Corvane", [](CWindow box) { PostMessageW(box, WM_CLOSE, 0, 0); });
        script.When(FormatLocalized(L"Starting %s Support Session", L"Quelm Corvane"), [](CWindow dialog) {
            EXPECT_TRUE(FindControl(dialog, IDC_SUPPORT_NAME).HasFocus());
            Type(FindControl(dialog, IDC_SUPPORT_NAME), L"Erin");
            ClickControl(dialog, IDOK);
        });
        COneTouchShareSupportDlg dialog;
        // The name is now accepted, but no connection comes about, and the dialog ends with a
        // result of its own. The user's name and the meeting's name have been set all the same.
        EXPECT_EQ(dialog.DoModal(), COneTouchShareSupportDlg::kNotConnected);
        EXPECT_EQ(manager.GetUserInfoController()->GetModel().GetUserName(), L"Erin");
        EXPECT_THAT(manager.GetConferenceInfoController()->GetModel().GetConferenceName(), StartsWith(L"Quelm"));
    });
}

// The green of the telephone picture, in the pixels of the picture as the screen shows them.
CRect FindGreen(CWindow picture)
{
    // Paints what is still due, as the pixels are read from the screen and not from the picture's
    // source.
    picture.UpdateWindow();
    const CAutoDC dc(picture.Handle());
    const CRect client = picture.GetClientRect();
    // Starts empty and grows by one pixel at a time. A union ignores an empty rectangle, so the
    // first green pixel sets it, and without any it stays empty, which the caller takes as no
    // telephone.
    CRect found;
    for (int y = client.top; y < client.bottom; ++y)
    {
        for (int x = client.left; x < client.right; ++x)
        {
            const COLORREF colour = ::GetPixel(dc, x, y);
            // Green must lead red by more than 60 and blue by more than 30: (40, 160, 90) counts,
            // white and greys do not. A pixel that cannot be read comes back as CLR_INVALID, which
            // has 255 in all three parts and so does not count.
            if (GetGValue(colour) > GetRValue(colour) + 60 && GetGValue(colour) > GetBValue(colour) + 30)
                found |= CRect(x, y, x + 1, y + 1);
        }
    }
    return found;
}

// The title is whole in the caption, the telephone whole beside its sentence, and the user's name, the one thing to
// type, has the focus. A title longer than the content widens the dialog, which keeps its right margin.
TEST_F(Dialogs, TheSupportDialogShowsItsTitleAndTelephoneWholeAndWaitsForTheName)
{
    manager.GetUserInfoController()->SetUserName(L"Dana");
    const auto check = [](const std::wstring& name) {
        // The step runs long after check has returned, so it keeps its own copy of the name.
        return [name](CWindow dialog) {
            EXPECT_GE(dialog.GetWindowRect().Width(), GetWidthForTitle(dialog));
            const CWindow cancel = FindControl(dialog, IDCANCEL);
            // The margin is measured from Cancel to the edge of the client area, so a dialog
            // widened for its title must move the button along.
            EXPECT_EQ(cancel.GetRectInParent().right, dialog.GetClientRect().right - 16);
            // The introduction reaches 8 pixels further right than the button, and this must hold
            // for the widened dialog too.
            EXPECT_EQ(FindControl(dialog, IDC_SUPPORT_INTRODUCTION).GetRectInParent().right,
                      cancel.GetRectInParent().right + 8);
            EXPECT_TRUE(FindControl(dialog, IDC_SUPPORT_NAME).HasFocus());
            const CWindow picture = FindControl(dialog, IDC_SUPPORT_PICTURE);
            const CRect sentence = FindControl(dialog, IDC_SUPPORT_PHONE_TEXT).GetRectInParent();
            EXPECT_LE(picture.GetRectInParent().right, sentence.left);
            const CRect green = FindGreen(picture);
            EXPECT_FALSE(green.IsRectEmpty()) << "no telephone";
            // Cut off, the picture's green would reach the edges of its control.
            const CRect inside = picture.GetClientRect();
            // Strictly inside on all four sides: green in the outermost row or column of pixels
            // already fails.
            EXPECT_TRUE(green.left > inside.left && green.right < inside.right && green.top > inside.top &&
                        green.bottom < inside.bottom)
                << testing::PrintToString(green) << " in " << testing::PrintToString(inside);
            ExpectTidy(dialog, name);
            PostMessageW(dialog, WM_CLOSE, 0, 0);
        };
    };
    ForBothLanguages([&](const std::wstring& suffix) {
        CModalScript script;
        script.When(FormatLocalized(L"Starting %s Support Session", L"Quelm Corvane"),
                    check(L"support-title" + suffix));
        COneTouchShareSupportDlg().DoModal();
    });

    // This replaces the title alone with a much longer one, the case in which the title and not
    // the content sets the width. It comes after the two rounds, when the pseudo-translation is
    // off again.
    const CTemporaryLanguage german(L"\"Starting %s Support Session\" = \"Eine Sitzung mit dem technischen "
                                    L"Kundendienst wird mit %s gestartet\";");
    // Stops the test here if the language did not take effect, because the script below waits for
    // the German title and the dialog would not have it.
    ASSERT_TRUE(german.IsInUse());
    CModalScript script;
    script.When(L"Eine Sitzung mit dem technischen Kundendienst wird mit Quelm Corvane gestartet",
                check(L"support-title-long"));
    COneTouchShareSupportDlg().DoModal();
}

// Renaming the meeting.

std::wstring MessageBoxText(CWindow box)
{
    // The icon of a message box is a Static control too, but has no text, so controls without text
    // are passed over. The result is empty if none has any.
    for (HWND child = FindWindowExW(box, nullptr, L"Static", nullptr); child;
         child = FindWindowExW(box, child, L"Static", nullptr))
        if (std::wstring text = CWindow(child).GetText(); !text.empty())
            return text;
    return {};
}

TEST_F(Dialogs, RenamingRefusesABlankNameOrASpaceInThePasswordAndCanExpelTheOthers)
{
    // The user is the owner here, as the message to the expelled participants requires.
    client.JoinMeeting(kMe, kMe);
    manager.GetParticipantListController()->HandleParticipantMessage(Presence(kMe, L"Me"));
    manager.GetParticipantListController()->HandleParticipantMessage(Presence(kOther, L"Other"));
    manager.GetParticipantListController()->HandleParticipantMessage(Presence(kOwner, L"Third"));
    // Takes away what was sent so far, so that the messages counted at the end come from the
    // renaming alone.
    client.server.Take<CExpelledFromConferenceMessage>();

    CModalScript script;
    // The five steps alternate between the dialog and a warning: blank name, warning, password
    // with a space, warning, and at last a valid entry. Each refusal leads back to the dialog.
    script.When(L"Change Meeting Name and Password", [](CWindow dialog) {
        ExpectTidy(dialog, L"rename");
        ReplaceText(FindControl(dialog, IDC_RENAME_NAME), L"   ");
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    // The warnings carry the application's title.
    const auto warned = [](const std::wstring& text) {
        // Returns a step that checks the warning's text and closes the box. The text is copied
        // into it, because the step runs after warned has returned.
        return [text](CWindow box) {
            EXPECT_EQ(MessageBoxText(box), text);
            PostMessageW(box, WM_CLOSE, 0, 0);
        };
    };
    script.When(L"Quelm Corvane", warned(L"Please enter a name for the meeting."));
    script.When(L"Change Meeting Name and Password", [](CWindow dialog) {
        // After a refusal the focus is on the field at fault, here the name.
        EXPECT_TRUE(FindControl(dialog, IDC_RENAME_NAME).HasFocus());
        ReplaceText(FindControl(dialog, IDC_RENAME_NAME), L"  Retro ");
        Type(FindControl(dialog, IDC_RENAME_PASSWORD), L"a b");
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    script.When(L"Quelm Corvane", warned(L"Please choose a password that doesn't contain spaces."));
    script.When(L"Change Meeting Name and Password", [](CWindow dialog) {
        // The refused password has been cleared, and nothing is typed in its place, so the meeting
        // is renamed without one. The name from the step before stays in its field.
        EXPECT_THAT(FindControl(dialog, IDC_RENAME_PASSWORD).GetText(), IsEmpty());
        ClickControl(dialog, IDC_RENAME_EXPEL);
        ClickControl(dialog, IDOK);
    });
    CChangeConferenceNamePasswordDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);

    const auto expelled = client.server.Take<CExpelledFromConferenceMessage>();
    std::vector<std::uint32_t> ids;
    for (const CExpelledFromConferenceMessage& message : expelled)
    {
        ids.push_back(message.userId);
        EXPECT_EQ(message.senderId, kMe);
        EXPECT_EQ(message.messageText, L"The owner has removed you from the meeting");
    }
    // The owner is not among the expelled, and the order of the messages does not matter.
    EXPECT_THAT(ids, UnorderedElementsAre(kOther, kOwner));
    const auto renamed = client.server.Take<CSetConferenceNamePasswordMessage>();
    // Fatal, because the next lines read the first element.
    ASSERT_EQ(renamed.size(), 1u);
    // "  Retro " was typed, so the name is sent without its outer spaces.
    EXPECT_EQ(renamed[0].conferenceName, L"Retro");
    EXPECT_THAT(renamed[0].password, IsEmpty());
}

// Where to find a meeting's details.

TEST_F(Dialogs, TheMeetingDetailsHelpShowsThePictureWhereTheParagraphsStart)
{
    ForBothLanguages([&](const std::wstring& suffix) {
        CModalScript script;
        script.When(LoadLocalizedString(L"Finding Your Meeting Information"), [&](CWindow dialog) {
            EXPECT_EQ(FindControl(dialog, IDC_DETAILS_NUMBER_2).GetText(), L"2.");
            const CWindow picture = FindControl(dialog, IDC_DETAILS_PICTURE);
            // The picture must line up with the paragraph's text and not with its number. Both
            // positions are screen coordinates, so they can be compared directly.
            EXPECT_EQ(picture.GetWindowRect().left, FindControl(dialog, IDC_DETAILS_PARAGRAPH_1).GetWindowRect().left);
            // The size is the same in both languages, even where longer texts change the layout
            // around it.
            EXPECT_EQ(picture.GetWindowRect().Size(), CSize(240, 64));
            ExpectTidy(dialog, L"meeting-details" + suffix);
            PostMessageW(dialog, WM_CLOSE, 0, 0);
        });
        CConferenceDetailsDlg().DoModal();
    });
}

} // namespace
