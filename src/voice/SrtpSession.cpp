/*
 * Wraps one libsrtp session, which encrypts or decrypts packets in place. Open makes the session
 * from a key and Close frees it; without one, both packet calls return false and leave the packet
 * alone.
 */
#include "voice/SrtpSession.h"

#include "foundation/Log.h"

#include <srtp2/srtp.h>

namespace Voice
{
namespace
{

// Reordering of up to this many packets is still accepted.
constexpr unsigned long kReplayWindow = 128;

bool InitialiseLibrary()
{
    // Runs once in the process, at the first Open. A failure is remembered, and each later Open
    // fails too.
    static const srtp_err_status_t status = srtp_init();
    if (status != srtp_err_status_ok)
        LogError(L"The SRTP library did not start (error %d)", static_cast<int>(status));
    return status == srtp_err_status_ok;
}

} // namespace

bool CSrtpSession::Open(const SrtpKey& key)
{
    // The old session goes first, so a failed Open leaves the object closed rather than on its
    // former key.
    Close();
    if (!InitialiseLibrary())
        return false;
    SrtpKey copy = key; // the library's policy takes a pointer to a key it may not change
    srtp_policy_t policy{};
    srtp_crypto_policy_set_aes_cm_128_hmac_sha1_32(&policy.rtp);
    srtp_crypto_policy_set_aes_cm_128_hmac_sha1_80(&policy.rtcp);
    policy.ssrc.type = m_direction == Direction::Outbound ? ssrc_any_outbound : ssrc_any_inbound;
    // The copy has to live until srtp_create returns, which derives the session's own keys from
    // it.
    policy.key = copy.data();
    policy.window_size = kReplayWindow;
    const srtp_err_status_t status = srtp_create(&m_session, &policy);
    if (status != srtp_err_status_ok)
    {
        LogError(L"An SRTP session could not be made (error %d)", static_cast<int>(status));
        m_session = nullptr;
    }
    return m_session != nullptr;
}

void CSrtpSession::Close()
{
    if (m_session)
        srtp_dealloc(m_session);
    m_session = nullptr;
}

bool CSrtpSession::Protect(std::vector<std::uint8_t>& packet)
{
    if (!m_session)
        return false;
    int length = static_cast<int>(packet.size());
    // The library writes the tag behind the data, so there must be room for the longest one. A
    // packet of 100 bytes ends at 104; a failed one ends empty.
    packet.resize(packet.size() + SRTP_MAX_TRAILER_LEN);
    const bool protectedOk = srtp_protect(m_session, packet.data(), &length) == srtp_err_status_ok;
    packet.resize(protectedOk ? length : 0);
    return protectedOk;
}

bool CSrtpSession::Unprotect(std::vector<std::uint8_t>& packet)
{
    if (!m_session)
        return false;
    int length = static_cast<int>(packet.size());
    // Also refuses a packet that was already received. The size then stays as it was, though the
    // contents may have changed.
    if (srtp_unprotect(m_session, packet.data(), &length) != srtp_err_status_ok)
        return false;
    packet.resize(length);
    return true;
}

} // namespace Voice
