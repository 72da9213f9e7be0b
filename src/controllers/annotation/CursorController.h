// Stores the presenter's cursor, as sampled or as received, and has it announced again for a newcomer and after a
// reconnection.
#pragma once

#include "controllers/Controller.h"
#include "models/annotation/CursorData.h"
#include "models/participants/ParticipantList.h"
#include "models/server/ConferenceServerConnection.h"

namespace CorvaneClient
{

class CCursorController : public CController<CCursorData>
{
public:
    explicit CCursorController(CControllerManager& manager);

    // From the presenter's cursor view.
    void SetCursor(const CursorPlacement& placement, bool force);
    void HandleCursorDataMessage(const CCursorDataMessage& shape) { SetCursorShape(shape); }

    // From the conference-server view; only a viewer heeds them.
    void HandleCursorDataMessageAsViewer(const CCursorDataMessage& shape);
    void HandleCursorLocationMessage(const CCursorLocationMessage& message);

    // The cursor is then placed without regard to its hotspot.
    bool IsCursorOnRemoteControlledAcetate(int displayId) const;

private:
    void UpdateParticipantList(ParticipantListHint hint);
    void UpdateConnectionState();

    CControllerManager& m_manager;
    IParticipantListObserver m_participants{this, &CCursorController::UpdateParticipantList};
    IConferenceServerConnectionStateObserver m_server{this, &CCursorController::UpdateConnectionState};
};

} // namespace CorvaneClient
