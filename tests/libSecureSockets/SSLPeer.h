// The server end of an SSL channel, in memory, with a self-signed certificate of its own.
#pragma once

#include "libSecureSockets/SSLContext.h"
#include "libSecureSockets/SocketSSL.h"

namespace libSecureSockets
{

class CSSLPeer
{
public:
    // `version` is the only protocol that it speaks; `names` are the certificate's alternative names.
    explicit CSSLPeer(int version, const std::string& names = "DNS:server.test,IP:127.0.0.1");

    // A client channel that expects `host`, after a handshake with this peer; null when that fails.
    std::shared_ptr<CSocketSSL> Connect(const std::wstring& host = L"server.test", bool trusted = true);

    Bytes Encrypt(ByteView plaintext);
    Bytes Decrypt(ByteView records);

private:
    Bytes TakeOutput();

    SSLContext m_context;
    std::shared_ptr<ssl_st> m_ssl;
    std::string m_certificatePem;
};

} // namespace libSecureSockets
