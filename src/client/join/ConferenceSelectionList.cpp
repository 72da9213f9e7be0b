// The meeting list of the join page: its rows, the search as the user types, the selected meeting, and knocking.
#include "client/join/ConferenceSelectionDlg.h"

#include "client/join/KnockToJoinDlg.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/meeting/ConferenceListController.h"
#include "controllers/meeting/KnockToJoinController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controls/ControlSizing.h"
#include "foundation/Log.h"
#include "foundation/ShownText.h"
#include "localisation/LocalizedString.h"
#include "resources/join/JoinIds.h"

#include <map>

namespace CorvaneClient
{
namespace
{
constexpr COLORREF kInformationColour = RGB(180, 180, 180);

// Dereferences the global manager and its controller unchecked, so nothing here may run before
// they exist or after they are gone.
CConferenceListController& ConferenceList()
{
    return *g_pControllerManager->GetConferenceListController();
}

// Takes off at most one colon, so that a field label can serve as a column title: "Meeting name:"
// becomes "Meeting name", while "Owner" or an empty text comes back unchanged.
std::wstring WithoutTrailingColon(std::wstring text)
{
    if (text.ends_with(L':'))
        text.pop_back();
    return text;
}

// Searches the unfiltered list, so a selected meeting is still found when the filter no longer
// lets it through. The result is a copy, or nullopt once the meeting has left the model.
std::optional<CConferenceListEntry> FindInAll(const std::wstring& conferenceId)
{
    for (const CConferenceListEntry& entry : ConferenceList().GetModel().GetAllConferences())
        if (entry.conferenceId == conferenceId)
            return entry;
    return std::nullopt;
}

std::wstring KnockTitle()
{
    return LoadLocalizedString(L"Knock", L"context: This is used as the title of several notifications shown to a "
                                         L"user attempting to Knock to Join a meeting.");
}
} // namespace

void CConferenceSelectionDlg::OnConferenceListUpdate()
{
    // The text and the state of the drop-down are read before the rows are touched, because the
    // rebuild below can change both and they have to be put back afterwards.
    const std::wstring typed = m_meetings.GetText();
    const bool dropped = m_meetings.IsDroppedDown();
    IConferenceListModel& model = ConferenceList().GetModel();

    std::vector<CConferenceListEntry> matches = model.GetFilteredConferences();
    // The meeting that the host names as removed is kept out of the rows even while the model
    // still lists it. An empty id means that nothing is hidden.
    const std::wstring hidden = m_host.GetRemovedConferenceId();
    if (const auto found = std::ranges::find(matches, hidden, &CConferenceListEntry::conferenceId);
        !hidden.empty() && found != matches.end())
        matches.erase(found);

    // The whole list is asked first, so that the two messages stay apart: with three meetings
    // running and a filter that fits none of them, the user reads that nothing matches, not that
    // nothing is running.
    if (model.GetAllConferences().empty())
        AddInformationRow(LoadLocalizedString(L"No meetings are currently running."));
    else if (matches.empty())
        AddInformationRow(LoadLocalizedString(L"No matching meetings found"));
    else
        ReplaceRows(matches);
    m_meetings.AutoSizeColumns();
    m_meetings.ShowDropDown(dropped);

    // Emptying the box for an information row empties its edit too: what the user typed is written back whenever the
    // rebuild lost it, and not only when it chose a meeting, so that a list that arrives while the user types takes
    // nothing away.
    const bool selected = UpdateSelection();
    if (selected || dropped || m_meetings.GetText() != typed)
        RestoreTypedText(typed);
    // With the list closed and no row selected the search is over, so its filter is dropped and
    // does not narrow later updates. The test for an empty filter spares setting it again on every
    // pass.
    if (!selected && !dropped && !model.GetFilterText().empty())
        ConferenceList().SetFilterText({});
}

// Replaces all rows with a single one that carries a text but an empty key. The empty key is what
// tells OnMeetingsSelChange and OnEnterInMeetings that the row is no meeting.
void CConferenceSelectionDlg::AddInformationRow(const std::wstring& text)
{
    m_meetings.ResetContent();
    const int index = m_meetings.AddItem({}, text, {});
    m_meetings.SetItemTextColor(index, kInformationColour);
}

// Rows that stay as they were keep their place, and the selection with it.
void CConferenceSelectionDlg::ReplaceRows(const std::vector<CConferenceListEntry>& matches)
{
    // Names are brought into their shown form before the comparison, since that is the form the
    // rows hold. Comparing the raw name would make a row whose name was altered for display look
    // changed at every update. The entry at an index here belongs to the same index of matches.
    std::vector<std::wstring> shownNames;
    std::map<std::wstring, std::wstring> nameById;
    for (const CConferenceListEntry& entry : matches)
    {
        shownNames.push_back(BoundShownText(entry.conferenceName, kShownName, L"a meeting's name"));
        nameById.emplace(entry.conferenceId, shownNames.back());
    }

    std::map<std::wstring, std::wstring> listed;
    // Removes rows that are gone or renamed. The index moves on only past a kept row, because a
    // deletion pulls the next row into the same place. With the rows header, A, B and the matches
    // B, C, the header and A are both deleted at index 0, B stays, and C and the header are added
    // below.
    for (int index = 0; index < m_meetings.GetCount();)
    {
        const std::wstring key = m_meetings.GetItemKey(index);
        const auto match = nameById.find(key);
        if (match == nameById.end() || match->second != m_meetings.GetItemText(index))
        {
            m_meetings.DeleteString(index);
            continue;
        }
        listed.emplace(key, match->second);
        ++index;
    }

    for (std::size_t index = 0; index < matches.size(); ++index)
    {
        const CConferenceListEntry& entry = matches[index];
        // A renamed meeting lost its row in the pass above, so it is missing from listed and gets
        // a new row here under its new name.
        const auto row = listed.find(entry.conferenceId);
        if (row == listed.end() || row->second != shownNames[index])
            m_meetings.AddItem(entry.conferenceId, shownNames[index],
                               BoundShownText(entry.ownerName, kShownName, L"a meeting's owner"), true);
    }

    // The header has an empty key and is therefore deleted and added again at every rebuild.
    // OnMeetingsSelChange and OnMeetingsCloseUp take row 0 for it when there are meetings.
    const std::wstring prefix(CConferenceComboBox::kHeaderPrefix);
    m_meetings.AddItem({}, prefix + WithoutTrailingColon(LoadLocalizedString(L"Meeting name:")),
                       prefix + WithoutTrailingColon(LoadLocalizedString(L"Owner")), true);
}

void CConferenceSelectionDlg::RestoreTypedText(const std::wstring& text) const
{
    m_meetings.SetText(text);
    // Start and end are equal, so the caret stands behind the text with nothing selected; a
    // selected text would be overwritten by the next key.
    const int end = static_cast<int>(text.size());
    m_meetings.SetEditSel(end, end);
}

// Settles which row is selected and brings the buttons and fields in line with it. A row that is
// already selected wins; otherwise the typed text is looked up among the rows. Selecting a row can
// replace the text of the edit, which is why callers that react to typing put it back afterwards.
// Returns whether a row is selected.
bool CConferenceSelectionDlg::UpdateSelection()
{
    int selected = m_meetings.GetCurSel();
    if (selected < 0)
    {
        const std::wstring typed = m_meetings.GetText();
        // An empty box is not searched for, so that no meeting gets selected before the user has
        // typed anything.
        selected = typed.empty() ? CB_ERR : m_meetings.FindString(typed);
        if (selected >= 0)
            m_meetings.SetCurSel(selected);
    }
    if (selected < 0)
    {
        ClearSelectedMeeting();
        return false;
    }

    if (const auto meeting = FindInAll(m_meetings.GetItemKey(selected)))
        ApplySelectedMeeting(*meeting);
    Invalidate();
    return true;
}

// Disables what needs a meeting but leaves m_audioChoiceMeetingId alone: if the same meeting is
// selected again after a moment without a selection, the user's choice of audio is still there.
void CConferenceSelectionDlg::ClearSelectedMeeting()
{
    m_joinButton.Enable(false);
    RefreshKnockButton({});
    m_joinPassword.Enable(false);
    GetDlgItem(IDC_JOIN_PASSWORD_LABEL).Enable(false);
    for (const int id : {IDC_JOIN_AUDIO_QUESTION, IDC_JOIN_AUDIO_YES, IDC_JOIN_AUDIO_NO})
        GetDlgItem(id).Enable(false);
}

// The user's choice of audio stays as it is when the list is refreshed; another meeting asks anew.
void CConferenceSelectionDlg::ApplySelectedMeeting(const CConferenceListEntry& meeting)
{
    LogTrace(L"Found conference named '%s', pw %d", meeting.conferenceName, meeting.hasPassword);
    m_joinButton.Enable(true);
    RefreshKnockButton(meeting);
    m_joinPassword.Enable(meeting.hasPassword);
    GetDlgItem(IDC_JOIN_PASSWORD_LABEL).Enable(meeting.hasPassword);
    // A password typed for another meeting must not stay behind in the disabled field.
    if (!meeting.hasPassword)
        m_joinPassword.SetText({});

    const bool partnerJoins =
        g_pControllerManager->GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom &&
        g_pControllerManager->GetVardelIntegrationController()->GetModel().GetIntegrationMode() ==
            IntegrationMode::Join;
    for (const int id : {IDC_JOIN_AUDIO_QUESTION, IDC_JOIN_AUDIO_YES, IDC_JOIN_AUDIO_NO})
        GetDlgItem(id).Enable(!partnerJoins);
    // If the user selects meeting A and answers No, a refresh applies A again, the ids are equal
    // and No stays. Selecting B finds a different id and sets the answer back to Yes. The id must
    // be stored after this comparison, or no change would be noticed.
    if (!partnerJoins && meeting.conferenceId != m_audioChoiceMeetingId)
    {
        CheckDlgButton(IDC_JOIN_AUDIO_YES, true);
        CheckDlgButton(IDC_JOIN_AUDIO_NO, false);
    }
    m_audioChoiceMeetingId = meeting.conferenceId;
}

void CConferenceSelectionDlg::OnMeetingsEditChange()
{
    // The typed text is kept first, since the steps below can overwrite the edit. The filter has
    // to be set before the rebuild, which reads the filtered meetings.
    const std::wstring typed = m_meetings.GetText();
    ConferenceList().SetFilterText(typed);
    // The rows answer what the user types at once; what a server pushes waits for the turn.
    OnConferenceListUpdate();
    m_meetings.ShowDropDown(true);
    // Opening the list of a combo box can change its selection and text, so both are settled once
    // more before the caret goes back to the end.
    UpdateSelection();
    RestoreTypedText(typed);
}

void CConferenceSelectionDlg::OnMeetingsSelChange()
{
    const int selected = m_meetings.GetCurSel();
    // An empty key means a row that is no meeting. If it is the only row, it is the information
    // text: it is deselected and the search runs again. If it is the header above, say, three
    // meetings, the selection moves from row 0 to row 1, the first meeting.
    if (selected >= 0 && m_meetings.GetItemKey(selected).empty())
    {
        const int rows = m_meetings.GetCount();
        if (rows == 1)
        {
            m_meetings.SetCurSel(-1);
            return OnMeetingsEditChange();
        }
        if (selected != 0 || rows < 2)
            return;
        m_meetings.SetCurSel(1);
    }
    UpdateSelection();
}

void CConferenceSelectionDlg::OnMeetingsCloseUp()
{
    // Row 0 is the header or the information text, so closing the list on it selects the first
    // meeting, or nothing when there is no second row.
    if (m_meetings.GetCurSel() == 0)
        m_meetings.SetCurSel(m_meetings.GetCount() > 1 ? 1 : -1);
    if (!UpdateSelection())
        ConferenceList().SetFilterText(m_meetings.GetText());
}

LRESULT CConferenceSelectionDlg::OnEnterInMeetings()
{
    // Must come first: it decides whether the password field is enabled, and the branches below go
    // by that. A meeting with a password sends the user to the field, one without is joined at
    // once, and a row without a key starts a search.
    UpdateSelection();
    if (m_joinPassword.IsEnabled())
        m_joinPassword.SetFocus();
    else if (!m_meetings.GetItemKey(m_meetings.GetCurSel()).empty())
        OnBnClickedJoin();
    else
        OnMeetingsEditChange();
    return 0;
}

LRESULT CConferenceSelectionDlg::OnTabInMeetings()
{
    UpdateSelection();
    return TRUE;
}

// While a denied knock counts down the button shows the remaining time, such as "Knock to Join...
// (30 s)"; at zero or without a countdown it shows the plain text. It is sized after the text is
// set because the two differ in width. ClearSelectedMeeting passes an empty entry for "no
// meeting".
void CConferenceSelectionDlg::RefreshKnockButton(const CConferenceListEntry& meeting)
{
    CKnockToJoinController& knock = *g_pControllerManager->GetKnockToJoinController();
    const std::optional<int> countdown = knock.GetModel().GetCountdown(meeting.conferenceId);
    if (countdown && *countdown > 0)
    {
        m_knockButton.SetText(FormatLocalized(
            {L"Knock to Join... (%d s)",
             L"context: (%d s) is for Seconds, eg '30 s'; When a knock is denied there is a timeout period during "
             L"which the user is no longer allowed to knock to join. This timeout period is shown in brackets in "
             L"this string, and the button is disabled during this time."},
            *countdown));
    }
    else
    {
        m_knockButton.SetText(LoadLocalizedString(L"Knock to Join...",
                                                  L"context: button text; used to initiate a 'Knock to Join' request"));
    }
    SizeButtonToText(m_knockButton);
    m_knockButton.Enable(knock.CanKnock(meeting));
}

void CConferenceSelectionDlg::OnBnClickedKnock()
{
    const CConferenceListEntry meeting = GetSelectedConference();
    if (!CheckMeetingSelected(meeting))
        return;

    IKnockToJoinModel& knock = g_pControllerManager->GetKnockToJoinController()->GetModel();
    CSimpleMessageController& messages = *g_pControllerManager->GetSimpleMessageController();
    // Both refusals come before StoreConferenceInfo, so a knock that cannot be made leaves the
    // stored meeting as it was. Being blocked is reported ahead of the feature being disabled.
    if (knock.IsBlocked(meeting.conferenceId))
    {
        return messages.ShowErrorMessage(
            LoadLocalizedString(L"You've been blocked from knocking to join this meeting.",
                                L"context: This means that the user can no longer use the 'Knock to join' feature. "
                                L"They will still be able to join the meeting if they know the password, though."),
            KnockTitle(), *this);
    }
    if (!knock.IsKnockEnabled() || !meeting.knockEnabled)
    {
        return messages.ShowErrorMessage(
            LoadLocalizedString(L"\"Knock to Join\" is disabled for this meeting.",
                                L"context: This lets a knocking user know that the 'Knock to Join' feature has been "
                                L"disabled by the meeting host. You will see this if you try to knock to join a "
                                L"meeting that has knock disabled."),
            KnockTitle(), *this);
    }

    StoreConferenceInfo(meeting);
    // DoModal handles messages while it runs, and this dialog can be destroyed in the meantime.
    // The watch is tested after DoModal returns, and once it has expired no member may be touched.
    const auto lifetime = Watch();
    CKnockToJoinDlg knockDialog(m_userName.GetText());
    if (knockDialog.DoModal() != IDOK || lifetime.expired())
        return;
    // The owner let the user in: the join needs no password.
    g_pControllerManager->GetUserInfoController()->SetKnockingToJoin(true);
    // The knocking flag must be set before this call. CInviteDlg::CanShowPassword reads it as well
    // and keeps the meeting's password from a user who came in by knocking.
    OnBnClickedJoin();
}

void CConferenceSelectionDlg::OnKnockToJoinUpdate(KnockToJoinHint hint)
{
    IKnockToJoinModel& knock = g_pControllerManager->GetKnockToJoinController()->GetModel();
    switch (hint)
    {
    case KnockToJoinHint::RequestSet:
        // The name of the request replaces the one in the user name field only while a knock is
        // under way; in another status the user's text stays.
        if (knock.GetStatus() == KnockStatus::Knocking)
            m_userName.SetText(knock.GetRequest().name);
        break;
    case KnockToJoinHint::StatusChanged:
    case KnockToJoinHint::Countdown:
        RefreshKnockButton(GetSelectedConference());
        break;
    case KnockToJoinHint::EnabledChanged:
        // The setting can change while another page is shown, and the button must not appear
        // there.
        m_knockButton.Show(knock.IsKnockEnabled() && m_pageShown == Page::Join);
        break;
    default:
        LogTrace(L"Unhandled KnockToJoin update in ConferenceSelectionDlg, iValue %d", static_cast<int>(hint));
    }
}

} // namespace CorvaneClient
