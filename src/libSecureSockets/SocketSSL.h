// The client end of one SSL connection. It never touches a socket: the transport carries the bytes that it produces
// and feeds it the server's. Until IsHandshakeComplete only the handshake calls work, afterwards Encrypt and Decrypt.
//
// Any thread may call; an inner lock keeps the send and the receive thread apart. Records have to reach the other side
// in the order in which they were made, and after any failure the channel is useless. Failures are logged.
#pragma once

#include "libSecureSockets/SocketTypes.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct ssl_ctx_st;
struct ssl_st;

namespace libSecureSockets
{

struct CipherInfo
{
    std::wstring description;
    int bits = 0;
};

class CSocketSSL
{
public:
    // The handshake will fail unless the server's certificate verifies and names `serverHost`, a name or an address.
    bool Create(ssl_ctx_st& context, const std::wstring& serverHost, std::wstring& error);

    bool IsHandshakeComplete() const { return m_handshakeComplete; }
    // Advances the handshake. The bytes for the server; empty when the handshake is complete and all were sent.
    std::optional<Bytes> ReadHandshakeData();
    bool WriteHandshakeData(ByteView fromServer);

    // Both fail for empty input. `records` has to be whole records that hold some application data.
    std::optional<Bytes> Encrypt(ByteView plaintext);
    std::optional<Bytes> Decrypt(ByteView records);

    CipherInfo GetCipherInfo() const;

private:
    struct Deleter
    {
        void operator()(ssl_st* ssl) const;
    };

    bool Feed(ByteView records);
    Bytes TakeOutput();
    bool NeedsMoreInput(int result) const;
    void LogFailureReason() const;

    mutable std::mutex m_mutex;
    std::unique_ptr<ssl_st, Deleter> m_ssl;
    std::atomic<bool> m_handshakeComplete = false;
};

} // namespace libSecureSockets
