/*
 * Carries desktop sharing between the server link and the controllers, in both directions.
 * Incoming messages are routed by role to handlers that check them and pass them on, while
 * observer callbacks turn changes in the models into messages to the server. EnterRole decides
 * which controller m_hostInfo observes, and LeaveRole ends the subscriptions of the role; the
 * settings are observed from construction on. A newly shared display is announced before the
 * cursor, the board and the remote control state are sent again. Hatching follows the pictures and
 * is compared with m_lastHatching, so that an unchanged set is not repeated.
 */
#include "SharedViewCode/conference/SharingTopic.h"

#include "SharedViewCode/DesktopAppearance.h"
#include "SharedViewCode/SharingHelpers.h"
#include "SharedViewCode/conference/AnnotationTopic.h"
#include "SharedViewCode/conference/RemoteControlTopic.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/annotation/CursorController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "controllers/sharing/HatchingController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/sharing/ImageCompressorController.h"
#include "controllers/sharing/ImageDecompressorController.h"
#include "controllers/sharing/SharingSettingsController.h"
#include "controllers/video/VideoCompressorController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controls/CorvaneModal.h"
#include "protocol/SessionMessages.h"

namespace CorvaneClient
{

namespace
{

// Above this count a hatching message is logged but still used; only the two limits below lead to
// its being ignored.
constexpr std::size_t kSuspiciousRegionCount = 1000;
// Each region takes a GDI handle, and each rectangle a pass over its region.
constexpr std::size_t kMaxRegions = 2000;
// Counted over all the regions of a message together, not for each region.
constexpr std::size_t kMaxRectangles = 20'000;
constexpr std::size_t kMostTracedPerSecond = 5;

// The controller checks the values.
template <class Message>
DisplayShare ToDisplayShare(const Message& message)
{
    // The message carries a size but no position, so the rectangle starts at the origin. A display
    // that the presenter has at x 1920 to 3840 arrives here as 0 to 1920.
    return {CRect(0, 0, static_cast<int>(message.width), static_cast<int>(message.height)),
            static_cast<int>(message.bitsPerPixel), message.displayId};
}

// Both limits are inclusive. 1500 regions of 10 rectangles make 15,000 and pass, though they are
// logged as suspicious; 1500 regions of 20 make 30,000 and fail.
bool IsReasonable(const std::vector<HatchingEntry>& entries)
{
    // The rectangles are only counted here, so a message that is too large is turned down before
    // any region is built from it.
    std::size_t rectangleCount = 0;
    for (const HatchingEntry& entry : entries)
        rectangleCount += entry.rectangles.size();
    return entries.size() <= kMaxRegions && rectangleCount <= kMaxRectangles;
}

} // namespace

// The routes and the settings subscription made here stay through changes of role, unlike the
// subscriptions made in EnterRole.
CSharingTopic::CSharingTopic(CConferenceLink& link, CAnnotationTopic& annotation, CRemoteControlTopic& remoteControl)
    : CMeetingTopic(link), m_annotation(annotation), m_remoteControl(remoteControl),
      m_requestTrace(m_manager.GetClock(), kMostTracedPerSecond),
      m_refusedDataTrace(m_manager.GetClock(), kMostTracedPerSecond)
{
    // The condition on a route stands in for a role check in the handler: HandleSharingStop, for
    // one, uses the viewer's controller without asking. Whoever widens a condition must add that
    // check. HandleSharingStart and HandleSharingPendingHost are routed for more than one role and
    // choose the controller themselves.
    link.Route(When::Presenting, this, &CSharingTopic::HandleSharingRequest);
    link.Route(When::Viewing, this, &CSharingTopic::HandleSharingResponse);
    link.Route(When::Always, this, &CSharingTopic::HandleSharingStart);
    link.Route(When::Viewing, this, &CSharingTopic::HandleSharingStop);
    link.Route(When::Viewing, this, &CSharingTopic::HandleSharingPause);
    link.Route(When::Viewing, this, &CSharingTopic::HandleSharingData);
    link.Route(When::InMeeting, this, &CSharingTopic::HandleSharingPendingHost);
    link.Route(When::InMeeting, this, &CSharingTopic::HandleHatching);
    link.Route(When::Viewing, this, &CSharingTopic::HandleStopSharingDisplay);
    link.Forward(When::InMeeting, m_manager.GetCursorController, &CCursorController::HandleCursorDataMessageAsViewer);
    link.Forward(When::InMeeting, m_manager.GetCursorController, &CCursorController::HandleCursorLocationMessage);
    link.Route(When::Viewing, this, &CSharingTopic::HandleHostRecovering);
    link.Route<CPresenterShowingSecureDesktopMessage>(When::Viewing, [this](const auto& message) {
        m_manager.GetHostInfoClientController()->SetShowingSecureDesktop(message.showing);
    });
    // EnterRole reads m_settings, so it has to be subscribed before the first role begins.
    m_settings.Subscribe(m_manager.GetSharingSettingsController());
}

CSharingTopic::~CSharingTopic()
{
    // LeaveRole restores the desktop too. This call covers the end of the topic while a role is
    // still active, when the user would otherwise be left with a hidden desktop background.
    RestoreDesktopAppearance();
}

void CSharingTopic::EnterRole(AppState role)
{
    // Both roles use the one observer m_hostInfo, each with its own controller. A viewer sends
    // neither pictures nor a cursor, so he needs no other subscription.
    if (role == AppState::Viewer)
    {
        m_hostInfo.Subscribe(m_manager.GetHostInfoClientController());
        return;
    }
    m_images.Subscribe(m_manager.GetImageCompressorController());
    m_cursor.Subscribe(m_manager.GetCursorController());
    m_hostInfo.Subscribe(m_manager.GetHostInfoPresenterController());

    LogTrace(L"GetDesktopBackgroundSetting %d", m_settings->IsRemoveDesktopOnShare());
    // This covers a setting that is already on when presenting begins; UpdateSharingSettings
    // covers a change made during it.
    if (m_settings->IsRemoveDesktopOnShare())
        HideDesktopAppearance();
}

// Runs for both roles, so for a viewer it also unsubscribes m_images and m_cursor, which he never
// subscribed, and restores a desktop that was not hidden for him.
void CSharingTopic::LeaveRole()
{
    m_images.Unsubscribe();
    m_cursor.Unsubscribe();
    m_hostInfo.Unsubscribe();
    // Without this, hatching equal to that of the last presentation would be taken as already
    // sent, and the new viewers would not get it.
    m_lastHatching.clear(); // The viewers forget theirs too.
    RestoreDesktopAppearance();
}

void CSharingTopic::HandleSharingRequest(const CSharingRequestMessage& message)
{
    m_requestTrace.Log(LogLevel::Trace, L"Sharing request of participant %d, withdrawn %d", message.userId,
                       message.cancel);
    // The last argument tells the controller whether a modal window is open at this moment.
    m_manager.GetHostInfoPresenterController()->HandleSharingRequest(message.userId, message.cancel,
                                                                     g_openModalCount > 0);
}

// The presenter's answer is for the one who asked, and only while he still asks: another's answer, or one that comes
// again, would make the user the presenter or show him a refusal of what he never asked for.
void CSharingTopic::HandleSharingResponse(const CSharingResponseMessage& message)
{
    CHostInfoClientController& viewer = *m_manager.GetHostInfoClientController();
    if (message.userId != m_manager.GetMyUserId() || !viewer.GetModel().IsSharingRequestPending())
    {
        m_requestTrace.Log(LogLevel::Trace, L"Ignoring an answer to participant %u, who is not asking", message.userId);
        return;
    }
    // Cleared before the answer is acted on, so that a repeated answer fails the check above.
    viewer.ClearSharingRequest();
    HandleStartSharingResponse(message.accepted);
}

// Follows the announcement of a shared display, from whichever participant it names. In neither
// role the message is only logged.
void CSharingTopic::HandleSharingStart(const CSharingStartMessage& message)
{
    CHostInfoClientController* const viewer = IsViewing() ? m_manager.GetHostInfoClientController() : nullptr;
    // Somebody has begun to share, so the user's own open request is cancelled before the new
    // presenter is taken over below.
    if (viewer && viewer->GetModel().IsSharingRequestPending())
        viewer->CancelSharingRequest();
    m_trace.Log(LogLevel::Trace, L"Got SharingStart message id %d width %d height %d displayid %d", message.userId,
                message.width, message.height, message.displayId);
    if (viewer)
        viewer->HandleHostInfo(message.userId, ToDisplayShare(message));
    else if (IsPresenting())
        m_manager.GetHostInfoPresenterController()->HandleHostInfo(message.userId, ToDisplayShare(message));
}

void CSharingTopic::HandleSharingStop(const CSharingStopMessage&)
{
    CHostInfoClientController& viewer = *m_manager.GetHostInfoClientController();
    // An id of 0 means that nobody presents. A stop that arrives when this is already so changes
    // nothing.
    if (viewer.GetModel().GetPresenterId() != 0)
        viewer.HandleHostInfo(0);
}

void CSharingTopic::HandleSharingPause(const CSharingPauseMessage& message)
{
    m_trace.Log(LogLevel::Trace, L"Got sharingpause message: %d, %d x %d %d bpp", message.paused, message.width,
                message.height, message.bitsPerPixel);
    // One message serves for pausing and resuming. It brings the size and color depth along, so
    // the display's data is refreshed in both cases.
    m_manager.GetHostInfoClientController()->HandleSharingPause(message.paused, ToDisplayShare(message));
}

// Only data from the current presenter, addressed to every viewer or to this one, reaches the
// decompressor. With presenter 7 and own id 3, a block from 7 to 3 is passed on, one from 5 is
// refused for its sender, and one from 7 to 4 for its recipient. Refusals are logged through a
// throttle, since they can come with every block.
void CSharingTopic::HandleSharingData(const CSharingDataMessage& message)
{
    const std::uint32_t presenterId = m_manager.GetHostInfo()->GetPresenterId();
    const std::uint32_t myId = m_manager.GetMyUserId();
    if (message.senderId != presenterId)
        m_refusedDataTrace.Log(LogLevel::Severe, L"Got sharing data from %d who isn't the host (%d)", message.senderId,
                               presenterId);
    else if (message.recipientId != CImageCompressorCorvane::kEveryViewer && message.recipientId != myId)
        m_refusedDataTrace.Log(LogLevel::Severe, L"Got sharing data for %d that's not meant for us (%d)",
                               message.recipientId, myId);
    else
        m_manager.GetImageDecompressorController()->HandleSharingData(message);
}

AfterMessage CSharingTopic::HandleSharingPendingHost(const CSharingPendingHostMessage& message)
{
    // The route covers both roles. Only the presenter's branch asks the caller to wait for the
    // next tick before it goes on with further messages.
    if (IsViewing())
    {
        m_manager.GetHostInfoClientController()->HandleSharingPendingHostMessage(message);
        return AfterMessage::Continue;
    }
    LogTrace(L"Got pendinghost message");
    m_manager.GetHostInfoPresenterController()->HandleSharingPendingHost(message);
    return AfterMessage::WaitForNextTick;
}

void CSharingTopic::HandleHatching(const CHatchingMessage& message)
{
    // No value means that the entries could not be read, and the hatching shown so far stays. A
    // readable message without entries goes on and replaces it with an empty set.
    const std::optional<std::vector<HatchingEntry>> entries = message.GetEntries();
    if (!entries)
        return;
    // Another version is only logged; it does not keep the message from being used.
    const bool currentVersion = message.version == kProtocolVersion;
    if (!currentVersion || entries->size() > kSuspiciousRegionCount)
        LogError(L"Tracking bug:1198147 OptimizedConnection:%d  IsSorvekVersion:%d Regions:%d ",
                 m_link.IsOptimizedConnection(), currentVersion, entries->size());
    if (!IsReasonable(*entries))
    {
        LogError(L"Ignoring a hatching message with too many regions or rectangles");
        return;
    }

    std::vector<HatchedRegionEntry> regions;
    regions.reserve(entries->size());
    for (const HatchingEntry& entry : *entries)
    {
        // The region starts empty and is filled by the loop below. The kind travels as a number,
        // the reverse of the cast in CollectHatching.
        regions.push_back({{}, static_cast<HatchedRegionKind>(entry.areaId), entry.displayId});
        for (const CRect& rect : entry.rectangles)
            regions.back().region.AddRect(rect);
    }
    // The list replaces the whole former set on all displays, which is why the sender puts every
    // display into one message.
    m_manager.GetHatchingController()->SetHatchedRegion(std::move(regions));
}

void CSharingTopic::HandleStopSharingDisplay(const CStopSharingDisplayMessage& message)
{
    // The display has to go from both places, the host information and the tab that belongs to it.
    m_manager.GetHostInfoClientController()->RemoveDisplay(message.displayId);
    m_manager.GetCorvaneTabController()->RemoveDisplay(message.displayId);
}

// A viewer whose own link was down hears of the presenter's recovery only once his link is back, from what the server
// kept for him, where its end follows close behind its start. The picture is not taken away, and the stroke that the
// user begins on it lost, for a recovery that is over already.
void CSharingTopic::HandleHostRecovering(const CHostRecoveringMessage& message)
{
    // Only a start is skipped. Its queued end is still handled in its turn and calls
    // SetHostRecovering(false), even though the matching start was left out.
    if (message.recovering && IsEndOfHostRecoveryQueued())
    {
        m_trace.Log(LogLevel::Trace, L"The presenter's connection has recovered already; the picture stays");
        return;
    }
    m_trace.Log(LogLevel::Trace, message.recovering ? L"The presenter's connection is recovering"
                                                    : L"The presenter's connection is back");
    m_manager.GetHostInfoClientController()->SetHostRecovering(message.recovering);
}

// Looks through the messages that have arrived but are not handled yet. With a picture block and
// then a message whose recovering is false in the queue, the result is true. A message that cannot
// be decoded does not count as an end.
bool CSharingTopic::IsEndOfHostRecoveryQueued()
{
    return m_link.GetIncomingQueue().AnyOf([](const CPriorityMessageQueue::Entry& entry) {
        CHostRecoveringMessage later;
        // The type is checked first, so only messages of this type are decoded, and the many
        // others in the queue cost little.
        return PeekMessageType(entry.bytes) == MessageType::HostRecovering && later.Decode(entry.bytes) &&
               !later.recovering;
    });
}

// Called for viewers and presenters alike, because m_hostInfo observes the controller of either
// role. The cases that concern only a presenter therefore check the role themselves.
void CSharingTopic::UpdateHostInfo(HostInfoHint hint, const HostInfoNote& note)
{
    m_trace.Log(LogLevel::Trace, L"CConferenceServerView::UpdateHostInfo: iValue %d pendinghostID %d hostID %d us %d",
                hint, m_hostInfo->GetPendingHostId(), m_hostInfo->GetPresenterId(), m_manager.GetMyUserId());
    switch (hint)
    {
    case HostInfoHint::SharingRequest:
        // The hint alone does not mean that the user is asking: if no request is pending any more,
        // nothing is sent.
        if (m_hostInfo->IsSharingRequestPending())
            m_link.PostToServer(CSharingRequestMessage(m_manager.GetMyUserId(), false));
        break;
    case HostInfoHint::HostId:
        SendSharingStop();
        break;
    case HostInfoHint::PendingHost:
        // The user is fully the presenter only when no change of host is pending and the presenter
        // id is his own. Announcing earlier would send displays while another may still be
        // presenting.
        if (IsPresenting() && m_hostInfo->GetPendingHostId() == 0 &&
            m_hostInfo->GetPresenterId() == m_manager.GetMyUserId())
        {
            // The announcement comes first, since the cursor and the other state refer to displays
            // that the viewers must already know.
            AnnounceSharedDisplays();
            ResendPresenterState();
        }
        break;
    case HostInfoHint::Paused:
        if (IsPresenting())
            SendSharingPause(note.displayId);
        break;
    case HostInfoHint::StoppedSharingDisplay:
        if (IsPresenting())
            StopSharingDisplay(note.displayId, note.nextDisplayId);
        break;
    default:
        break;
    }
}

// Called on each change of the presenter id, but it sends only if this client is still in the
// presenter role and nobody presents any more. If the id has changed to another participant, no
// stop is sent.
void CSharingTopic::SendSharingStop()
{
    if (!IsPresenting() || m_hostInfo->GetPresenterId() != 0)
        return;
    m_link.PostToServer(CSharingStopMessage(m_manager.GetMyUserId()));
    StopWebcamIfNotAllowed();
}

// A presenter may share a webcam where others may not.
void CSharingTopic::StopWebcamIfNotAllowed()
{
    // The webcam is stopped only if it is being shared, webcams are not allowed in general, and
    // the user is neither owner nor presenter. Losing the presenter's part is what can make the
    // last condition true.
    CVideoCompressorController& webcam = *m_manager.GetVideoCompressorController();
    if (webcam.GetModel().IsSharing() && !m_manager.GetControlSettingsController()->GetModel().IsWebcamAllowed() &&
        !m_manager.IsLocalUserOwnerOrPresenter())
        webcam.StopVideoSharing();
}

// Each only once: a viewer starts an announced display afresh.
void CSharingTopic::AnnounceSharedDisplays()
{
    for (const int displayId : m_hostInfo->GetUnannouncedDisplays())
    {
        // Only the width and height of this rectangle are sent; its position on the presenter's
        // desktop stays here.
        const CRect rect = m_hostInfo->GetSharedRect(displayId);
        m_link.PostToServer(CSharingStartMessage(m_manager.GetMyUserId(), rect.Width(), rect.Height(),
                                                 m_hostInfo->GetBitsPerPixel(displayId), displayId));
        // From now on the display is no longer among the unannounced ones. Without this mark the
        // next PendingHost hint would announce it again and make the viewers start it afresh.
        m_manager.GetHostInfoPresenterController()->MarkDisplayAnnounced(displayId);
        m_annotation.SendTabPosition(displayId);
        m_annotation.SendAcetateType(displayId);
    }
}

// Sends what otherwise goes out only when it changes, so that viewers who have just got a display
// need not wait for the next change.
void CSharingTopic::ResendPresenterState()
{
    SendCursorData();
    SendCursorLocation();
    m_annotation.SendBoardRectangles();
    m_remoteControl.SendRemoteControlState();
}

void CSharingTopic::SendSharingPause(int displayId)
{
    const CRect rect = m_hostInfo->GetSharedRect(displayId);
    // The paused flag is read from the model, so the same call reports a pause and its end.
    m_link.PostToServer(CSharingPauseMessage(m_hostInfo->IsDisplayPaused(displayId), rect.Width(), rect.Height(),
                                             m_hostInfo->GetBitsPerPixel(displayId), displayId));
}

void CSharingTopic::StopSharingDisplay(int displayId, int nextDisplayId)
{
    m_link.PostToServer(CStopSharingDisplayMessage(m_manager.GetMyUserId(), displayId));
    m_manager.GetCorvaneTabController()->RemoveWindow(displayId);
    // kNoDisplay means that no other display moves up, so no new picture is needed.
    if (nextDisplayId != kNoDisplay)
        RestartDisplayCapture(nextDisplayId);
}

// Devices without audio and video show only the first display, and so have no picture yet of the one that moves up.
void CSharingTopic::RestartDisplayCapture(int displayId)
{
    const std::vector<std::uint32_t> devices =
        m_manager.GetParticipantListController()->GetModel().GetNoAudioVideoClientIds(m_manager.GetMyUserId());
    if (devices.empty())
        return;
    // The key frames go only to the devices in the list; the other participants already have a
    // picture of this display.
    m_manager.GetImageCompressorController()->SendKeyFrames(devices, displayId);
    SendHatchingIfChanged();
}

// Runs when a compressed picture of a display is ready. A picture finished without a connection is
// dropped silently, while one finished by a client that does not present is logged as an error in
// the order of events.
void CSharingTopic::UpdateImageCompressor(const DisplayNote& note)
{
    if (!m_link.IsConnected())
        return;
    if (!IsPresenting())
        LogSevere(L"Got CCSV::updateimagecompressor but not a presenter");
    else if (m_hostInfo->GetPresenterId() != m_manager.GetMyUserId())
        LogSevere(L"Got CCSV::updateimagecompressor in presenter state, but hostID != us");
    else if (m_manager.GetParticipantListController()->GetModel().GetParticipantCount() > 0)
    {
        SendImage(note.displayId);
        // Nothing here observes the hatching controller, so a change in the hatching reaches the
        // viewers along with the next picture.
        SendHatchingIfChanged();
    }
}

// Cuts the compressed picture into blocks and posts one message for each. All of them carry the
// total size, the number of blocks and their own index, from which the receiver can put the
// picture together.
void CSharingTopic::SendImage(int displayId)
{
    // The sender id is left at 0 for the server to set. HandleSharingData on the viewer's side
    // refuses blocks whose sender is not the presenter.
    constexpr std::uint32_t kFilledInByServer = 0;
    ImageKind kind = ImageKind::Changes;
    // The acetate makes a difference only for a complete picture; changes are sent as the same
    // kind with or without it.
    if (m_images->WasKeyFrame(displayId))
        kind = IsOwnAcetateShown(displayId) ? ImageKind::CompleteWithAcetate : ImageKind::Complete;

    // Either every viewer or a single participant, matching the check of the recipient in
    // HandleSharingData.
    const std::uint32_t addressee = m_images->GetAddressee(displayId);
    const std::span<const std::uint8_t> image = m_images->GetCompressedData(displayId);
    ForEachBlock(image, [&](std::uint32_t index, std::uint32_t count, std::span<const std::uint8_t> block) {
        m_link.PostToServer(CSharingDataMessage(kFilledInByServer, addressee, kind, index, count,
                                                static_cast<std::uint32_t>(image.size()), block, displayId));
    });
}

bool CSharingTopic::IsOwnAcetateShown(int displayId) const
{
    return m_manager.GetAnnotationsController()->GetModel().GetAcetateType(displayId) == AcetateType::Corvane;
}

// Builds the hatching of all shared displays, each in its own coordinates. With a display at left
// 1920 and top 0, a hatched rectangle from (2000, 100) to (2100, 200) becomes (80, 100) to (180,
// 200). A region that reaches over two displays gives an entry for each.
std::vector<HatchingEntry> CSharingTopic::CollectHatching() const
{
    // A viewer in control needs the taskbar.
    const bool withTaskbar = !m_manager.GetRemoteControlController()->GetModel().IsControlActive();
    const auto& regions = m_manager.GetHatchingController()->GetModel().GetHatchedRegions(withTaskbar);

    std::vector<HatchingEntry> entries;
    for (const int displayId : m_manager.GetMonitorController()->GetModel().GetSharedMonitors())
    {
        // While its own acetate is shown, a display gets no hatching at all.
        if (IsOwnAcetateShown(displayId))
            continue;
        const CRect shared = m_hostInfo->GetSharedRect(displayId);
        for (const HatchedRegionEntry& hatched : regions)
        {
            // A coarse test on the bounding box. The region is not cut to the display, so its
            // rectangles may reach beyond the edges and even have negative coordinates.
            if (!hatched.region.GetBoundingBox().Intersects(shared))
                continue;
            // The copy is needed because the list belongs to the model, and the next display must
            // start from the unshifted region.
            CRegion region = hatched.region;
            region.Offset(-shared.left, -shared.top);
            entries.push_back({region.GetRects(), static_cast<std::uint32_t>(hatched.kind), displayId});
        }
    }
    return entries;
}

void CSharingTopic::SendHatchingIfChanged()
{
    CHatchingController& hatching = *m_manager.GetHatchingController();
    const CHatchingMessage message(CollectHatching());
    // The encoded bytes are compared, so any difference in regions, kinds or displays counts,
    // including hatching that has vanished. A needed update is sent even when the bytes are the
    // same.
    if (message.data == m_lastHatching && !hatching.GetModel().IsUpdateNeeded())
        return;
    m_link.PostToServer(message);
    m_lastHatching = message.data;
    hatching.ClearUpdateNeeded();
}

void CSharingTopic::UpdateCursor(CursorHint hint)
{
    if (!m_link.IsConnected())
        return;
    // Every hint other than Shape is treated as a change of location.
    if (hint == CursorHint::Shape)
        SendCursorData();
    else
        SendCursorLocation();
}

void CSharingTopic::SendCursorData()
{
    m_link.PostToServer(m_cursor->GetCursorShape());
}

void CSharingTopic::SendCursorLocation()
{
    // Without a display there is no position to tell the viewers, so nothing is sent, not even
    // that the cursor is hidden.
    if (m_cursor->GetDisplay() == kNoDisplay)
        return;
    const CPoint position = m_cursor->GetCursorPosition();
    m_link.PostToServer(CCursorLocationMessage(static_cast<std::int16_t>(position.x),
                                               static_cast<std::int16_t>(position.y), m_cursor->IsCursorVisible(),
                                               m_cursor->GetDisplay()));
}

void CSharingTopic::UpdateSharingSettings(SharingSettingsHint hint)
{
    // The settings are observed in every role, but the desktop may be hidden only while
    // presenting. EnterRole applies the setting for later presentations.
    if (hint != SharingSettingsHint::RemoveDesktop || !IsPresenting())
        return;
    if (m_settings->IsRemoveDesktopOnShare())
        HideDesktopAppearance();
    else
        RestoreDesktopAppearance();
}

} // namespace CorvaneClient
