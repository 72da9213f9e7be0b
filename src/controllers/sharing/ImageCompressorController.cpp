/*
 * The first display to start brings the subscriptions, and from then on the work is driven by
 * updates. A changed bitmap region goes straight to compression, while a newcomer gets key frames
 * addressed to it alone, display by display. A reconnection or a colour change forces key frames
 * for all displays. The participant list also decides whether JPEG headers may be abbreviated.
 */
#include "controllers/sharing/ImageCompressorController.h"

#include "controllers/ControllerManager.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/sharing/DesktopBitmapController.h"
#include "controllers/sharing/SharingSettingsController.h"
#include "foundation/Log.h"

namespace CorvaneClient
{

void CImageCompressorController::StartCompressingDisplay(std::shared_ptr<COSBitmap> bitmap, int displayId)
{
    StartDisplay(std::move(bitmap), displayId);
    if (!m_participants.IsSubscribed())
        Subscribe();
    // Reads the participant list through the observer, so it has to follow the subscription.
    AdaptToViewers();
}

// Not before the first display, so that the views hear of a newcomer before its key frames are made.
void CImageCompressorController::Subscribe()
{
    m_participants.Subscribe(m_manager.GetParticipantListController());
    m_bitmaps.Subscribe(m_manager.GetDesktopBitmapController());
    m_annotations.Subscribe(m_manager.GetAnnotationsController());
    m_settings.Subscribe(m_manager.GetSharingSettingsController());
    m_server.Subscribe(m_manager.GetConferenceServerConnectionController()->GetStateModel());
}

// Devices without audio and video do not know the standard JPEG header either.
void CImageCompressorController::AdaptToViewers()
{
    // This step only turns abbreviation off; it does not turn it on again when such a viewer
    // leaves.
    if (m_participants->HasNoAudioVideoClients())
        SetJpegHeaderAbbreviation(false);
}

// For participants 7 and 9 and shared displays 1 and 2, display 1 is compressed for all, then as a
// key frame for 7 and one for 9, and display 2 follows likewise. An empty list gives one key frame
// per display for every viewer.
void CImageCompressorController::SendKeyFrames(const std::vector<std::uint32_t>& participantIds, int displayId)
{
    const std::vector<int> displays = displayId == kAllDisplays
                                          ? m_manager.GetMonitorController()->GetModel().GetSharedMonitors()
                                          : std::vector{displayId};
    for (const int display : displays)
    {
        // The other viewers catch up first, so that the next frame follows from the same picture for all.
        CompressFull(display);
        for (const std::uint32_t participantId : participantIds)
            SendKeyFrame(participantId, display);
        if (participantIds.empty())
            SendKeyFrame(kEveryViewer, display);
    }
}

void CImageCompressorController::SendKeyFrame(std::uint32_t addressee, int displayId)
{
    SetAddressee(addressee, displayId);
    ForceKeyFrame(displayId);
    CompressFull(displayId);
    // The addressee stays set on the display, so it must be put back, or later changes would go to
    // this one viewer.
    SetAddressee(kEveryViewer, displayId);
}

void CImageCompressorController::OnParticipantListUpdate(ParticipantListHint hint, const ParticipantChange& change)
{
    if (hint != ParticipantListHint::Added)
        return;
    // The header setting must suit the newcomer before its key frames are made.
    AdaptToViewers();
    SendKeyFrames({change.participantId}, kAllDisplays);
    RefreshAnnotatedPicture();
}

// Once for each showing of an acetate.
void CImageCompressorController::RefreshAnnotatedPicture()
{
    const auto isAnnotated = [this](int display) {
        return m_annotations->GetAcetateType(display) == AcetateType::Corvane;
    };
    const auto shared = m_manager.GetMonitorController()->GetModel().GetSharedMonitors();
    // The order of the tests matters: the flag is only set when a shared display is annotated, so
    // newcomers before that do not use up the refresh. OnAnnotationsUpdate clears it for the next
    // showing.
    if (std::ranges::any_of(shared, isAnnotated) && !std::exchange(m_annotationRefreshDone, true))
        CompressAllFull();
}

void CImageCompressorController::OnAnnotationsUpdate(AnnotationsHint hint, const AnnotationsNote& note)
{
    if (hint == AnnotationsHint::AcetateType && m_annotations->GetAcetateType(note.windowKey) == AcetateType::Corvane)
        m_annotationRefreshDone = false;
}

void CImageCompressorController::OnDesktopBitmapUpdate(const DisplayNote& note)
{
    CompressChangedRegion(m_bitmaps->GetChangedRegion(note.displayId), note.displayId);
}

void CImageCompressorController::OnSharingSettingsUpdate(SharingSettingsHint hint)
{
    if (hint == SharingSettingsHint::FullColor)
        ForceKeyFrameAll();
}

void CImageCompressorController::OnConferenceServerStateUpdate()
{
    if (m_server->GetConnectionState() != ConferenceServerState::Connected)
        return;
    LogTrace(L"Conference server state changed to connected -- forcing compressor keyframe");
    ForceKeyFrameAll();
}

} // namespace CorvaneClient
