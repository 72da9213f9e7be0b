// The commands for screen pointers. The conference-server view sends what the model's hints announce.
#pragma once

#include "controllers/Controller.h"
#include "models/annotation/PointerData.h"

namespace CorvaneClient
{

class CPointerDataController : public CController<CPointerData>
{
public:
    explicit CPointerDataController(CControllerManager& manager) : m_manager(manager) {}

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

    void HandlePointerMessage(const CPointerMessage& message) { OnPointerMessage(message); }
    using CPointerData::OnTimer;

private:
    CControllerManager& m_manager;
};

} // namespace CorvaneClient
