// The server's side of SSL: a certificate from an authority of its own, and channels that work in memory.
#pragma once

#include "libSecureSockets/SSLContext.h"
#include "server/transport/TransportOptions.h"

#include <optional>

struct ssl_st;

namespace CorvaneServer
{

class CServerIdentity
{
public:
    // Makes a new authority, whose key is thrown away once it has signed the server's certificate.
    bool Create(const TransportOptions& options, std::wstring& error);

    const std::string& GetAuthorityPem() const { return m_authorityPem; }
    ssl_ctx_st* GetContext() const { return m_context.get(); }

private:
    libSecureSockets::SSLContext m_context;
    std::string m_authorityPem;
};

// After any failure the channel is useless.
class CServerSSL
{
public:
    explicit CServerSSL(const CServerIdentity& identity);

    bool IsHandshakeComplete() const;
    // The answer to one of the client's flights; an alert, if the handshake fails.
    Bytes Handshake(ByteView flight);

    // Once the channel is cancelled, and for empty input, both return what they are given.
    Bytes Encrypt(ByteView plaintext);
    std::optional<Bytes> Decrypt(ByteView records);
    void Cancel() { m_cancelled = true; }

private:
    std::shared_ptr<ssl_st> m_ssl;
    bool m_cancelled = false;
};

} // namespace CorvaneServer
