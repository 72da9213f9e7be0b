/*
 * Pins down the text format that carries requests, answers and batches of messages through the
 * tunnel. Most tests compare literal strings, so a changed separator or field order shows at once.
 * Batches are checked in both directions, and one test decrypts real records from a CSSLPeer,
 * while the others pass a null channel for plain items.
 */
#include "libSecureSockets/SSLPeer.h"
#include "libSecureSockets/SocketTest.h"
#include "libSecureSockets/TunnelText.h"

#include "foundation/Base64.h"

#include <openssl/prov_ssl.h>

namespace libSecureSockets
{
namespace
{

TEST(TunnelText, RequestsEndInTheirSequenceNumber)
{
    EXPECT_EQ(AppendSequence(kTunnelHelloRequest, 0), "HELLO\n\n0");
    EXPECT_EQ(AppendSequence(FormatTunnelRequest("POLL", 7), 12), "POLL\n7\n\n12");
    EXPECT_EQ(AppendSequence(FormatTunnelRequest("EXTERNALIP", 7, "\n"), 3), "EXTERNALIP\n7\n\n\n3");
}

TEST(TunnelText, AnAnswerBeginsWithANumberOnALineOfItsOwn)
{
    // Only the first newline separates code from payload; later ones belong to the payload.
    EXPECT_EQ(ParseTunnelAnswer("0\n").value().payload, "");
    EXPECT_EQ(ParseTunnelAnswer("0\n1\nx").value().payload, "1\nx");
    EXPECT_EQ(ParseTunnelAnswer("3\nx").value().code, TunnelCode::Dropped);
    // A number without its newline is no answer, and 99999999999 does not fit in 32 bits.
    for (const char* invalid : {"", "0", "\n0", "<html>\n<body>Blocked</body>", "99999999999\n"})
        EXPECT_FALSE(ParseTunnelAnswer(invalid)) << invalid;
}

TEST(TunnelText, ReadsTheAnswersToConnectAndToTheVersionQuery)
{
    EXPECT_EQ(ParseConnectAnswer("\n7\n0"), ServerStatus::Success);
    EXPECT_EQ(ParseConnectAnswer("\n7\n4"), ServerStatus::NoSuchProcess);
    EXPECT_EQ(ParseConnectAnswer("\n7"), ServerStatus::Failure);
    // 65536 cut to 16 bits would be 0, which reads as Success.
    EXPECT_EQ(ParseConnectAnswer("\n7\n65536"), ServerStatus::Failure);
    EXPECT_EQ(ParseVersionAnswer("4.6.0.206"), (ServerVersion{4, 6, 0, 206}));
    EXPECT_EQ(ParseVersionAnswer("4.6"), (ServerVersion{4, 6, 0, 0}));
}

TEST(TunnelText, ABatchPutsUrgentPostsFirstAndAHugeOneAlone)
{
    CPostQueue queue;
    queue.Push({false, ToBytes("one")});
    queue.Push({true, ToBytes("now")});
    // 300,003 zero bytes are 100,001 groups of three, so the Base64 is 400,004 letters A with no
    // padding.
    queue.Push({false, Bytes(300'003)});
    queue.Push({false, ToBytes("two")});

    // A count, then priority and Base64 for each item. "now" overtakes "one"; "two" stays behind
    // the huge post, which keeps ordinary posts in their order.
    EXPECT_EQ(TakePostBatch(queue, nullptr), "2\n1\nbm93\n0\nb25l");
    EXPECT_TRUE(TakePostBatch(queue, nullptr) == "1\n0\n" + std::string(400'004, 'A'));
    EXPECT_EQ(TakePostBatch(queue, nullptr), "1\n0\ndHdv");
    EXPECT_EQ(TakePostBatch(queue, nullptr), "");
}

TEST(TunnelText, ItemsArriveDecryptedAndWithoutTheirPrefix)
{
    CSSLPeer server(TLS1_2_VERSION);
    const auto client = server.Connect();
    // The records must be read in the order they were encrypted, since TLS numbers them
    // implicitly. The four dots stand in for the prefix that the reader strips.
    std::string payload = "2\n1\n" + Base64Encode(server.Encrypt(AsBytes("....first")));
    payload += "\n0\n" + Base64Encode(server.Encrypt(AsBytes("....second")));

    std::string received;
    EXPECT_TRUE(ReadMessageItems(payload, client.get(), [&](std::uint32_t priority, ByteView message) {
        received.append(std::to_string(priority)).append(AsText(message));
    }));
    EXPECT_EQ(received, "1first0second");
}

TEST(TunnelText, ItemsThatAreMissingOrCorruptAreAFailure)
{
    const auto read = [](const char* payload) { return ReadMessageItems(payload, nullptr, [](auto, auto) {}); };
    EXPECT_TRUE(read("0"));
    // In turn: a count with no item, a count far above what follows, three decoded bytes where the
    // prefix alone takes four, and a character outside Base64.
    for (const char* payload : {"1", "4000000000\n0\nAAAAAAAA", "1\n0\nAAAA", "1\n0\nAAAA*AAA"})
        EXPECT_FALSE(read(payload)) << payload;
}

} // namespace
} // namespace libSecureSockets
