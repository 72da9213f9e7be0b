// The WM_COPYDATA blocks: those that tell the partner windows, the one that hands a meeting to another client, the
// board tools' capture request, and the one block that is received.
#include "client/meetingroom/CorvaneCommunicationWnd.h"

#include "client/join/InvitationEmail.h"
#include "controllers/ControllerManager.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/LanguageController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/PostMessageToServerController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/Log.h"
#include "foundation/ServerAddress.h"
#include "models/display/AutoCaptureArea.h"
#include "localisation/LocalizedString.h"
#include "protocol/ControlMessages.h"
#include "registrations/PartnerWindows.h"
#include "registrations/ProductConstants.h"
#include "registrations/RegisteredMessages.h"

#include <cwchar>

namespace CorvaneClient
{
namespace
{
CControllerManager& Manager()
{
    return *g_pControllerManager;
}

// Gives an empty span when there is no data pointer, whatever cbData says. Nothing is copied: the
// span is valid only while the WM_COPYDATA message is being handled, so the block must be decoded
// before the handler returns.
std::span<const std::uint8_t> BlockBytes(const COPYDATASTRUCT& data)
{
    if (!data.lpData)
        return {};
    return {static_cast<const std::uint8_t*>(data.lpData), data.cbData};
}
} // namespace

// Yields an empty name when host information or the participant list is missing, or when nobody
// presents. The presenter block is still sent in those cases, with the empty name in it.
std::wstring CCorvaneCommunicationWnd::GetPresenterName() const
{
    const IHostInfoModel* hostInfo = Manager().GetHostInfo();
    const CParticipantListController* participants = Manager().GetParticipantListController(false);
    if (!hostInfo || !participants)
        return {};
    // The presenter's own host information starts empty and learns its id only when the first display is shared;
    // until then the room must still hear who presents.
    std::uint32_t presenterId = hostInfo->GetPresenterId();
    // Only the presenter may fall back on its own id. For a viewer an id of 0 stays 0 and ends in
    // an empty name, because the local user is not the one presenting.
    if (presenterId == 0 && Manager().GetApplicationState() == AppState::Presenter)
        presenterId = Manager().GetMyUserId();
    if (presenterId == 0)
        return {};
    return participants->GetModel().FindParticipant(presenterId).name;
}

bool CCorvaneCommunicationWnd::IsMeetingRoomAtLevel2() const
{
    constexpr CVersion kLevel2(2, 0, 0, 0);
    return Manager().GetVardelIntegrationController()->GetModel().GetMeetingRoomVersion() >= kLevel2;
}

// Without conference information no block goes out, so the room keeps the name it has instead of
// getting an empty one.
void CCorvaneCommunicationWnd::SendMeetingInfo()
{
    LogTrace(L"CCCW::SendMeetingInfo");
    const CConferenceInfoController* conference = Manager().GetConferenceInfoController(false);
    if (!conference)
        return;
    const MeetingNameBlock block{conference->GetModel().GetConferenceName(), conference->GetModel().GetPassword()};
    // The trace names the meeting but leaves the password out; keep it that way when changing the
    // text.
    LogTrace(L"CCCW::SendMeetingInfo: meeting '%s'", block.name);
    SendBlock(uiConferenceNameAndPassword_G, EncodeBlock(block));
}

// Name and port travel as one formatted address, the same form that SendMoveToConference uses for
// the conference server.
void CCorvaneCommunicationWnd::SendMasterServerInfo()
{
    const CMasterServerConnectionController* master = Manager().GetMasterServerConnectionController(false);
    if (!master)
        return;
    const IMasterServerConnectionDataModel& data = master->GetDataModel();
    const ServerBlock block{FormatServerAddress(data.GetConnectedServerName(), data.GetConnectedServerPort())};
    LogTrace(L"CCCW::SendMasterServerInfo: server %s", block.address);
    SendBlock(uiServerConnectedTo_G, EncodeBlock(block));
}

// Picks the first rectangle that applies. A level 1 room gets the first shared rectangle. A level
// 2 room gets the one it has just asked for, then the one recorded for it in the host information,
// then the first shared one.
CRect CCorvaneCommunicationWnd::GetSharedRectForMeetingRoom(const IHostInfoModel& hostInfo) const
{
    if (!IsMeetingRoomAtLevel2())
        return hostInfo.GetFirstSharedRect();
    // Set by HandleSetLastSharedRectReceivedFromZB while the client is still a viewer, so a block
    // sent before the sharing has begun already names the rectangle the room asked for.
    if (!m_pendingSharedRect.IsRectEmpty())
        return m_pendingSharedRect;
    // A room that shared with the first level's message set no rectangle of its own; it is told what is shared.
    const CRect roomRect = hostInfo.GetZBSharedRect();
    return roomRect.IsRectEmpty() ? hostInfo.GetFirstSharedRect() : roomRect;
}

// Sends who presents, what is shared and where the viewer's window is. It may be called at any
// time: without host information, or in the meeting list, it does nothing.
void CCorvaneCommunicationWnd::SendHostInfo()
{
    const AppState state = Manager().GetApplicationState();
    if (state == AppState::MeetingList)
        return;
    // A presenter that cannot share yet is not announced. UpdateSharingDownload calls this method
    // again once the components are there. Until then m_lastPresenterInfo stays as it was, so the
    // level 1 comparison still sees a difference.
    if (state == AppState::Presenter && !AreSharingComponentsReady())
        return LogTrace(L"Downloading drivers in progress. Stop sending host information to ZB");

    LogTrace(L"CCCW::SendHostInfo()");
    const IHostInfoModel* hostInfo = Manager().GetHostInfo();
    if (!hostInfo)
        return;

    PresenterBlock block;
    // After a quit request the block still goes out, but with no presenter's name in it.
    if (!Manager().GetVardelIntegrationController()->GetModel().IsQuitRequested())
        block.presenterName = GetPresenterName();
    const CRect shared = GetSharedRectForMeetingRoom(*hostInfo);
    block.sharedRect = BlockRect::From(shared);
    block.presenting = state == AppState::Presenter;
    // Only a viewer has a conference window to report. In any other state the rectangle goes out
    // as constructed.
    CRect viewing;
    if (state == AppState::Viewer)
    {
        if (const CWindowPositionController* positions = Manager().GetWindowPositionController(false))
            viewing = positions->GetModel().GetStoredWindowRect(WindowKind::Conference);
    }
    block.viewingRect = BlockRect::From(viewing);

    LogTrace(L"CCCW::SendHostInfo: name '%s' rShared %d,%d-%d,%d bPresenter: %d rViewing: %d,%d-%d,%d",
             block.presenterName, shared.left, shared.top, shared.right, shared.bottom, block.presenting, viewing.left,
             viewing.top, viewing.right, viewing.bottom);
    SendBlock(uiPresenterInfo_G, EncodeBlock(block));
    // Written only after a block has really been sent, since UpdateHostInfoAtLevel1 compares
    // against it to leave out repeats. An early return above must not touch it.
    m_lastPresenterInfo = {shared, block.presenterName, block.presenting, hostInfo->GetDisplayCount()};
}

// With no download callback, or no download model, there is nothing to wait for and the answer is
// yes. Otherwise only the Finished state counts, so a failed or running download holds the
// presenter block back.
bool CCorvaneCommunicationWnd::AreSharingComponentsReady() const
{
    const ISharingDownloadModel* download = m_services.getSharingDownload ? m_services.getSharingDownload() : nullptr;
    return !download || download->GetDownloadState() == SharingDownloadState::Finished;
}

// The presenter block that waited for the components.
void CCorvaneCommunicationWnd::UpdateSharingDownload()
{
    // Progress updates before the end fail the second test, and a client that stopped presenting
    // in the meantime fails the first.
    if (Manager().GetApplicationState() == AppState::Presenter && AreSharingComponentsReady())
        SendHostInfo();
}

// A count of 0 sends nothing. The block holds the count as a 16-bit number, so larger values would
// not survive the cast.
void CCorvaneCommunicationWnd::SendAdditionalDisplayInfo(int displayCount)
{
    const AppState state = Manager().GetApplicationState();
    if (state == AppState::MeetingList || displayCount == 0)
        return;
    const AdditionalDisplaysBlock block{GetPresenterName(), state == AppState::Presenter,
                                        static_cast<std::int16_t>(displayCount)};
    LogTrace(L"CCCW::SendAdditionalDisplayInfo: name '%s' iNumDisplays: %d", block.presenterName, displayCount);
    SendBlock(uiAdditionalPresenterDisplayInfo_G, EncodeBlock(block));
}

// Builds the invitation anew at each call, in English or not according to the client's language,
// and adds the join link as a field of its own beside subject and body.
void CCorvaneCommunicationWnd::SendEmailText()
{
    const CConferenceInfoController* conference = Manager().GetConferenceInfoController(false);
    if (!conference)
        return;
    // The room hands the invitation to its own invitees, so it goes with the password.
    const std::wstring language = Manager().GetLanguageController()->GetModel().GetLanguageName();
    const InvitationEmail invitation = BuildInvitationEmail(true, IsInvitationInEnglish(language));
    EmailBlock block;
    block.subject = invitation.subject;
    // The body is built with the escapes a mail link needs; the block carries it as text, so they
    // are undone first.
    block.body = DecodeMailLinkEscapes(invitation.body);
    block.joinLink = conference->GetModel().GetJoinLink();
    LogTrace(L"CCCW::SendEmailText subject %s", block.subject);
    SendBlock(uiEmailText_G, EncodeBlock(block));
}

// Hands this client's meeting to the other running client, whose OnCopyData receives the block and
// posts the move to its own participants if their owner agrees.
void CCorvaneCommunicationWnd::SendMoveToConference()
{
    CControllerManager& manager = Manager();
    const IConferenceServerConnectionDataModel& server =
        manager.GetConferenceServerConnectionController()->GetDataModel();
    const IConferenceInfoModel& conference = manager.GetConferenceInfoController()->GetModel();
    // Goes along as the text "1" or "0"; AskToMoveParticipants on the receiving side turns it back
    // into a number and refuses the move for anything but zero.
    const bool knocked = manager.GetUserInfoController()->GetModel().IsKnockingToJoin();
    const MoveToConferenceBlock block{FormatServerAddress(server.GetServerName(), server.GetServerPort()),
                                      conference.GetPassword(), conference.GetConferenceId(), knocked ? L"1" : L"0"};
    // The copy structure below points into this vector, so it has to live until SendMessageW has
    // returned.
    const std::vector<std::uint8_t> bytes = EncodeBlock(block);

    const HWND other = FindOtherCommunicationWindow(Handle());
    LogTrace(L"CCCW::SendMoveToConference to the other client: server %s conference %s", block.serverAddress,
             block.conferenceId);
    COPYDATASTRUCT data{uiMoveToConference_G, static_cast<DWORD>(bytes.size()),
                        const_cast<std::uint8_t*>(bytes.data())};
    // WM_COPYDATA must be sent, not posted: the receiver reads the sender's buffer while the
    // sender waits.
    if (other)
        SendMessageW(other, WM_COPYDATA, reinterpret_cast<WPARAM>(Handle()), reinterpret_cast<LPARAM>(&data));
    // Set whether or not another client was found. A later quit of the kind EndAndRelaunch starts
    // a new client only if this is set.
    m_startedForRoomMeeting = true;
}

// Accepts a meeting handed over by another client: it may offer to take the participants along,
// and then quits this client. Blocks with a different number, or that cannot be decoded, change
// nothing. The result is TRUE in each case, so the sender cannot tell whether the block was used.
LRESULT CCorvaneCommunicationWnd::OnCopyData(WPARAM, LPARAM lParam)
{
    LogTrace(L"CCCW::OnCopyData");
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data || data->dwData != uiMoveToConference_G)
        return TRUE;

