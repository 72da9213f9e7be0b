/*
 * Tests the client channel against the in-memory CSSLPeer, with no sockets involved. Each case
 * sets up a server with a given protocol, certificate or suite list, and a null result from
 * Connect means that the handshake was refused. Later tests use the agreed channel to check bulk
 * data, the content of the client's hello and damaged records. The password hashes are compared
 * with fixed values.
 */
#include "libSecureSockets/SSLPeer.h"
#include "libSecureSockets/SocketCrypto.h"
#include "libSecureSockets/SocketTest.h"

#include <openssl/obj_mac.h>
#include <openssl/prov_ssl.h>

namespace libSecureSockets
{
namespace
{

TEST(SSLChannel, CarriesLargeMessagesWithOldAndNewServers)
{
    // A record holds at most 16,384 bytes, so this message needs at least 116 of them.
    const Bytes message = MakePattern(1'900'000);
    for (const int version : {SSL3_VERSION, TLS1_VERSION, TLS1_2_VERSION})
    {
        SCOPED_TRACE(version);
        CSSLPeer server(version);
        const auto client = server.Connect();
        ASSERT_TRUE(client);
        EXPECT_GE(client->GetCipherInfo().bits, 128);
        // An empty flight, not a missing one: the channel is up and has nothing to send, whereas
        // no value would mean failure.
        EXPECT_EQ(client->ReadHandshakeData(), Bytes());

        const Bytes records = client->Encrypt(message).value();
        // The message repeats every 251 bytes, so its first 16 would turn up many times if any
        // stretch went out unencrypted.
        EXPECT_EQ(AsText(records).find(AsText(message).substr(0, 16)), std::string_view::npos);
        EXPECT_TRUE(server.Decrypt(records) == message);
        EXPECT_TRUE(client->Decrypt(server.Encrypt(message)) == message);
    }
}

TEST(SSLChannel, AcceptsOnlyATrustedCertificateThatNamesTheHost)
{
    // Host, whether the authority is trusted, and whether the handshake should succeed. Names
    // match regardless of case, and an address has to match an IP entry of the certificate.
    const std::tuple<const wchar_t*, bool, bool> cases[] = {
        {L"SERVER.test", true, true}, {L"127.0.0.1", true, true},  {L"server.test", false, false},
        {L"other.test", true, false}, {L"127.0.0.2", true, false}, {L"", true, false},
    };
    for (const auto& [host, trusted, accepted] : cases)
        EXPECT_EQ(CSSLPeer(TLS1_2_VERSION).Connect(host, trusted) != nullptr, accepted) << host;
}

// Old servers speak SSL 3.0 with RSA or DHE and may have certificates signed with SHA-1; nothing weaker passes.
TEST(SSLChannel, RefusesWeakKeysSignaturesAndSuites)
{
    // The peer runs at security level 0, so its own level is not what turns a case down.
    const std::tuple<const char*, SSLPeerSettings, bool> cases[] = {
        {"SSL 3.0, RSA", {.version = SSL3_VERSION, .ciphers = "AES128-SHA"}, true},
        {"SSL 3.0, DHE", {.version = SSL3_VERSION, .ciphers = "DHE-RSA-AES256-SHA"}, true},
        {"SHA-1 certificate", {.version = TLS1_2_VERSION, .digest = "SHA1"}, true},
        {"MD5 certificate", {.version = TLS1_2_VERSION, .digest = "MD5"}, false},
        {"MD5 certificate, SSL 3.0", {.version = SSL3_VERSION, .digest = "MD5"}, false},
        {"512-bit key", {.version = TLS1_2_VERSION, .keyBits = 512}, false},
        {"768-bit key, SSL 3.0", {.version = SSL3_VERSION, .keyBits = 768}, false},
        {"3DES", {.version = TLS1_2_VERSION, .ciphers = "DES-CBC3-SHA:ECDHE-RSA-DES-CBC3-SHA"}, false},
        {"RC4", {.version = TLS1_VERSION, .ciphers = "RC4-SHA:RC4-MD5"}, false},
        {"no encryption", {.version = TLS1_2_VERSION, .ciphers = "NULL-SHA256:ECDHE-RSA-NULL-SHA"}, false},
        {"no authentication", {.version = TLS1_2_VERSION, .ciphers = "ADH-AES128-SHA:AECDH-AES128-SHA"}, false},
    };
    for (const auto& [name, settings, accepted] : cases)
        EXPECT_EQ(CSSLPeer(settings).Connect() != nullptr, accepted) << name;
}

TEST(SSLChannel, OffersStrongSuitesWithForwardSecrecyFirstAndAgreesOnTLS12)
{
    // The server takes every suite and anything from SSL 3.0 up, so ending at TLS 1.2 shows that
    // the client does not settle for less.
    CSSLPeer server({.version = TLS1_2_VERSION, .ciphers = "ALL:COMPLEMENTOFALL", .lowest = SSL3_VERSION});
    ASSERT_TRUE(server.Connect());
    EXPECT_EQ(server.Version(), TLS1_2_VERSION);

    const std::vector<std::string> ciphers = server.OfferedCiphers();
    // Fatal, because front() on an empty list is undefined and the loop below would pass without
    // checking anything.
    ASSERT_FALSE(ciphers.empty());
    // With start position 0, rfind matches at the very beginning or not at all, which makes this a
    // prefix test.
    EXPECT_EQ(ciphers.front().rfind("ECDHE-", 0), 0u) << ciphers.front();
    // Plain substring search: "DES" also catches "DES-CBC3-SHA", but "AECDH" does not contain
    // "ADH" and needs its own entry.
    for (const std::string& cipher : ciphers)
        for (const char* weak : {"DES", "RC4", "NULL", "ADH", "AECDH", "EXP", "MD5", "PSK", "SRP"})
            EXPECT_EQ(cipher.find(weak), std::string::npos) << cipher;

    const std::vector<int> digests = server.OfferedSignatureDigests();
    EXPECT_FALSE(digests.empty());
    for (const int digest : digests)
        EXPECT_TRUE(digest != NID_sha1 && digest != NID_md5 && digest != NID_md5_sha1) << digest;
}

TEST(SSLChannel, TakesAHandshakeFlightOfAnySize)
{
    // The added names alone come to 20,890 characters, more than one 16,384-byte record holds, so
    // the certificate has to be put together from several.
    std::string names = "DNS:server.test";
    for (int i = 0; i < 1000; ++i)
        names += ",DNS:another-host-" + std::to_string(i) + ".test";
    EXPECT_TRUE(CSSLPeer(TLS1_2_VERSION, names).Connect());
}

TEST(SSLChannel, RefusesRecordsThatWereTamperedWith)
{
    // In turn: nothing at all, a cut-off last record, a changed last byte, and a changed record
    // type (the first byte, 23 for application data, becomes 22).
    const std::function<void(Bytes&)> damages[] = {
        [](Bytes& records) { records.clear(); },
        [](Bytes& records) { records.pop_back(); },
        [](Bytes& records) { records.back() ^= 1; },
        [](Bytes& records) { records.front() ^= 1; },
    };
    for (const auto& damage : damages)
    {
        CSSLPeer server(TLS1_2_VERSION);
        const auto client = server.Connect();
        // Makes three records, 16,384 + 16,384 + 7,232 bytes. Damage at the end leaves the first
        // two intact, yet the client must report failure for the whole input.
        Bytes records = server.Encrypt(MakePattern(40'000));
        damage(records);
        EXPECT_FALSE(client->Decrypt(records)) << &damage - damages;
    }
}

TEST(HashPassword, IsTheBase64OfTheMD5OfTheCodeUnits)
{
    // The wide version hashes both bytes of each UTF-16 unit, 61 00 62 00 63 00 for "abc", so it
    // differs from the narrow one, which hashes three bytes.
    EXPECT_EQ(HashPassword(L""), L"1B0C2L2PlpHlcYnY0EgItt==");
    EXPECT_EQ(HashPassword(L"abc"), L"zhNbc9EWy/2c55/PFs8YWD==");
    EXPECT_EQ(HashPasswordA("abc"), "kAHHuPzBC9QOgt10VAS/im==");
}

} // namespace
} // namespace libSecureSockets
