// The commands for screen pointers. The conference-server view sends what the model's hints announce.
#pragma once

#include "controllers/Controller.h"
#include "foundation/LogThrottle.h"
#include "models/annotation/PointerData.h"

namespace CorvaneClient
{

class CPointerDataController : public CController<CPointerData>
{
public:
    explicit CPointerDataController(CControllerManager& manager);

    // The local user's. It needs the right to annotate.
    void AddPointer(int displayId);

    // Only the presenter may remove another participant's.
    void RemovePointer(std::uint32_t ownerId, int displayId);
    void RemoveAllPointers();
    // Whoever leaves the meeting takes his pointers along, on every display; nobody else can take them away then.
    void RemoveParticipantPointers(std::uint32_t ownerId);

    // The press, the moves and the release of a drag.
    void MoveLocalPointer(CPoint point, int displayId);
    using CPointerData::DragPointer;
    using CPointerData::ReleasePointer;

    // Every participant's pointer may move at every message: a few lines a second are logged.
    void HandlePointerMessage(const CPointerMessage& message);
    using CPointerData::OnTimer;

private:
    CControllerManager& m_manager;
    CLogThrottle m_messageTrace;
    CLogThrottle m_refusalTrace;
};

} // namespace CorvaneClient
