#include "foundation/EventTimer.h"

#include "foundation/Clock.h"
#include "foundation/StringUtils.h"

#include <algorithm>
#include <optional>

namespace
{
constexpr size_t kDefaultMaximum = 500;
constexpr size_t kDefaultTrimCount = 250;
} // namespace

CEventTimer::CEventTimer(bool enabled) : CEventTimer(enabled ? kDefaultMaximum : 0, kDefaultTrimCount) {}

void CEventTimer::AddEvent(const std::wstring& name, const std::wstring& text, int value)
{
    if (m_maximum == 0)
        return;

    m_events.push_back(
        {name.empty() ? m_defaultName : name, text, GetElapsedSeconds(), GetCurrentTimeStamp().seconds, value});
    if (m_events.size() > m_maximum)
        m_events.erase(m_events.begin(), m_events.begin() + std::min(m_trimCount, m_maximum));
}

void CEventTimer::SetDefaultName(const std::wstring& name)
{
    m_defaultName = name;
    Clear();
}

std::vector<TimedEvent> CEventTimer::GetEvents(const std::wstring& name) const
{
    std::vector<TimedEvent> events;
    std::ranges::copy_if(m_events, std::back_inserter(events),
                         [&name](const TimedEvent& event) { return name.empty() || event.name == name; });
    return events;
}

int CEventTimer::GetSecondsSinceLastEvent(const std::wstring& name) const
{
    std::optional<int64_t> latest;
    for (const TimedEvent& event : m_events)
    {
        if (name.empty() || EqualsNoCase(event.name, name))
            latest = std::max(latest.value_or(event.wallTime), event.wallTime);
    }
    return latest ? static_cast<int>(GetCurrentTimeStamp().seconds - *latest) : -1;
}
