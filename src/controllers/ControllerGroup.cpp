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

void CControllerGroup::NoteDestruction(const wchar_t* before, const wchar_t* after)
{
    m_slots.back().before = before;
    m_slots.back().after = after;
}

void CControllerGroup::Destroy()
{
    if (!m_slots.empty() && m_heading == Heading::Headed)
        LogTrace(L"Destroy%sControllers", m_name);
    while (!m_slots.empty())
    {
        const Member& last = m_slots.back();
        if (last.before)
            LogTrace(L"%s", last.before);
        const wchar_t* const after = last.after;
        m_slots.pop_back();
        if (after)
            LogTrace(L"%s", after);
    }
}

} // namespace CorvaneClient
