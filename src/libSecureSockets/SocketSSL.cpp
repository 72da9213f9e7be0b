#include "libSecureSockets/SocketSSL.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <array>

namespace libSecureSockets
{
namespace
{

constexpr std::size_t kCipherDescriptionSize = 200;
constexpr std::size_t kDecryptStep = 8192;

bool ExpectHost(SSL* ssl, const std::string& host)
{
    X509_VERIFY_PARAM* parameters = ::SSL_get0_param(ssl);
    // An empty name would switch the check off.
    return !host.empty() && (::X509_VERIFY_PARAM_set1_ip_asc(parameters, host.c_str()) ||
                             ::X509_VERIFY_PARAM_set1_host(parameters, host.c_str(), host.size()));
}

// Frame headers are not protected, so a message could be cut short in the middle of a record.
bool HasPartialRecord(const SSL* ssl)
{
    constexpr std::string_view kReadingRecordBody = "RB";
    return ::SSL_has_pending(ssl) || ::SSL_rstate_string(ssl) == kReadingRecordBody;
}

} // namespace

void CSocketSSL::Deleter::operator()(ssl_st* ssl) const
{
    ::SSL_free(ssl);
}

bool CSocketSSL::Create(ssl_ctx_st& context, const std::wstring& serverHost, std::wstring& error)
{
    std::unique_ptr<ssl_st, Deleter> ssl(::SSL_new(&context));
    if (!ssl || !ExpectHost(ssl.get(), WideToUtf8(serverHost)))
    {
        error = L"Failed to create a SSL object.";
        return false;
    }

    // Memory buffers grow as needed, so a handshake flight or a message of any size passes in one piece.
    ::SSL_set_bio(ssl.get(), ::BIO_new(::BIO_s_mem()), ::BIO_new(::BIO_s_mem()));
    if (!::SSL_get_rbio(ssl.get()) || !::SSL_get_wbio(ssl.get()))
    {
        error = L"Failed to create a BIO pair objects.";
        return false;
    }
    ::SSL_set_connect_state(ssl.get());

    const std::lock_guard lock(m_mutex);
    m_ssl = std::move(ssl);
    return true;
}

std::optional<Bytes> CSocketSSL::ReadHandshakeData()
{
    const std::lock_guard lock(m_mutex);
    ::ERR_clear_error();
    std::uint8_t plaintext = 0;
    const int result = ::SSL_read(m_ssl.get(), &plaintext, sizeof plaintext);
    if (result > 0)
    {
        LogError(L"Do not expect receiving application data during SSL handshake.");
        return std::nullopt;
    }

    const bool healthy = NeedsMoreInput(result);
    m_handshakeComplete = healthy && ::SSL_is_init_finished(m_ssl.get());
    Bytes flight = TakeOutput();
    if (!healthy || (flight.empty() && !m_handshakeComplete))
    {
        LogError(L"Failed to read SSL handshake data.");
        LogFailureReason();
        return std::nullopt;
    }
    return flight;
}

bool CSocketSSL::WriteHandshakeData(ByteView fromServer)
{
    const std::lock_guard lock(m_mutex);
    return fromServer.empty() || Feed(fromServer);
}

std::optional<Bytes> CSocketSSL::Encrypt(ByteView plaintext)
{
    if (plaintext.empty() || !m_handshakeComplete)
        return std::nullopt;

    const std::lock_guard lock(m_mutex);
    ::ERR_clear_error();
    if (::SSL_write(m_ssl.get(), plaintext.data(), static_cast<int>(plaintext.size())) <= 0)
    {
        LogError(L"Something screwed up badly on encryption.");
        LogFailureReason();
        return std::nullopt;
    }
    return TakeOutput();
}

std::optional<Bytes> CSocketSSL::Decrypt(ByteView records)
{
    if (records.empty() || !m_handshakeComplete)
        return std::nullopt;

    const std::lock_guard lock(m_mutex);
    ::ERR_clear_error();
    if (!Feed(records))
        return std::nullopt;

    Bytes plaintext;
    std::array<std::uint8_t, kDecryptStep> step;
    int result = 0;
    while ((result = ::SSL_read(m_ssl.get(), step.data(), step.size())) > 0)
        plaintext.insert(plaintext.end(), step.begin(), step.begin() + result);

    if (plaintext.empty())
        LogError(L"Something screwed up badly on decryption. No decrypted data.");
    else if (!NeedsMoreInput(result) || HasPartialRecord(m_ssl.get()))
        LogError(L"Something screwed up badly on decryption: iRV %d buffersize: %d", result, step.size());
    else
        return plaintext;
    LogFailureReason();
    return std::nullopt;
}

CipherInfo CSocketSSL::GetCipherInfo() const
{
    const std::lock_guard lock(m_mutex);
    const SSL_CIPHER* cipher = ::SSL_get_current_cipher(m_ssl.get());
    if (!cipher)
        return {};
    std::array<char, kCipherDescriptionSize> description{};
    ::SSL_CIPHER_description(cipher, description.data(), description.size());
    return {Utf8ToWide(description.data()), ::SSL_CIPHER_get_bits(cipher, nullptr)};
}

bool CSocketSSL::Feed(ByteView records)
{
    const int size = static_cast<int>(records.size());
    return ::BIO_write(::SSL_get_rbio(m_ssl.get()), records.data(), size) == size;
}

Bytes CSocketSSL::TakeOutput()
{
    BIO* output = ::SSL_get_wbio(m_ssl.get());
    Bytes records(::BIO_ctrl_pending(output));
    ::BIO_read(output, records.data(), static_cast<int>(records.size()));
    return records;
}

bool CSocketSSL::NeedsMoreInput(int result) const
{
    return ::SSL_get_error(m_ssl.get(), result) == SSL_ERROR_WANT_READ;
}

void CSocketSSL::LogFailureReason() const
{
    if (const long verdict = ::SSL_get_verify_result(m_ssl.get()); verdict != X509_V_OK)
        LogError(L"The server's certificate was refused: %hs.", ::X509_verify_cert_error_string(verdict));
    else if (const char* reason = ::ERR_reason_error_string(::ERR_peek_error()))
        LogError(L"The SSL library reports: %hs.", reason);
    ::ERR_clear_error();
}

} // namespace libSecureSockets
