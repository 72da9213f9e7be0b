#include "SharedViewCode/video/FramePacer.h"

#include <algorithm>

namespace CorvaneClient
{

void CFramePacer::Start(DWORD now, int frameRate)
{
    constexpr unsigned kMsPerSecond = 1000;
    m_frameRate = static_cast<unsigned>(std::max(frameRate, 1));
    m_pacingStart = m_countingStart = now;
    m_passed = m_received = 0;
    // Whole milliseconds, as the webcam's own clock would count them: 15 a second gives 66.
    m_targetIntervalMs = static_cast<float>(kMsPerSecond / m_frameRate);
    m_pacing = false;
}

bool CFramePacer::Admit(DWORD now)
{
    ++m_received;
    if (now - m_countingStart >= kCountingWindowMs)
    {
        m_pacing = m_received >= m_frameRate + kToleratedExtraFrames;
        m_countingStart = now;
        m_received = 0;
    }
    if (!m_pacing)
        return true;

    const unsigned passed = m_passed + 1;
    const DWORD averageMs = (now - m_pacingStart) / passed;
    if (static_cast<float>(averageMs) < m_targetIntervalMs)
        return false;
    m_passed = passed;
    if (passed == m_frameRate)
    {
        m_pacingStart = now;
        m_passed = 0;
    }
    return true;
}

} // namespace CorvaneClient
