#include "libSecureSockets/SSLContext.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "framework/Handles.h"

#include <wincrypt.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <mutex>
#include <vector>

namespace libSecureSockets
{
namespace
{

// Security level 0 is the only one that allows SSL 3.0. Ciphers without authentication or encryption stay out.
constexpr char kCipherList[] = "HIGH:MEDIUM:!aNULL:!eNULL:@SECLEVEL=0";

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

bool SetProtocols(SSL_CTX* context)
{
    ::SSL_CTX_set_options(context, SSL_OP_LEGACY_SERVER_CONNECT | SSL_OP_NO_RENEGOTIATION);
    // In TLS 1.3 the client has the last word, but the transport waits for an answer to every handshake flight.
    return ::SSL_CTX_set_min_proto_version(context, SSL3_VERSION) &&
           ::SSL_CTX_set_max_proto_version(context, TLS1_2_VERSION) && ::SSL_CTX_set_cipher_list(context, kCipherList);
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

    ::SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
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
