// The server end of an SSL channel, in memory, with a certificate from an authority that the client may trust.
#pragma once

#include "libSecureSockets/SSLContext.h"
#include "libSecureSockets/SocketSSL.h"

#include <vector>

namespace libSecureSockets
{

// What the server speaks and what its certificate holds. The versions run from `lowest` to `version`; an empty cipher
// list leaves the library's at security level 0.
struct SSLPeerSettings
{
    int version = 0;
    std::string names = "DNS:server.test,IP:127.0.0.1";
    int keyBits = 1024;
    std::string digest = "SHA256";
    std::string ciphers;
    int lowest = 0;
};

class CSSLPeer
{
public:
    // `version` is the only protocol that it speaks; `names` are the certificate's alternative names.
    explicit CSSLPeer(int version, const std::string& names = "DNS:server.test,IP:127.0.0.1");
    explicit CSSLPeer(const SSLPeerSettings& settings);

    // A client channel that expects `host`, after a handshake with this peer; null when that fails.
    std::shared_ptr<CSocketSSL> Connect(const std::wstring& host = L"server.test", bool trusted = true);

    // After a handshake: the protocol agreed, and what the client's hello offered.
    int Version() const;
    std::vector<std::string> OfferedCiphers() const;
    std::vector<int> OfferedSignatureDigests() const;

    Bytes Encrypt(ByteView plaintext);
    Bytes Decrypt(ByteView records);

private:
    Bytes TakeOutput();

    SSLContext m_context;
    std::shared_ptr<ssl_st> m_ssl;
    std::string m_authorityPem;
};

} // namespace libSecureSockets