    LogTrace(L"OnCopyData from other Corvane");
    const std::optional<MoveToConferenceBlock> move = DecodeBlock<MoveToConferenceBlock>(BlockBytes(*data));
    if (!move)
    {
        // An incomplete block must not end the running meeting, so the method leaves before
        // anything is changed.
        LogWarning(L"CCCW::OnCopyData: the MoveToConference block of %u bytes is incomplete; ignored", data->cbData);
        return TRUE;
    }

    CControllerManager& manager = Manager();
    manager.GetVardelIntegrationController()->SetMovedFromOtherInstance(true);
    const CParticipantListController* participants = manager.GetParticipantListController(false);
    // The question below is a modal dialog that handles messages while it is open, so this window
    // can be destroyed meanwhile. If the token has expired, no member may be touched any more.
    const auto lifetime = Watch();
    // The count includes the local user: with 1 there is nobody to take along, and from 2 on the
    // owner is asked. Others than the owner just leave.
    if (participants && participants->GetModel().GetParticipantCount() > 1 && manager.IsLocalUserConferenceOwner())
        AskToMoveParticipants(*move);
    if (lifetime.expired())
        return TRUE;

    LogTrace(L"CCCW::OnCopyData -- setting m_bIsExiting to TRUE");
    // Set before the exit state changes, so that whatever the change sets off already finds the
    // client exiting and sends no more host information.
    m_bIsExiting = true;
    m_startedForRoomMeeting = false;
    if (CExitController* exit = manager.GetExitController(false))
        exit->SetExitState(ExitCode::Quit);
    return TRUE;
}

