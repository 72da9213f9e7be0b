#include "controls/BurstSound.h"

namespace CorvaneClient
{

bool CBurstSound::OnEvent(DWORD now)
{
    // Unsigned, the difference is right across the wrap of the 49-day counter.
    const bool begins = !m_last || now - *m_last >= kBurstGapMs;
    m_last = now;
    if (begins)
        ::MessageBeep(m_sound);
    return begins;
}

} // namespace CorvaneClient
