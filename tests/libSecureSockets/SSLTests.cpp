#include "libSecureSockets/SSLPeer.h"
#include "libSecureSockets/SocketCrypto.h"
#include "libSecureSockets/SocketTest.h"

#include <openssl/prov_ssl.h>

namespace libSecureSockets
{
namespace
{

TEST(SSLChannel, CarriesLargeMessagesWithOldAndNewServers)
{
    const Bytes message = MakePattern(1'900'000);
    for (const int version : {SSL3_VERSION, TLS1_VERSION, TLS1_2_VERSION})
    {
        SCOPED_TRACE(version);
        CSSLPeer server(version);
        const auto client = server.Connect();
        ASSERT_TRUE(client);
        EXPECT_GE(client->GetCipherInfo().bits, 128);
        EXPECT_EQ(client->ReadHandshakeData(), Bytes());

        const Bytes records = client->Encrypt(message).value();
        EXPECT_EQ(AsText(records).find(AsText(message).substr(0, 16)), std::string_view::npos);
        EXPECT_TRUE(server.Decrypt(records) == message);
        EXPECT_TRUE(client->Decrypt(server.Encrypt(message)) == message);
    }
}

TEST(SSLChannel, AcceptsOnlyATrustedCertificateThatNamesTheHost)
{
    const std::tuple<const wchar_t*, bool, bool> cases[] = {
        {L"SERVER.test", true, true}, {L"127.0.0.1", true, true},  {L"server.test", false, false},
        {L"other.test", true, false}, {L"127.0.0.2", true, false}, {L"", true, false},
    };
    for (const auto& [host, trusted, accepted] : cases)
        EXPECT_EQ(CSSLPeer(TLS1_2_VERSION).Connect(host, trusted) != nullptr, accepted) << host;
}

TEST(SSLChannel, TakesAHandshakeFlightOfAnySize)
{
    std::string names = "DNS:server.test";
    for (int i = 0; i < 1000; ++i)
        names += ",DNS:another-host-" + std::to_string(i) + ".test";
    EXPECT_TRUE(CSSLPeer(TLS1_2_VERSION, names).Connect());
}

TEST(SSLChannel, RefusesRecordsThatWereTamperedWith)
{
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
        Bytes records = server.Encrypt(MakePattern(40'000));
        damage(records);
        EXPECT_FALSE(client->Decrypt(records)) << &damage - damages;
    }
}

TEST(HashPassword, IsTheBase64OfTheMD5OfTheCodeUnits)
{
    EXPECT_EQ(HashPassword(L""), L"1B2M2Y8AsgTpgAmY7PhCfg==");
    EXPECT_EQ(HashPassword(L"abc"), L"zhRzz4DGs/2o49/ABq3DFQ==");
    EXPECT_EQ(HashPasswordA("abc"), "kAFQmDzST7DWlj99KOF/cg==");
}

} // namespace
} // namespace libSecureSockets
