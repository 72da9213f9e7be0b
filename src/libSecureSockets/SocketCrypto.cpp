#include "libSecureSockets/SocketCrypto.h"

#include "foundation/Base64.h"
#include "foundation/Log.h"
#include "libSecureSockets/SSLContext.h"

#include <openssl/evp.h>
#include <openssl/md5.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>

#include <array>
#include <climits>

namespace libSecureSockets
{

void InitSSLRandom()
{
    // The library's configuration file would be looked for in a folder that any user can create.
    ::OPENSSL_init_ssl(OPENSSL_INIT_NO_LOAD_CONFIG | OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS,
                       nullptr);
}

void CleanupSSLLibrary()
{
    // The library frees its own state when the process ends.
    ReleaseSystemAuthorities();
}

void ReleaseSSLThreadState()
{
    ::OPENSSL_thread_stop();
}

int GetRandomNonZero()
{
    for (;;)
    {
        int value = 0;
        if (::RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1)
        {
            LogError(L"Failed to create OpenSSL random number objects.");
            return 1;
        }
        value &= INT_MAX;
        if (value != 0 && value != INT_MAX)
            return value;
    }
}

std::wstring HashPassword(std::wstring_view password)
{
    const std::string hash =
        HashPasswordA({reinterpret_cast<const char*>(password.data()), password.size() * sizeof(wchar_t)});
    return {hash.begin(), hash.end()};
}

std::string HashPasswordA(std::string_view password)
{
    std::array<std::uint8_t, MD5_DIGEST_LENGTH> digest{};
    ::EVP_Digest(password.data(), password.size(), digest.data(), nullptr, ::EVP_md5(), nullptr);
    return Base64Encode(digest);
}

} // namespace libSecureSockets
