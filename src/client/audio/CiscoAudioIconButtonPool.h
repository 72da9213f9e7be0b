// Recycles the telephone buttons of the participant rows: a participant who leaves gives the row's button back, hidden,
// and the next row to need one takes the button given back last.
#pragma once

#include "client/audio/CiscoAudioIconButton.h"

#include <memory>
#include <vector>

namespace CorvaneClient
{

class CCiscoAudioIconButtonPool
{
public:
    CCiscoAudioIconButtonPool() = default;
    CCiscoAudioIconButtonPool(const CCiscoAudioIconButtonPool&) = delete;
    CCiscoAudioIconButtonPool& operator=(const CCiscoAudioIconButtonPool&) = delete;

    // An idle button, made a shown child of `parent`, or a new one.
    std::unique_ptr<CCiscoAudioIconButton> GetButton(CWindow parent);
    void ReturnButton(std::unique_ptr<CCiscoAudioIconButton> button);

    std::size_t GetIdleCount() const { return m_idle.size(); }

private:
    static std::unique_ptr<CCiscoAudioIconButton> CreateButton(CWindow parent);

    std::vector<std::unique_ptr<CCiscoAudioIconButton>> m_idle;
};

} // namespace CorvaneClient
