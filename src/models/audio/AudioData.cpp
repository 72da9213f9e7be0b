#include "models/audio/AudioData.h"

namespace CorvaneClient
{

namespace
{

// One for each direction: the engine may hold a lock of its own while it sends, and takes that lock to receive.
// They are not the model's, because an observer may outlive it.
std::recursive_mutex g_receiving;
std::recursive_mutex g_sending;

} // namespace

void CAudioData::SetReceivedPacket(std::uint32_t sourceId, std::span<const std::uint8_t> data)
{
    const std::lock_guard lock(g_receiving);
    Relay(m_received, {sourceId, data}, Hint::Received);
}

void CAudioData::SetSentPacket(std::uint32_t sourceId, std::span<const std::uint8_t> data)
{
    const std::lock_guard lock(g_sending);
    Relay(m_sent, {sourceId, data}, Hint::Sent);
}

std::scoped_lock<std::recursive_mutex, std::recursive_mutex> CAudioData::HoldPackets()
{
    return std::scoped_lock(g_receiving, g_sending);
}

void CAudioData::Relay(AudioPacket& current, const AudioPacket& packet, Hint hint)
{
    SetAndNotify(current, packet, hint);
    current = {};
}

} // namespace CorvaneClient
