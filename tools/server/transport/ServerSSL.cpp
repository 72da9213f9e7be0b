#include "server/transport/ServerSSL.h"

#include "framework/Handles.h"
#include "libSecureSockets/SocketCrypto.h"

#include <openssl/bn.h>
#include <openssl/ecdsa.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace CorvaneServer
{
namespace
{

using Key = CScopedHandle<EVP_PKEY*, ::EVP_PKEY_free>;
using Certificate = CScopedHandle<X509*, ::X509_free>;

constexpr unsigned kKeyBits = 2048;
constexpr long kDaySeconds = 24 * 60 * 60;
constexpr long kValidDays = 365;
constexpr int kBitsPerByte = 8;
// A signature has a short number about once in 128, so this many in a row never all do.
constexpr int kMaxSignatureAttempts = 32;

// RSA, for the sake of SSL 3.0. Making one is slow, so the servers of one process share it.
EVP_PKEY* GetServerKey()
{
    static const Key key(EVP_RSA_gen(kKeyBits));
    return key;
}

// Not signed yet. Null when the extension's text is malformed.
Certificate MakeCertificate(const char* name, EVP_PKEY* key, int extensionId, const std::string& extensionText)
{
    Certificate certificate(::X509_new());
    ::X509_set_version(certificate, X509_VERSION_3);
    ::ASN1_INTEGER_set(::X509_get_serialNumber(certificate), libSecureSockets::GetRandomNonZero());
    ::X509_gmtime_adj(::X509_getm_notBefore(certificate), -kDaySeconds);
    ::X509_gmtime_adj(::X509_getm_notAfter(certificate), kValidDays * kDaySeconds);
    ::X509_NAME_add_entry_by_txt(::X509_get_subject_name(certificate), "O", MBSTRING_ASC,
                                 libSecureSockets::AsBytes(name).data(), -1, -1, 0);
    ::X509_set_pubkey(certificate, key);
    const CScopedHandle<X509_EXTENSION*, ::X509_EXTENSION_free> extension(
        ::X509V3_EXT_conf_nid(nullptr, nullptr, extensionId, extensionText.c_str()));
    return extension && ::X509_add_ext(certificate, extension, -1) ? std::move(certificate) : Certificate();
}

// Whether each of the signature's two numbers takes the whole width of the curve.
bool HasFullLengthNumbers(const X509* certificate, EVP_PKEY* issuerKey)
{
    const ASN1_BIT_STRING* signature = nullptr;
    ::X509_get0_signature(&signature, nullptr, certificate);
    const unsigned char* encoded = signature->data;
    const CScopedHandle<ECDSA_SIG*, ::ECDSA_SIG_free> numbers(::d2i_ECDSA_SIG(nullptr, &encoded, signature->length));
    if (!numbers)
        return false;
    const int width = (::EVP_PKEY_get_bits(issuerKey) + kBitsPerByte - 1) / kBitsPerByte;
    return BN_num_bytes(::ECDSA_SIG_get0_r(numbers)) == width && BN_num_bytes(::ECDSA_SIG_get0_s(numbers)) == width;
}

// Wine's check of a certificate's signature, which the client's HTTPS requests go through, rejects an ECDSA signature
// in which one of the two numbers happens to be shorter than the curve's width: a client would then not trust the
// server, now and then and silently. So a certificate is signed again, with a fresh random number, until both are full
// length.
bool Sign(X509* certificate, X509* issuer, EVP_PKEY* issuerKey)
{
    if (!certificate || !issuer || !::X509_set_issuer_name(certificate, ::X509_get_subject_name(issuer)))
        return false;
    for (int attempt = 0; attempt < kMaxSignatureAttempts; ++attempt)
    {
        if (!::X509_sign(certificate, issuerKey, ::EVP_sha256()))
            return false;
        if (::EVP_PKEY_get_base_id(issuerKey) != EVP_PKEY_EC || HasFullLengthNumbers(certificate, issuerKey))
            return true;
    }
    return false;
}

bool Configure(SSL_CTX* context, SSLVersion sslVersion, X509* certificate)
{
    const int version = sslVersion == SSLVersion::SSL3 ? SSL3_VERSION : TLS1_2_VERSION;
    ::SSL_CTX_set_security_level(context, 0);
    return ::SSL_CTX_set_min_proto_version(context, version) && ::SSL_CTX_set_max_proto_version(context, version) &&
           ::SSL_CTX_use_certificate(context, certificate) && ::SSL_CTX_use_PrivateKey(context, GetServerKey());
}

Bytes Drain(BIO* memory)
{
    Bytes bytes(::BIO_ctrl_pending(memory));
    ::BIO_read(memory, bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

void Feed(SSL* ssl, ByteView records)
{
    ::ERR_clear_error();
    ::BIO_write(::SSL_get_rbio(ssl), records.data(), static_cast<int>(records.size()));
}

} // namespace

bool CServerIdentity::Create(const TransportOptions& options, std::wstring& error)
{
    const Key authorityKey(EVP_EC_gen("P-256"));
    const Certificate authority =
        MakeCertificate("Corvane development authority", authorityKey, NID_basic_constraints, "critical,CA:TRUE");
    const Certificate certificate =
        MakeCertificate("Corvane development server", GetServerKey(), NID_subject_alt_name, options.certificateNames);
    m_context.reset(::SSL_CTX_new(::TLS_server_method()));
    if (!m_context || !Sign(authority, authority, authorityKey) || !Sign(certificate, authority, authorityKey) ||
        !Configure(m_context.get(), options.sslVersion, certificate))
    {
        error = L"Failed to make the server's certificate.";
        return false;
    }

    const CScopedHandle<BIO*, ::BIO_free> pem(::BIO_new(::BIO_s_mem()));
    ::PEM_write_bio_X509(pem, authority);
    m_authorityPem = libSecureSockets::AsText(Drain(pem));
    return true;
}

CServerSSL::CServerSSL(const CServerIdentity& identity) : m_ssl(::SSL_new(identity.GetContext()), ::SSL_free)
{
    ::SSL_set_bio(m_ssl.get(), ::BIO_new(::BIO_s_mem()), ::BIO_new(::BIO_s_mem()));
    ::SSL_set_accept_state(m_ssl.get());
}

bool CServerSSL::IsHandshakeComplete() const
{
    return ::SSL_is_init_finished(m_ssl.get());
}

Bytes CServerSSL::Handshake(ByteView flight)
{
    Feed(m_ssl.get(), flight);
    ::SSL_do_handshake(m_ssl.get());
    return Drain(::SSL_get_wbio(m_ssl.get()));
}

Bytes CServerSSL::Encrypt(ByteView plaintext)
{
    if (m_cancelled || plaintext.empty())
        return {plaintext.begin(), plaintext.end()};
    ::SSL_write(m_ssl.get(), plaintext.data(), static_cast<int>(plaintext.size()));
    return Drain(::SSL_get_wbio(m_ssl.get()));
}

std::optional<Bytes> CServerSSL::Decrypt(ByteView records)
{
    if (m_cancelled || records.empty())
        return Bytes(records.begin(), records.end());

    Feed(m_ssl.get(), records);
    Bytes plaintext(records.size());
    std::size_t size = 0;
    for (std::size_t read = 0; ::SSL_read_ex(m_ssl.get(), plaintext.data() + size, plaintext.size() - size, &read);)
        size += read;
    plaintext.resize(size);
    const bool intact = size > 0 && ::SSL_get_error(m_ssl.get(), 0) == SSL_ERROR_WANT_READ;
    return intact ? std::optional(std::move(plaintext)) : std::nullopt;
}

} // namespace CorvaneServer
