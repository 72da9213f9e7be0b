/*
 * Wraps an inner CHttpProtocol in TLS. Reads go to the handshake until it is complete; from then
 * on they gather in m_records, and whole records are decrypted and passed on as plaintext. Answers
 * come back through the callback given to m_http, which encrypts them and queues them on the link.
 */
#include "server/transport/HttpsProtocol.h"

#include "server/transport/ServerState.h"

namespace CorvaneServer
{
namespace
{
constexpr std::size_t kRecordHeaderSize = 5;
constexpr std::uint8_t kHandshakeRecord = 0x16;
constexpr std::uint8_t kMajorVersion = 0x03;
constexpr int kLengthHighByte = 3;
constexpr int kLengthLowByte = 4;
constexpr int kBitsPerByte = 8;
} // namespace

CHttpsProtocol::CHttpsProtocol(CLink& link, ServerState& state)
    : m_link(link), m_ssl(state.identity),
      m_http(link, state, [this](ByteView plaintext) { m_link.Send(m_ssl.Encrypt(plaintext)); })
{
}

bool CHttpsProtocol::OpensTls(ByteView opening)
{
    return opening.size() >= 2 && opening[0] == kHandshakeRecord && opening[1] == kMajorVersion;
}

bool CHttpsProtocol::OnBytes(ByteView bytes)
{
    if (!m_ssl.IsHandshakeComplete())
    {
        const Bytes answer = m_ssl.Handshake(bytes);
        if (!answer.empty())
            m_link.Send(answer);
        return true;
    }

    m_records.insert(m_records.end(), bytes.begin(), bytes.end());
    const std::size_t complete = CompleteRecordsSize();
    if (complete == 0)
        return true;
    // Decrypt gets a view into m_records, so the erase has to wait for it. A partial record stays
    // for the next read. Without a plaintext the result is false, which cuts the link.
    const std::optional<Bytes> plaintext = m_ssl.Decrypt(ByteView(m_records).first(complete));
    m_records.erase(m_records.begin(), m_records.begin() + static_cast<std::ptrdiff_t>(complete));
    return plaintext && m_http.OnBytes(*plaintext);
}

std::size_t CHttpsProtocol::CompleteRecordsSize() const
{
    std::size_t size = 0;
    while (m_records.size() - size >= kRecordHeaderSize)
    {
        // The length is big-endian and leaves out the header: bytes 0x01 0x2C give 256 + 44 = 300,
        // so the record takes 305 bytes.
        const std::size_t length =
            (std::size_t{m_records[size + kLengthHighByte]} << kBitsPerByte) | m_records[size + kLengthLowByte];
        if (m_records.size() - size < kRecordHeaderSize + length)
            break;
        size += kRecordHeaderSize + length;
    }
    return size;
}

} // namespace CorvaneServer
