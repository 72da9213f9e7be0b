// The sound of events that ask for attention, such as raised hands and knocks, played once for a burst of them: an
// event that comes less than a second after the one before belongs to its burst, and stays silent, so that a thousand
// hands raised at once beep once. User-interface thread only.
#pragma once

#include "framework/Win32.h"

#include <optional>

namespace CorvaneClient
{

class CBurstSound
{
public:
    static constexpr DWORD kBurstGapMs = 1000;

    // `sound` is a MessageBeep type.
    explicit CBurstSound(UINT sound) : m_sound(sound) {}

    // At `now`, a tick count; true when this event began a burst, and so sounded.
    bool OnEvent(DWORD now);

private:
    UINT m_sound;
    std::optional<DWORD> m_last;
};

} // namespace CorvaneClient