// A participant who knocked may not take the others along.
void CCorvaneCommunicationWnd::AskToMoveParticipants(const MoveToConferenceBlock& move)
{
    // Text that is not a number, or is empty, gives 0 and counts as not having knocked; "1" leads
    // to the message and the refusal.
    if (std::wcstol(move.joinedByKnocking.c_str(), nullptr, 10) != 0)
    {
        Manager().GetSimpleMessageController()->ShowInformationMessage(
            LoadLocalizedString(L"You joined this meeting by knocking, so you're unable to bring meeting participants "
                                L"with you to another meeting."),
            kProductSoftwareName);
        return;
    }
    // Without a dialog callback nobody can agree, so the participants stay. Any answer but Yes has
    // the same effect.
    if (!m_services.runMoveParticipantsDialog || m_services.runMoveParticipantsDialog() != IDYES)
        return;
    LogTrace(L"CCCW::OnCopyData moving the participants to server %s conference %s", move.serverAddress,
             move.conferenceId);
    // After the dialog this uses just the manager and the block, which lives in OnCopyData's
    // frame, and no member of the window.
    if (CPostMessageToServerController* post = Manager().GetPostMessageToServerController(false))
        post->PostMessageToServer(CMoveToConferenceMessage(move.serverAddress, move.password, move.conferenceId));
}

