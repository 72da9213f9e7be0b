#include "controllers/annotation/PointerDataController.h"

#include "controllers/ControllerManager.h"
#include "controllers/annotation/CurrentToolController.h"
#include "foundation/StatCollector.h"
#include "protocol/AnnotationMessages.h"
#include "models/sharing/HostInfo.h"

namespace CorvaneClient
{
namespace
{

constexpr std::size_t kMostTracedPointersPerSecond = 5;

} // namespace

CPointerDataController::CPointerDataController(CControllerManager& manager)
    : m_manager(manager), m_messageTrace(manager.GetClock(), kMostTracedPointersPerSecond),
      m_refusalTrace(manager.GetClock(), kMostTracedPointersPerSecond)
{
}

void CPointerDataController::HandlePointerMessage(const CPointerMessage& message)
{
    m_messageTrace.Log(LogLevel::Trace, L"got pointer message: %d %d %d %d %d %d display id: %d", message.userId,
                       message.x, message.y, message.pointerKind, message.remove, message.removedUserId,
                       message.displayId);
    if (!OnPointerMessage(message))
        m_refusalTrace.Log(LogLevel::Error, L"Ignoring the pointer of %u on display %d: %d pointers are shown already",
                           message.userId, message.displayId, GetPointers().size());
}

void CPointerDataController::AddPointer(int displayId)
{
    IHostInfoModel* hostInfo = m_manager.GetHostInfo();
    if (!hostInfo || !m_manager.GetCurrentToolController()->HasToolPermission())
        return;

    CRect area = hostInfo->GetSharedRect(displayId);
    if (m_manager.GetApplicationState() == AppState::Presenter)
        area.MoveToXY(0, 0);
    CPointerData::AddPointer({m_manager.GetMyUserId(), displayId}, area);
    GetStatCollector()->Record(StatCategory::Participants, "s", "AddPointer");
}

void CPointerDataController::RemovePointer(std::uint32_t ownerId, int displayId)
{
    if (m_manager.GetApplicationState() == AppState::Presenter || ownerId == m_manager.GetMyUserId())
        CPointerData::RemovePointer(ownerId, displayId);
}

void CPointerDataController::RemoveAllPointers()
{
    while (!GetPointers().empty())
        CPointerData::RemovePointer(GetPointers().front().key.ownerId, kAllDisplays);
}

void CPointerDataController::RemoveParticipantPointers(std::uint32_t ownerId)
{
    std::vector<PointerKey> keys;
    for (const CPointerInfo& pointer : GetPointers())
        if (pointer.key.ownerId == ownerId)
            keys.push_back(pointer.key);
    // Each by its own display, so that the windows that show them know which to close.
    for (const PointerKey& key : keys)
        CPointerData::RemovePointer(key.ownerId, key.displayId);
}

void CPointerDataController::MoveLocalPointer(CPoint point, int displayId)
{
    BeginPointerDrag(point, displayId, m_manager.GetMyUserId());
}

} // namespace CorvaneClient
