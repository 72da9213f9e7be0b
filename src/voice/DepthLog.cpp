/*
 * Gathers depths until a minute has passed since the last line, then logs their summary and starts
 * over. The clock is looked at only inside Add, so without calls no line is written, however long
 * the wait.
 */
#include "voice/DepthLog.h"

#include "foundation/Log.h"
#include "voice/VoiceTypes.h"

#include <algorithm>
#include <cmath>

namespace Voice
{
namespace
{

constexpr std::chrono::seconds kPeriod{60};

} // namespace

CDepthLog::CDepthLog(std::wstring what) : m_what(std::move(what)) {}

bool CDepthLog::Add(double ms)
{
    m_depths.push_back(ms);
    const auto now = std::chrono::steady_clock::now();
    if (now - m_since < kPeriod)
        return false;
    // Once sorted, the ends are the least and the most; of four depths the median is the third,
    // index 2.
    std::sort(m_depths.begin(), m_depths.end());
    const std::wstring summary =
        Format(L"%s: %d ms on the median of the last minute, %d to %d ms", m_what,
               std::lround(m_depths[m_depths.size() / 2]), std::lround(m_depths.front()), std::lround(m_depths.back()));
    const long elapsedMs =
        static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(now - m_since).count());
    if (m_frames)
        LogDetail(L"%s; %d ms of sound in %d ms", summary, m_frames * kFrameMs, elapsedMs);
    else
        LogDetail(L"%s", summary);
    m_frames = 0;
    m_depths.clear();
    m_since = now;
    return true;
}

} // namespace Voice