void CCorvaneCommunicationWnd::UpdateAnnotations(AnnotationsHint hint, const AnnotationsNote& note)
{
    if (hint != AnnotationsHint::DoAutoCapture)
        return;
    LogTrace(L"CCCW::UpdateAnnotations got DO_AUTO_CAPTURE");
    SendAutoCapture(note.windowKey);
}

// The blocking of sharing updates always ends: by the board tools' answer, by a refusal here, or by the safety timer.
void CCorvaneCommunicationWnd::SendAutoCapture(int windowKey)
{
    // Without the annotations controller there is no blocking to end, so this return is the only
    // one that does not lift it.
    CAnnotationsController* annotations = Manager().GetAnnotationsController(false);
    if (!annotations)
        return;
    if (Manager().GetApplicationStateModel().GetClientMode() != ClientMode::MeetingRoom)
    {
        LogTrace(L"CCCW::UpdateAnnotations We are not Vardel, we shouldn't get this message");
        return annotations->StopBlockingSharingUpdates();
    }
    const HWND boardTools = FindWindowW(kBoardToolsWindowClass, nullptr);
    // Also covers a failed search, since IsWindow is false for a null handle.
    if (!::IsWindow(boardTools))
    {
        LogTrace(L"CCCW::UpdateAnnotations Quelm Board Tools Window not found");
        return annotations->StopBlockingSharingUpdates();
    }

    CRect rect;
    if (const CConferenceWindowUIController* windows = Manager().GetConferenceWindowUIController(false))
    {
        // Takes the first visible window that the key selects. A hidden one is passed over even if
        // its key fits, and if none fits the rectangle stays empty and the capture is refused
        // below.
        for (const SConferenceWindowEntry& entry : windows->GetModel().GetWindows())
        {
            if (entry.visible && SelectsWindow(windowKey, entry.windowKey))
            {
                rect = entry.windowRect;
                break;
            }
        }
    }
    if (rect.IsRectEmpty())
    {
        LogTrace(L"CCCW::UpdateAnnotations Conference window rect is empty, no autocapture");
        return annotations->StopBlockingSharingUpdates();
    }

    AutoCaptureArea area;
    area.SetRect(rect);
    COPYDATASTRUCT data{};
    area.FillCopyData(data);
    LogTrace(L"Start blocking sharing updates until autocapture is finished");
    // Must come before the send. SendMessageW waits for the board tools, and their Finished notice
    // may reach OnAutoCaptureMsg before it returns; blocking afterwards would undo that answer and
    // last until the safety timer.
    annotations->SetBlockingSharingUpdates(true);
    SendMessageW(boardTools, WM_COPYDATA, reinterpret_cast<WPARAM>(Handle()), reinterpret_cast<LPARAM>(&data));
    LogTrace(L"CCCW::UpdateAnnotations Sending AutoCapture to Quelm Board View, rect%d %d %d %d", rect.left, rect.top,
             rect.right, rect.bottom);
}

} // namespace CorvaneClient
