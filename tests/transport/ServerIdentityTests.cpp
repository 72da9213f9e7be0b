// The development server's certificates as the system's own check sees them, which the client's HTTPS requests
// (downloads, the usage record) go through.
#include "framework/Handles.h"
#include "server/transport/ServerSSL.h"

#include <gtest/gtest.h>
#include <openssl/ssl.h>
#include <wincrypt.h>

namespace
{

using CCertificate = CScopedHandle<PCCERT_CONTEXT, ::CertFreeCertificateContext>;

// Each server signs two certificates, and one signature in 128 or so has a short number: among this many servers'
// certificates some are all but sure to have had one.
constexpr int kServers = 400;

CCertificate FromDer(const std::vector<BYTE>& der)
{
    return CCertificate(CertCreateCertificateContext(X509_ASN_ENCODING, der.data(), static_cast<DWORD>(der.size())));
}

CCertificate FromPem(const std::string& pem)
{
    DWORD size = 0;
    CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER, nullptr, &size,
                         nullptr, nullptr);
    std::vector<BYTE> der(size);
    CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER, der.data(), &size,
                         nullptr, nullptr);
    return FromDer(der);
}

CCertificate ServerCertificate(const CorvaneServer::CServerIdentity& identity)
{
    X509* certificate = ::SSL_CTX_get0_certificate(identity.GetContext());
    std::vector<BYTE> der(::i2d_X509(certificate, nullptr));
    unsigned char* end = der.data();
    ::i2d_X509(certificate, &end);
    return FromDer(der);
}

bool IsSignedBy(PCCERT_CONTEXT subject, PCCERT_CONTEXT issuer)
{
    return CryptVerifyCertificateSignatureEx(0, X509_ASN_ENCODING, CRYPT_VERIFY_CERT_SIGN_SUBJECT_CERT,
                                             const_cast<CERT_CONTEXT*>(subject), CRYPT_VERIFY_CERT_SIGN_ISSUER_CERT,
                                             const_cast<CERT_CONTEXT*>(issuer), 0, nullptr);
}

TEST(ServerIdentity, EveryServersCertificatesPassTheSystemsSignatureCheck)
{
    for (int server = 0; server < kServers; ++server)
    {
        CorvaneServer::CServerIdentity identity;
        std::wstring error;
        ASSERT_TRUE(identity.Create({}, error)) << error;
        const CCertificate authority = FromPem(identity.GetAuthorityPem());
        const CCertificate certificate = ServerCertificate(identity);
        ASSERT_TRUE(authority && certificate);
        ASSERT_TRUE(IsSignedBy(authority, authority)) << "the authority of server " << server;
        ASSERT_TRUE(IsSignedBy(certificate, authority)) << "the certificate of server " << server;
    }
}

} // namespace
