// A relay for voice packets between the conference-server view and the voice engine. It copies nothing.
//
// Observers are called on the thread that delivers the packet: for a packet to be sent that is the voice engine's.
#pragma once

#include "models/Observer.h"

#include <cstdint>
#include <mutex>
#include <span>

namespace CorvaneClient
{

struct AudioPacket
{
    std::uint32_t sourceId = 0; // who speaks; 0 in a packet to be sent
    std::span<const std::uint8_t> data;
};

enum class AudioDataHint
{
    Received = 0,
    Sent = 1 // to be sent to the server
};

class CAudioData : public CObservable<AudioDataHint>
{
public:
    // Each is only for the handler of its own hint; afterwards the packet is empty again.
    const AudioPacket& GetReceivedPacket() const { return m_received; }
    const AudioPacket& GetSentPacket() const { return m_sent; }

    void SetReceivedPacket(std::uint32_t sourceId, std::span<const std::uint8_t> data);
    void SetSentPacket(std::uint32_t sourceId, std::span<const std::uint8_t> data);

    // No packet is under way while the result lives.
    [[nodiscard]] static std::scoped_lock<std::recursive_mutex, std::recursive_mutex> HoldPackets();

private:
    void Relay(AudioPacket& current, const AudioPacket& packet, Hint hint);

    AudioPacket m_received;
    AudioPacket m_sent;
};

// A CObserver that may come and go while other threads deliver packets. Once Unsubscribe has returned, its handler is
// not running and is not called again.
class CAudioDataObserver
{
public:
    template <class... Handler>
    explicit CAudioDataObserver(Handler... handler) : m_observer(std::move(handler)...)
    {
    }

    ~CAudioDataObserver() { Unsubscribe(); }

    // To the model or to its controller's model.
    template <class Source>
    void Subscribe(const Source& source)
    {
        const auto held = CAudioData::HoldPackets();
        m_observer.Unsubscribe();
        m_observer.Subscribe(source);
    }

    void Unsubscribe()
    {
        const auto held = CAudioData::HoldPackets();
        m_observer.Unsubscribe();
    }

    const CAudioData* operator->() const { return m_observer.GetModel(); }

private:
    CObserver<CAudioData> m_observer;
};

using IAudioDataModel = const CAudioData;
using IAudioDataObserver = CAudioDataObserver;

} // namespace CorvaneClient
