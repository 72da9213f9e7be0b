// Lets through no more frames than the frame rate asks for. It stays out of the way until a second's count shows that
// the webcam delivers at least 4 frames a second more than asked, and then passes a frame only when the average
// interval since its window began is at least the target interval. Streaming thread only.
#pragma once

#include "framework/Win32.h"

namespace CorvaneClient
{

class CFramePacer
{
public:
    // The rate is at least 1.
    void Start(DWORD now, int frameRate);

    // Whether the frame that arrived now goes on.
    bool Admit(DWORD now);

    float GetTargetIntervalMs() const { return m_targetIntervalMs; }

private:
    static constexpr DWORD kCountingWindowMs = 1000;
    static constexpr unsigned kToleratedExtraFrames = 4;

    unsigned m_frameRate = 1;
    DWORD m_pacingStart = 0;
    unsigned m_passed = 0;
    DWORD m_countingStart = 0;
    unsigned m_received = 0;
    float m_targetIntervalMs = 0;
    bool m_pacing = false;
};

} // namespace CorvaneClient
