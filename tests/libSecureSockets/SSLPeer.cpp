/*
 * Runs a TLS server inside the test process, with memory buffers in place of a socket. The
 * constructor builds a certificate issued by a test authority and readies an OpenSSL server;
 * Connect then carries handshake bytes between it and a real client until one side is done. After
 * that, Encrypt and Decrypt turn plaintext into records and back over the same two buffers. The
 * authority and the RSA keys are kept in function statics that all peers share, so a second peer
 * costs little.
 */
#include "libSecureSockets/SSLPeer.h"

#include "framework/Handles.h"
#include "support/ScratchFile.h"

#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <map>
#include <mutex>

namespace libSecureSockets
{
namespace
{

using Certificate = CScopedHandle<X509*, ::X509_free>;

using Key = CScopedHandle<EVP_PKEY*, ::EVP_PKEY_free>;

// Making an RSA key takes a while, so each size is made once.
EVP_PKEY* GetKey(int bits)
{
    // The map owns the keys and callers only borrow them. Map nodes do not move, so a pointer
    // handed out stays valid while other sizes are added. The lock also covers the generation, so
    // two threads cannot both make the same size.
    static std::mutex mutex;
    static std::map<int, Key> keys;
    const std::lock_guard lock(mutex);
    Key& key = keys[bits];
    if (!key)
        key = Key(EVP_RSA_gen(bits));
    return key;
}

void AddExtension(X509* certificate, int nid, const std::string& value)
{
    // X509_add_ext stores a copy, so the handle still frees its own extension; -1 appends it.
    const CScopedHandle<X509_EXTENSION*, ::X509_EXTENSION_free> extension(
        ::X509V3_EXT_conf_nid(nullptr, nullptr, nid, value.c_str()));
    ::X509_add_ext(certificate, extension, -1);
}

// Signed by `issuer`'s key, or by its own when there is none.
Certificate MakeCertificate(const char* name, EVP_PKEY* key, const X509* issuer, EVP_PKEY* issuerKey,
                            const char* digest)
{
    // Validity runs from a day ago to a day ahead, so a certificate made just now is already
    // valid.
    constexpr long kDaySeconds = 86'400;
    Certificate certificate(::X509_new());
    ::X509_set_version(certificate, X509_VERSION_3);
    ::ASN1_INTEGER_set(::X509_get_serialNumber(certificate), issuer ? 2 : 1);
    ::X509_gmtime_adj(::X509_getm_notBefore(certificate), -kDaySeconds);
    ::X509_gmtime_adj(::X509_getm_notAfter(certificate), kDaySeconds);
    // This is the certificate's own name object, so the entry added below lands in the certificate
    // without a set call.
    X509_NAME* subject = ::X509_get_subject_name(certificate);
    ::X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_ASC, AsBytes(name).data(), -1, -1, 0);
    ::X509_set_issuer_name(certificate, issuer ? ::X509_get_subject_name(issuer) : subject);
    ::X509_set_pubkey(certificate, key);
    ::X509_sign(certificate, issuer ? issuerKey : key, ::EVP_get_digestbyname(digest));
    return certificate;
}

// The authority that the clients trust, which issues every server's certificate.
const X509* GetAuthority()
{
    static const Certificate authority = [] {
        Certificate certificate = MakeCertificate("Test authority", GetKey(2048), nullptr, nullptr, "SHA256");
        // The extension changes the signed content, so the signature from MakeCertificate no
        // longer fits and the certificate is signed again.
        AddExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
        ::X509_sign(certificate, GetKey(2048), ::EVP_sha256());
        return certificate;
    }();
    return authority;
}

Certificate MakeServerCertificate(const SSLPeerSettings& settings)
{
    // GetKey(2048) returns the same cached key that signed the authority, which is why the chain
    // verifies. The SHA256 signature made here is replaced below, once the names are in, by one
    // with the digest that the settings ask for.
    Certificate certificate =
        MakeCertificate("Tests", GetKey(settings.keyBits), GetAuthority(), GetKey(2048), "SHA256");
    AddExtension(certificate, NID_subject_alt_name, settings.names);
    ::X509_sign(certificate, GetKey(2048), ::EVP_get_digestbyname(settings.digest.c_str()));
    return certificate;
}

Bytes Drain(BIO* memory)
{
    // Sized before reading, so one read takes all that is pending; with nothing pending the result
    // is empty.
    Bytes bytes(::BIO_ctrl_pending(memory));
    ::BIO_read(memory, bytes.data(), bytes.size());
    return bytes;
}

} // namespace

CSSLPeer::CSSLPeer(int version, const std::string& names)
    : CSSLPeer(SSLPeerSettings{.version = version, .names = names})
{
}

