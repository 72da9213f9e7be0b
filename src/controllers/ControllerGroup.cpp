#include "controllers/ControllerGroup.h"

#include "foundation/Log.h"

namespace CorvaneClient
{

void LogMissingController(const char* name)
{
    LogError(L"In GetController(%S) macro, the pointer we are returning is null. This may cause a crash.", name);
}

bool CControllerGroup::BeginCreation()
{
    LogTrace(L"Create%sControllers", m_name);
    return m_slots.empty();
}

void CControllerGroup::Destroy()
{
    if (!m_slots.empty())
        LogTrace(L"Destroy%sControllers", m_name);
    while (!m_slots.empty())
        m_slots.pop_back();
}

} // namespace CorvaneClient
