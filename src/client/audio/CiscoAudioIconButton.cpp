#include "client/audio/CiscoAudioIconButton.h"

#include "client/audio/PromptToDialOutDlg.h"
#include "controllers/ControllerManager.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "foundation/ShownText.h"
#include "localisation/LocalizedString.h"
#include "resources/telephone/TelephoneIds.h"

namespace CorvaneClient
{
namespace
{
// Null once the meeting's controllers are gone.
CParticipantListController* Participants()
{
    return g_pControllerManager ? g_pControllerManager->GetParticipantListController(false) : nullptr;
}
} // namespace

CCiscoAudioIconButton::CCiscoAudioIconButton()
{
    OnReflectedCommand(BN_CLICKED, &CCiscoAudioIconButton::OnButtonClicked);
}

bool CCiscoAudioIconButton::IsLocalUsersRow() const
{
    return g_pControllerManager && m_participantId == g_pControllerManager->GetMyUserId();
}

CMenu CCiscoAudioIconButton::BuildMenu() const
{
    CMenu menu;
    menu.CreatePopupMenu();
    const CParticipantListController* participants = Participants();
    if (m_participantId == 0 || !participants)
        return menu;

    const std::wstring number = participants->GetModel().FindParticipant(m_participantId).phoneNumber;
    if (!number.empty())
        menu.AppendItem(ID_DIAL_PARTICIPANT_NUMBER,
                        FormatLocalized(L"Dial %s", BoundShownText(number, kShownName, L"a participant's number")));
    else if (!IsLocalUsersRow())
        menu.AppendItem(ID_DIAL_PARTICIPANT_NUMBER, LoadLocalizedString(L"Unknown phone number"), MF_GRAYED);
    menu.AppendItem(ID_PROMPT_FOR_NUMBER, IsLocalUsersRow() ? LoadLocalizedString(L"Set your phone number and dial")
                                                            : LoadLocalizedString(L"Prompt for new phone number"));
    return menu;
}

// The menu's loop lets the participant list go on: by the time the user has chosen, this button may serve another
// row or be gone. So the choice is returned rather than sent to the button, and applies to the row it was made on.
void CCiscoAudioIconButton::OnButtonClicked()
{
    const std::uint32_t participantId = m_participantId;
    const CMenu menu = BuildMenu();
    const UINT command = menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, GetWindowRect().BottomRight(), *this);
    if (command == ID_DIAL_PARTICIPANT_NUMBER)
        OnDialParticipantNumber(participantId);
    else if (command == ID_PROMPT_FOR_NUMBER)
        OnPromptForNumber(participantId);
}

void CCiscoAudioIconButton::OnDialParticipantNumber(std::uint32_t participantId)
{
    const CParticipantListController* participants = Participants();
    if (!participants)
        return;
    const std::wstring number = participants->GetModel().FindParticipant(participantId).phoneNumber;
    if (!number.empty())
        g_pControllerManager->GetAudioInfoController()->SetDialOutRequest(number, participantId);
}

void CCiscoAudioIconButton::OnPromptForNumber(std::uint32_t participantId)
{
    if (!Participants())
        return;
    if (participantId == g_pControllerManager->GetMyUserId())
        CPromptToDialOutDlg({}, DialOutMode::ConferenceStarted).DoModal();
    else
        g_pControllerManager->GetAudioInfoController()->SetCallRequestParticipant(participantId);
}

} // namespace CorvaneClient
