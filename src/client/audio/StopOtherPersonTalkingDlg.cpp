/*
 * Takes a snapshot of the participants who are talking, shows their names, and turns the chosen
 * line back into a participant id. The constructor collects the ids, OnInitDialog adds one line
 * per id in the same order, and OnCloseMic uses the line's index to look the id up again.
 * ChooseMicrophoneToClose wraps the whole run, with 0 standing for no choice. Names are looked up
 * when the dialog opens, while the set of talkers stays as it was at construction.
 */
#include "client/audio/StopOtherPersonTalkingDlg.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controls/ControlPlacement.h"
#include "controls/ControlSizing.h"
#include "foundation/Log.h"
#include "localisation/LocalizedString.h"
#include "registrations/ProductConstants.h"
#include "resources/audio/AudioSetupIds.h"

namespace CorvaneClient
{
namespace
{
constexpr int kEdgeGap = 16;  // not scaled
constexpr int kButtonGap = 8; // not scaled

const CParticipantList& Participants()
{
    return g_pControllerManager->GetParticipantListController()->GetModel();
}
} // namespace

CStopOtherPersonTalkingDlg::CStopOtherPersonTalkingDlg(std::uint32_t requesterId, CWindow parent)
    : CCorvaneModalDialog(IDD_STOP_OTHER_TALKING, parent), m_requesterId(requesterId)
{
    // Nothing updates this list while the dialog is open: someone who starts talking later is not
    // offered, and someone who falls silent still is.
    for (const CParticipantEntry& participant : Participants().GetParticipants())
        if (participant.talking > 0)
            m_talkerIds.push_back(participant.id);

    Bind(IDC_STOP_TALKING_MESSAGE, m_message);
    Bind(IDC_STOP_TALKING_LIST, m_talkers);
    Bind(IDC_STOP_TALKING_ICON, m_icon);
    Bind(IDOK, m_closeMic);
    Bind(IDCANCEL, m_cancel);
    Bind(IDC_STOP_TALKING_LIST_LABEL, m_listLabel);
    OnCommand(IDOK, BN_CLICKED, &CStopOtherPersonTalkingDlg::OnCloseMic);
    OnCommand(IDCANCEL, BN_CLICKED, &CStopOtherPersonTalkingDlg::OnCancelButton);
}

std::uint32_t CStopOtherPersonTalkingDlg::ChooseMicrophoneToClose(std::uint32_t requesterId, CWindow parent)
{
    CStopOtherPersonTalkingDlg dialog(requesterId, parent);
    return dialog.DoModal() == IDOK ? dialog.GetChosenId() : 0;
}

bool CStopOtherPersonTalkingDlg::OnInitDialog()
{
    if (!CCorvaneModalDialog::OnInitDialog())
    {
        LogError(L"Parent onInitDialog returned false");
        return false;
    }
    SetTexts();
    PlaceControls();
    // A participant who has left since is an empty line, and can still be chosen.
    for (const std::uint32_t id : m_talkerIds)
        m_talkers.AddString(Participants().FindParticipant(id).shownName);
    m_icon.SetImageId(IDB_MICROPHONE_TO_CLOSE);
    return true;
}

void CStopOtherPersonTalkingDlg::SetTexts()
{
    // The limit in both messages is the constant, so it need not match the number of lines in the
    // list.
    if (m_requesterId == g_pControllerManager->GetMyUserId())
        m_message.SetText(FormatLocalized(L"There are currently %d people speaking.\nOne of those people must close a "
                                          L"microphone before you can speak.",
                                          kMaxSimultaneousTalkers));
    else
        m_message.SetText(FormatLocalized(L"Only %d participants can speak at the same time. You must close one of the "
                                          L"opened microphones before %s can speak.",
                                          kMaxSimultaneousTalkers,
                                          Participants().FindParticipant(m_requesterId).shownName));
    m_closeMic.SetText(LoadLocalizedString(L"Close Mic", L"context:  Button text for closing someone else's mic, hence "
                                                         L"the shortening to 'Mic'. Different from 'You have a closed "
                                                         L"mic'."));
    m_cancel.SetText(LoadLocalizedString(L"Cancel"));
    m_listLabel.SetText(LoadLocalizedString(L"List of open &microphones:"));
    SetText(LoadLocalizedString(L"Close a microphone"));
}

void CStopOtherPersonTalkingDlg::PlaceControls()
{
    SizeButtonToText(m_closeMic);
    SizeButtonToText(m_cancel);
    SizeWindowToText(m_listLabel, false);
    const int right = GetWindowRect().Width() - kEdgeGap;
    // Cancel is placed first, since the other button hangs on its left edge. In a dialog 420 wide
    // the right limit is 404; a cancel button 75 wide then starts at 329, and the other button
    // ends at 321.
    MoveRightEdgeTo(m_cancel, right);
    const CRect list = GetWindowRectInParent(m_talkers, *this);
    m_talkers.MoveWindow({list.left, list.top, right, list.bottom});
    MoveRightEdgeTo(m_closeMic, GetWindowRectInParent(m_cancel, *this).left - kButtonGap);
}

void CStopOtherPersonTalkingDlg::OnCloseMic()
{
    const int selection = m_talkers.GetCurSel();
    // No selection gives -1, and the dialog then stays open after the alert. The index is only
    // good as long as the list box keeps the order in which OnInitDialog added the lines; sorting
    // it would close the wrong person's microphone.
    if (selection < 0 || selection >= std::ssize(m_talkerIds))
    {
        g_pControllerManager->GetSimpleMessageController()->ShowInformationAlert(
            LoadLocalizedString(L"You must select a user"), kProductSoftwareName);
        return;
    }
    m_chosenId = m_talkerIds[selection];
    EndDialog(IDOK);
}

void CStopOtherPersonTalkingDlg::OnCancelButton()
{
    m_chosenId = 0;
    EndDialog(IDCANCEL);
}

} // namespace CorvaneClient
