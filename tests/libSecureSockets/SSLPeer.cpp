#include "libSecureSockets/SSLPeer.h"

#include "framework/Handles.h"
#include "support/ScratchFile.h"

#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace libSecureSockets
{
namespace
{

using Certificate = CScopedHandle<X509*, ::X509_free>;

EVP_PKEY* GetKey()
{
    static const CScopedHandle<EVP_PKEY*, ::EVP_PKEY_free> key(EVP_RSA_gen(1024));
    return key;
}

Certificate MakeCertificate(const std::string& names)
{
    constexpr long kDaySeconds = 86'400;
    Certificate certificate(::X509_new());
    ::X509_set_version(certificate, X509_VERSION_3);
    ::X509_gmtime_adj(::X509_getm_notBefore(certificate), -kDaySeconds);
    ::X509_gmtime_adj(::X509_getm_notAfter(certificate), kDaySeconds);
    X509_NAME* subject = ::X509_get_subject_name(certificate);
    ::X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_ASC, AsBytes("Tests").data(), -1, -1, 0);
    ::X509_set_issuer_name(certificate, subject);
    ::X509_set_pubkey(certificate, GetKey());
    const CScopedHandle<X509_EXTENSION*, ::X509_EXTENSION_free> extension(
        ::X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, names.c_str()));
    ::X509_add_ext(certificate, extension, -1);
    ::X509_sign(certificate, GetKey(), ::EVP_sha256());
    return certificate;
}

Bytes Drain(BIO* memory)
{
    Bytes bytes(::BIO_ctrl_pending(memory));
    ::BIO_read(memory, bytes.data(), bytes.size());
    return bytes;
}

} // namespace

CSSLPeer::CSSLPeer(int version, const std::string& names) : m_context(::SSL_CTX_new(::TLS_server_method()))
{
    const Certificate certificate = MakeCertificate(names);
    const CScopedHandle<BIO*, ::BIO_free> pem(::BIO_new(::BIO_s_mem()));
    ::PEM_write_bio_X509(pem, certificate);
    m_certificatePem = AsText(Drain(pem));

    ::SSL_CTX_set_security_level(m_context.get(), 0);
    ::SSL_CTX_set_min_proto_version(m_context.get(), version);
    ::SSL_CTX_set_max_proto_version(m_context.get(), version);
    ::SSL_CTX_use_certificate(m_context.get(), certificate);
    ::SSL_CTX_use_PrivateKey(m_context.get(), GetKey());
    m_ssl.reset(::SSL_new(m_context.get()), ::SSL_free);
    ::SSL_set_bio(m_ssl.get(), ::BIO_new(::BIO_s_mem()), ::BIO_new(::BIO_s_mem()));
    ::SSL_set_accept_state(m_ssl.get());
}

std::shared_ptr<CSocketSSL> CSSLPeer::Connect(const std::wstring& host, bool trusted)
{
    const CScratchFile authorities(m_certificatePem);
    std::wstring error;
    const SSLContext context = InitSSLContext(trusted ? authorities.Path() : std::wstring(), error);
    auto client = std::make_shared<CSocketSSL>();
    if (!client->Create(*context, host, error))
        return nullptr;

    while (const auto flight = client->ReadHandshakeData())
    {
        if (client->IsHandshakeComplete())
            return client;
        Decrypt(*flight);
        client->WriteHandshakeData(TakeOutput());
    }
    return nullptr;
}

Bytes CSSLPeer::Encrypt(ByteView plaintext)
{
    ::SSL_write(m_ssl.get(), plaintext.data(), plaintext.size());
    return TakeOutput();
}

Bytes CSSLPeer::Decrypt(ByteView records)
{
    ::BIO_write(::SSL_get_rbio(m_ssl.get()), records.data(), records.size());
    Bytes plaintext(records.size());
    std::size_t size = 0;
    int read = 0;
    while ((read = ::SSL_read(m_ssl.get(), plaintext.data() + size, plaintext.size() - size)) > 0)
        size += read;
    plaintext.resize(size);
    return plaintext;
}

Bytes CSSLPeer::TakeOutput()
{
    return Drain(::SSL_get_wbio(m_ssl.get()));
}

} // namespace libSecureSockets
