/*
 * Passes cursor positions and shapes on to the cursor model, with a flag that tells whether the
 * cursor is over an acetate under remote control. The presenter's own samples enter without a role
 * check, while received messages are dropped unless the application is in the viewer state. Two
 * observers have the stored cursor announced again.
 */
#include "controllers/annotation/CursorController.h"

#include "controllers/ControllerManager.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "controllers/server/ConferenceServerConnectionController.h"

namespace CorvaneClient
{

CCursorController::CCursorController(CControllerManager& manager) : m_manager(manager)
{
    m_participants.Subscribe(manager.GetParticipantListController());
    m_server.Subscribe(manager.GetConferenceServerConnectionController()->GetStateModel());
}

void CCursorController::SetCursor(const CursorPlacement& placement, bool force)
{
    // The flag is worked out anew for each placement, because control can start or the acetate
    // change between two of them.
    SetCursorPosition(placement, force, IsCursorOnRemoteControlledAcetate(placement.displayId));
}

void CCursorController::HandleCursorDataMessageAsViewer(const CCursorDataMessage& shape)
{
    if (m_manager.GetApplicationState() == AppState::Viewer)
        SetCursorShape(shape);
}

void CCursorController::HandleCursorLocationMessage(const CCursorLocationMessage& message)
{
    if (m_manager.GetApplicationState() == AppState::Viewer)
        SetCursor({{message.x, message.y}, message.visible, message.displayId}, false);
}

bool CCursorController::IsCursorOnRemoteControlledAcetate(int displayId) const
{
    // Both must hold: an acetate of another type, or a Corvane one without active control, gives
    // false.
    return m_manager.GetRemoteControlController()->GetModel().IsControlActive() &&
           m_manager.GetAnnotationsController()->GetModel().GetAcetateType(displayId) == AcetateType::Corvane;
}

void CCursorController::UpdateParticipantList(ParticipantListHint hint)
{
    if (hint == ParticipantListHint::Added)
        NotifyCursorAll();
}

void CCursorController::UpdateConnectionState()
{
    if (m_server->GetConnectionState() == ConferenceServerState::Connected)
        NotifyCursorAll();
}

} // namespace CorvaneClient
