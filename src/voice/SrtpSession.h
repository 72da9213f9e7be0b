// One direction of SRTP with the voice profile: AES-128 in counter mode, HMAC-SHA1 with a 4-byte tag. Any SSRC is
// taken, each with its own counters and replay window. Not thread-safe.
#pragma once

#include "voice/VoiceTypes.h"

#include <vector>

struct srtp_ctx_t_;

namespace Voice
{

class CSrtpSession
{
public:
    enum class Direction
    {
        Outbound,
        Inbound
    };

    explicit CSrtpSession(Direction direction) : m_direction(direction) {}
    ~CSrtpSession() { Close(); }
    CSrtpSession(const CSrtpSession&) = delete;
    CSrtpSession& operator=(const CSrtpSession&) = delete;

    // Starts afresh, forgetting all streams.
    bool Open(const SrtpKey& key);
    void Close();
    bool IsOpen() const { return m_session != nullptr; }

    // In place: the packet grows by the tag, or shrinks by it. False, and the packet is not to be used, on failure.
    bool Protect(std::vector<std::uint8_t>& packet);
    bool Unprotect(std::vector<std::uint8_t>& packet);

private:
    const Direction m_direction;
    srtp_ctx_t_* m_session = nullptr;
};

} // namespace Voice
