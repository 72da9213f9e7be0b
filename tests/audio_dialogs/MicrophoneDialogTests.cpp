// The two questions about open microphones.
#include "audio_dialogs/AudioDialogsClient.h"
#include "client/audio/OpenMicDlg.h"
#include "client/audio/StopOtherPersonTalkingDlg.h"
#include "controllers/application/SimpleMessageController.h"
#include "localisation/LocalizedString.h"
#include "resources/audio/AudioSetupIds.h"
#include "support/GraphicsEnvironment.h"
#include "support/LayoutCheck.h"
#include "support/WindowDriver.h"

#include <gmock/gmock.h>

namespace CorvaneClient
{
namespace
{

using testing::IsEmpty;

// Reads the texts of a list box from top to bottom, so that a test can compare content and order
// in one step.
std::vector<std::wstring> ListItems(CWindow list)
{
    std::vector<std::wstring> items;
    for (int index = 0; index < static_cast<int>(list.Send(LB_GETCOUNT)); ++index)
    {
        // LB_GETTEXTLEN does not count the closing null, but LB_GETTEXT writes one. It lands on
        // the terminator that std::wstring keeps behind its last character, so the buffer is long
        // enough.
        std::wstring text(static_cast<std::size_t>(list.Send(LB_GETTEXTLEN, index)), L'\0');
        list.Send(LB_GETTEXT, index, text.data());
        items.push_back(text);
    }
    return items;
}

// Ann and Cy talk while the local user Bob is silent, so the dialog lists Ann at position 0 and Cy
// at position 1.
struct CloseAMicrophone : testing::Test
{
    CloseAMicrophone()
    {
        client.SetTalking(kAnn, 1);
        client.SetTalking(kCy, 1);
    }

    CAudioDialogsClient client;
};

TEST_F(CloseAMicrophone, AsksTheLocalUserWithoutNamesAndOthersByName)
{
    // The 9 in both messages is not a count of the people listed, who are two here. What varies is
    // the requester: the local user is addressed as "you", anyone else by name.
    const struct
    {
        std::uint32_t requester;
        std::wstring message;
    } cases[] = {
        {kBob, L"There are currently 9 people speaking.\nOne of those people must close a microphone before you can "
               L"speak."},
        {kAnn, L"Only 9 participants can speak at the same time. You must close one of the opened microphones before "
               L"Ann can speak."},
    };
    for (const auto& [requester, message] : cases)
    {
        // The script has to be in place before DoModal, which returns only once the dialog has
        // closed.
        CModalScript script;
        script.When(L"Close a microphone", [&](CWindow dialog) {
            EXPECT_EQ(FindControl(dialog, IDC_STOP_TALKING_MESSAGE).GetText(), message);
            EXPECT_EQ(ListItems(FindControl(dialog, IDC_STOP_TALKING_LIST)),
                      (std::vector<std::wstring>{L"Ann", L"Cy"}));
            SaveScreenshot(dialog, L"close-a-microphone");
            EXPECT_THAT(FindLayoutFaults(dialog), IsEmpty());
            PressKey(dialog, VK_ESCAPE);
        });
        CStopOtherPersonTalkingDlg dialog(requester);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // An id of 0 means that nobody was chosen; the participants' ids start at 1.
        EXPECT_EQ(dialog.GetChosenId(), 0u);
    }
}

TEST_F(CloseAMicrophone, GivesTheChosenTalkerEvenIfTheyStoppedMeanwhile)
{
    // The dialog is constructed while Cy still talks and takes its list of talkers then. Moving
    // this line below the next one would leave only Ann to choose.
    CStopOtherPersonTalkingDlg dialog(kBob);
    client.SetTalking(kCy, 0);
    CModalScript script;
    script.When(L"Close a microphone", [](CWindow dialog) {
        ChooseItem(FindControl(dialog, IDC_STOP_TALKING_LIST), 1);
        ClickControl(dialog, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetChosenId(), kCy);
}

TEST_F(CloseAMicrophone, InsistsOnAChoice)
{
    const CSimpleMessage& messages = client.manager.GetSimpleMessageController()->GetModel();
    CStopOtherPersonTalkingDlg dialog(kBob);
    CModalScript script;
    script.When(L"Close a microphone", [&](CWindow dialog) {
        // Nothing is selected yet, so OK must leave the dialog open and put its complaint into the
        // message model, where the test reads it.
        ClickControl(dialog, IDOK);
        EXPECT_EQ(messages.GetMessage().text, L"You must select a user");
        EXPECT_EQ(messages.GetMessage().caption, L"Quelm Corvane Software");
        EXPECT_TRUE(dialog.IsVisible());
        // The refused OK did not end the dialog, so the script must close it or DoModal would not
        // return. Closing counts as cancelling.
        dialog.Send(WM_CLOSE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetChosenId(), 0u);
}

TEST(OpenMicrophone, KeepsItsButtonsCentredEightPixelsApart)
{
    CAudioDialogsClient client;
    // Each round opens a new dialog and presses one of its buttons; DoModal has to hand back the
    // id of that button.
    for (const int answer : {IDOK, IDCANCEL})
    {
        CModalScript script;
        script.When(L"Open Microphone", [&](CWindow dialog) {
            // Both rectangles are brought from screen to client coordinates, so the checks do not
            // depend on where the dialog opens.
            const CRect yes = dialog.ScreenToClient(FindControl(dialog, IDOK).GetWindowRect());
            const CRect no = dialog.ScreenToClient(FindControl(dialog, IDCANCEL).GetWindowRect());
            EXPECT_EQ(no.left - yes.right, 8);
            const int width = dialog.GetWindowRect().Width();
            EXPECT_LE(std::abs((width - yes.Width() - no.Width() - 8) / 2 - yes.left), 0);
            EXPECT_EQ(FindControl(dialog, IDC_OPEN_MIC_QUESTION).GetText(),
                      L"Do you want to open your microphone when you join this meeting?");
            SaveScreenshot(dialog, L"open-microphone");
            EXPECT_THAT(FindLayoutFaults(dialog), IsEmpty());
            ClickControl(dialog, answer);
        });
        EXPECT_EQ(COpenMicDlg({}).DoModal(), answer);
    }
}

} // namespace
} // namespace CorvaneClient
