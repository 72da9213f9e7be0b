// Desktop sharing: who presents, the displays, their pictures, the hatched areas and the cursor.
#pragma once

#include "SharedViewCode/conference/MeetingTopic.h"
#include "foundation/LogThrottle.h"
#include "models/annotation/CursorData.h"
#include "models/sharing/HostInfo.h"
#include "models/sharing/ImageCompressorCorvane.h"
#include "models/sharing/SharingSettings.h"
#include "protocol/AnnotationMessages.h"
#include "protocol/SessionMessages.h"
#include "protocol/SharingMessages.h"

namespace CorvaneClient
{

// Declared only, since this header needs no more than references; the source file includes the
// full types.
class CAnnotationTopic;
class CRemoteControlTopic;

class CSharingTopic : public CMeetingTopic
{
public:
    // The other two have a part in the announcement of a display.
    CSharingTopic(CConferenceLink& link, CAnnotationTopic& annotation, CRemoteControlTopic& remoteControl);
    // Restores the desktop appearance in case the topic ends without LeaveRole.
    ~CSharingTopic() override;

    void EnterRole(AppState role) override;
    void LeaveRole() override;

private:
    void HandleSharingRequest(const CSharingRequestMessage& message);
    void HandleSharingResponse(const CSharingResponseMessage& message);
    void HandleSharingStart(const CSharingStartMessage& message);
    void HandleSharingStop(const CSharingStopMessage& message);
    void HandleSharingPause(const CSharingPauseMessage& message);
    void HandleSharingData(const CSharingDataMessage& message);
    // The return value tells the caller whether to go on with the next message at once.
    AfterMessage HandleSharingPendingHost(const CSharingPendingHostMessage& message);
    void HandleHatching(const CHatchingMessage& message);
    void HandleStopSharingDisplay(const CStopSharingDisplayMessage& message);
    void HandleHostRecovering(const CHostRecoveringMessage& message);
    bool IsEndOfHostRecoveryQueued();

    // The hint says what has changed; the note names the displays concerned, for hints about a
    // single display.
    void UpdateHostInfo(HostInfoHint hint, const HostInfoNote& note);
    void SendSharingStop();
    void StopWebcamIfNotAllowed();
    void AnnounceSharedDisplays();
    void ResendPresenterState();
    void SendSharingPause(int displayId);
    void StopSharingDisplay(int displayId, int nextDisplayId);
    void RestartDisplayCapture(int displayId);

    void UpdateImageCompressor(const DisplayNote& note);
    void SendImage(int displayId);
    bool IsOwnAcetateShown(int displayId) const;
    // Reads the models without changing them; SendHatchingIfChanged decides whether the result is
    // sent.
    std::vector<HatchingEntry> CollectHatching() const;
    void SendHatchingIfChanged();

    void UpdateCursor(CursorHint hint);
    void SendCursorData();
    void SendCursorLocation();

    void UpdateSharingSettings(SharingSettingsHint hint);

    // Held by reference and not owned, so both topics must stay alive as long as this one may call
    // them.
    CAnnotationTopic& m_annotation;
    CRemoteControlTopic& m_remoteControl;
    // The encoded hatching message sent last in this role; empty if none has been sent.
    std::vector<std::uint8_t> m_lastHatching;
    // Of what others may send by the thousand: requests to take over, and sharing data that is not for this client.
    CLogThrottle m_requestTrace;
    // Kept apart from m_requestTrace, so that a flood of one kind does not use up the log
    // allowance of the other.
    CLogThrottle m_refusedDataTrace;

    // Observes the client controller for a viewer and the presenter controller for a presenter,
    // never both at once.
    IHostInfoObserver m_hostInfo{this, &CSharingTopic::UpdateHostInfo};
    IImageCompressorObserver m_images{this, &CSharingTopic::UpdateImageCompressor};
    ICursorObserver m_cursor{this, &CSharingTopic::UpdateCursor};
    // Subscribed in the constructor and not ended by LeaveRole, unlike the three above.
    ISharingSettingsObserver m_settings{this, &CSharingTopic::UpdateSharingSettings};
};

} // namespace CorvaneClient
