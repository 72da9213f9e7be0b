// Decides when the presenter's displays are compressed: at each change of a picture, and as key frames for viewers who
// join or lag, after a reconnection and when the colour setting changes.
#pragma once

#include "controllers/Controller.h"
#include "models/annotation/Annotations.h"
#include "models/participants/ParticipantList.h"
#include "models/server/ConferenceServerConnection.h"
#include "models/sharing/DesktopBitmap.h"
#include "models/sharing/ImageCompressorCorvane.h"
#include "models/sharing/SharingSettings.h"

namespace CorvaneClient
{

class CImageCompressorController : public CController<CImageCompressorCorvane>
{
public:
    explicit CImageCompressorController(CControllerManager& manager) : m_manager(manager) {}

    void StartCompressingDisplay(std::shared_ptr<COSBitmap> bitmap, int displayId);

    // Both take kAllDisplays. Without participants, the key frames are for every viewer.
    void StopCompressing(int displayId) { RemoveDisplay(displayId); }
    void SendKeyFrames(const std::vector<std::uint32_t>& participantIds, int displayId);

private:
    void Subscribe();
    void SendKeyFrame(std::uint32_t addressee, int displayId);
    void AdaptToViewers();
    void RefreshAnnotatedPicture();
    void OnAnnotationsUpdate(AnnotationsHint hint, const AnnotationsNote& note);
    void OnParticipantListUpdate(ParticipantListHint hint, const ParticipantChange& change);
    void OnDesktopBitmapUpdate(const DisplayNote& note);
    void OnSharingSettingsUpdate(SharingSettingsHint hint);
    void OnConferenceServerStateUpdate();

    CControllerManager& m_manager;
    bool m_annotationRefreshDone = false;
    IAnnotationsObserver m_annotations{this, &CImageCompressorController::OnAnnotationsUpdate};
    IParticipantListObserver m_participants{this, &CImageCompressorController::OnParticipantListUpdate};
    IDesktopBitmapObserver m_bitmaps{this, &CImageCompressorController::OnDesktopBitmapUpdate};
    ISharingSettingsObserver m_settings{this, &CImageCompressorController::OnSharingSettingsUpdate};
    IConferenceServerConnectionStateObserver m_server{this, &CImageCompressorController::OnConferenceServerStateUpdate};
};

} // namespace CorvaneClient
