#include "libSecureSockets/SSLContext.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "framework/Handles.h"

#include <wincrypt.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <mutex>
#include <vector>

namespace libSecureSockets
{
namespace
{

// SSL 3.0, TLS 1.0 and TLS 1.1 sign their handshakes with MD5 and SHA-1 together, which only security level 0 allows,
// and old servers speak nothing newer. So the context stays at level 0, offers only AES and ChaCha20, forward secrecy
// first, and checks the server's certificates itself (AcceptsCertificate). The server picks the newest protocol that
// both speak, its Finished message covers the hello, and a failed handshake is never tried again with an older one.
constexpr char kCipherList[] =
    "ECDHE+AESGCM:ECDHE+CHACHA20:DHE+AESGCM:DHE+CHACHA20:ECDHE+AES:DHE+AES:RSA+AESGCM:RSA+AES:"
    "!aNULL:!eNULL:!PSK:!SRP:@SECLEVEL=0";
// The signatures that a TLS 1.2 server may make over its key exchange: none with SHA-1.
constexpr char kSignatureAlgorithms[] = "ECDSA+SHA256:ECDSA+SHA384:ECDSA+SHA512:ed25519:ed448:rsa_pss_rsae_sha256:"
                                        "rsa_pss_rsae_sha384:rsa_pss_rsae_sha512:RSA+SHA256:RSA+SHA384:RSA+SHA512";
// What security level 1 asks of a key: 80 bits of strength, as RSA has at 1024 bits.
constexpr int kLeastKeyStrength = 80;

using Certificate = CScopedHandle<X509*, ::X509_free>;

void CloseStore(HCERTSTORE store)
{
    ::CertCloseStore(store, 0);
}

// Parsing the root store takes longer than a handshake, so all contexts share one copy.
class CSystemAuthorities
{
public:
    void AddTo(X509_STORE* store)
    {
        const std::lock_guard lock(m_mutex);
        if (m_certificates.empty())
            Load();
        for (const Certificate& certificate : m_certificates)
            ::X509_STORE_add_cert(store, certificate);
    }

    void Release()
    {
        const std::lock_guard lock(m_mutex);
        m_certificates.clear();
    }

private:
    void Load()
    {
        const CScopedHandle<HCERTSTORE, CloseStore> store(::CertOpenSystemStoreW(0, L"ROOT"));
        PCCERT_CONTEXT entry = nullptr;
        while (store && (entry = ::CertEnumCertificatesInStore(store, entry)))
        {
            const unsigned char* encoded = entry->pbCertEncoded;
            if (Certificate certificate{::d2i_X509(nullptr, &encoded, entry->cbCertEncoded)})
                m_certificates.push_back(std::move(certificate));
        }
    }

    std::mutex m_mutex;
    std::vector<Certificate> m_certificates;
};

CSystemAuthorities& GetSystemAuthorities()
{
    static CSystemAuthorities authorities;
    return authorities;
}

bool HasWeakDigest(const X509* certificate)
{
    int digest = NID_undef;
    ::X509_get_signature_info(const_cast<X509*>(certificate), &digest, nullptr, nullptr, nullptr);
    return digest == NID_md5 || digest == NID_md4 || digest == NID_md2;
}

// The chain has passed OpenSSL's checks at level 0; this adds those of level 1 on keys and signatures, except that
// SHA-1 still signs certificates, as it does those of old servers. A trust anchor's own signature proves nothing, so
// its digest does not count.
int AcceptsCertificate(int verified, X509_STORE_CTX* store)
{
    if (!verified)
        return 0;
    X509* certificate = ::X509_STORE_CTX_get_current_cert(store);
    const int depth = ::X509_STORE_CTX_get_error_depth(store);
    const bool anchor = depth + 1 == sk_X509_num(::X509_STORE_CTX_get0_chain(store)) &&
                        (::X509_get_extension_flags(certificate) & EXFLAG_SS);
    if (::EVP_PKEY_get_security_bits(::X509_get0_pubkey(certificate)) < kLeastKeyStrength)
        ::X509_STORE_CTX_set_error(store, depth == 0 ? X509_V_ERR_EE_KEY_TOO_SMALL : X509_V_ERR_CA_KEY_TOO_SMALL);
    else if (!anchor && HasWeakDigest(certificate))
        ::X509_STORE_CTX_set_error(store, X509_V_ERR_CA_MD_TOO_WEAK);
    else
        return 1;
    return 0;
}

bool SetProtocols(SSL_CTX* context)
{
    ::SSL_CTX_set_options(context, SSL_OP_LEGACY_SERVER_CONNECT | SSL_OP_NO_RENEGOTIATION);
    // In TLS 1.3 the client has the last word, but the transport waits for an answer to every handshake flight.
    return ::SSL_CTX_set_min_proto_version(context, SSL3_VERSION) &&
           ::SSL_CTX_set_max_proto_version(context, TLS1_2_VERSION) &&
           ::SSL_CTX_set_cipher_list(context, kCipherList) &&
           ::SSL_CTX_set1_sigalgs_list(context, kSignatureAlgorithms);
}

} // namespace

void SSLContextDeleter::operator()(ssl_ctx_st* context) const
{
    ::SSL_CTX_free(context);
}

SSLContext InitSSLContext(const std::wstring& authoritiesFile, std::wstring& error)
{
    SSLContext context(::SSL_CTX_new(::TLS_client_method()));
    if (!context || !SetProtocols(context.get()))
    {
        error = L"Failed to create the global SSL context object.";
        return nullptr;
    }

    ::SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, AcceptsCertificate);
    GetSystemAuthorities().AddTo(::SSL_CTX_get_cert_store(context.get()));
    if (!authoritiesFile.empty() && !::SSL_CTX_load_verify_file(context.get(), WideToUtf8(authoritiesFile).c_str()))
        LogError(L"Failed to read trusted certificates from %s.", authoritiesFile);
    ::ERR_clear_error();
    return context;
}

void ReleaseSystemAuthorities()
{
    GetSystemAuthorities().Release();
}

} // namespace libSecureSockets