CSSLPeer::CSSLPeer(const SSLPeerSettings& settings) : m_context(::SSL_CTX_new(::TLS_server_method()))
{
    // Security level 0 has to be set before the certificate and key go in, since OpenSSL checks
    // both against the level and would turn down a 512-bit key or an MD5 signature. A `lowest` of
    // 0 pins the minimum to `version`, so just one protocol is spoken.
    const Certificate certificate = MakeServerCertificate(settings);
    const CScopedHandle<BIO*, ::BIO_free> pem(::BIO_new(::BIO_s_mem()));
    ::PEM_write_bio_X509(pem, const_cast<X509*>(GetAuthority()));
    m_authorityPem = AsText(Drain(pem));

    ::SSL_CTX_set_security_level(m_context.get(), 0);
    ::SSL_CTX_set_min_proto_version(m_context.get(), settings.lowest ? settings.lowest : settings.version);
    ::SSL_CTX_set_max_proto_version(m_context.get(), settings.version);
    if (!settings.ciphers.empty())
        ::SSL_CTX_set_cipher_list(m_context.get(), (settings.ciphers + ":@SECLEVEL=0").c_str());
    ::SSL_CTX_set_dh_auto(m_context.get(), 1);
    ::SSL_CTX_use_certificate(m_context.get(), certificate);
    ::SSL_CTX_use_PrivateKey(m_context.get(), GetKey(settings.keyBits));
    // SSL_new copies the context's settings, so the context must be complete by now. SSL_set_bio
    // hands both buffers over to the SSL object: the first holds what the client sent, the second
    // what the server wants to send.
    m_ssl.reset(::SSL_new(m_context.get()), ::SSL_free);
    ::SSL_set_bio(m_ssl.get(), ::BIO_new(::BIO_s_mem()), ::BIO_new(::BIO_s_mem()));
    ::SSL_set_accept_state(m_ssl.get());
}

std::shared_ptr<CSocketSSL> CSSLPeer::Connect(const std::wstring& host, bool trusted)
{
    // Stays in scope until the function returns, so the path is usable throughout the handshake.
    // An untrusting client is not given it and so does not learn of the test authority.
    const CScratchFile authorities(m_authorityPem);
    std::wstring error;
    const SSLContext context = InitSSLContext(trusted ? authorities.Path() : std::wstring(), error);
    auto client = std::make_shared<CSocketSSL>();
    if (!client->Create(*context, host, error))
        return nullptr;

    // Each round moves one client flight to the server and the reply back; a client that gives no
    // flight has failed. In a full handshake up to TLS 1.2 the server speaks last, so a client
    // that reports completion has nothing left to deliver.
    while (const auto flight = client->ReadHandshakeData())
    {
        if (client->IsHandshakeComplete())
            return client;
        // Called for its side effect: SSL_read advances the server's handshake and leaves the
        // reply in the output buffer. There is no plaintext yet to keep.
        Decrypt(*flight);
        client->WriteHandshakeData(TakeOutput());
    }
    return nullptr;
}

int CSSLPeer::Version() const
{
    return ::SSL_version(m_ssl.get());
}

std::vector<std::string> CSSLPeer::OfferedCiphers() const
{
    std::vector<std::string> names;
    // The SSL object owns this list. Before a hello it is null, for which the count is -1, and the
    // loop does not run.
    const STACK_OF(SSL_CIPHER)* ciphers = ::SSL_get_client_ciphers(m_ssl.get());
    for (int i = 0; i < sk_SSL_CIPHER_num(ciphers); ++i)
        names.emplace_back(::SSL_CIPHER_get_name(sk_SSL_CIPHER_value(ciphers, i)));
    return names;
}

std::vector<int> CSSLPeer::OfferedSignatureDigests() const
{
    std::vector<int> digests;
    // The call in the condition does two jobs: it fills `digest` for entry i and returns the
    // number of entries, or 0 once i is past the end.
    for (int i = 0, digest = 0; i < ::SSL_get_sigalgs(m_ssl.get(), i, nullptr, &digest, nullptr, nullptr, nullptr); ++i)
        digests.push_back(digest);
    return digests;
}

Bytes CSSLPeer::Encrypt(ByteView plaintext)
{
    ::SSL_write(m_ssl.get(), plaintext.data(), plaintext.size());
    return TakeOutput();
}

Bytes CSSLPeer::Decrypt(ByteView records)
{
    ::BIO_write(::SSL_get_rbio(m_ssl.get()), records.data(), records.size());
    // Records are longer than the plaintext they carry, so their size is room enough. SSL_read
    // yields at most one record a call, hence the loop; it ends alike when the input runs out and
    // on an error, so a failure shows only as missing plaintext.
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
