// What holds alike for a direct connection and for the tunnel, and then what is special to each.
#include "transport/TransportTest.h"

#include "foundation/Base64.h"
#include "libSecureSockets/SocketHelper.h"
#include "libSecureSockets/UDPSocketClient.h"

#include <tlhelp32.h>

using testing::HasSubstr;
using testing::Not;

namespace
{

// Runs each test twice: the parameter is false for a direct connection and true for the tunnel.
class Route : public CTransportTest, public testing::WithParamInterface<bool>
{
protected:
    ConnectOptions Options() { return MakeOptions(GetParam()); }

    // Has the server cut the link again and again under 1000 posts, then compares what the server
    // took and what came back to the client with what was posted. Each post begins with its
    // number, so a lost, repeated or swapped one shows.
    void ExpectEachPostOnceAndInOrder(std::size_t postSize)
    {
        Texts posts;
        for (int number = 0; number < 1000; ++number)
            posts.push_back(std::to_string(number) + std::string(postSize, '.'));
        m_cutEvery = 190;
        for (const std::string& post : posts)
            Post(post);
        for (const CInbox* inbox : {&m_posted, &m_received})
        {
            const Texts arrived = inbox->WaitFor(posts.size());
            // Checks the count first and the contents inside EXPECT_TRUE, so a failure does not
            // print a thousand posts.
            ASSERT_EQ(arrived.size(), posts.size());
            EXPECT_TRUE(arrived == posts);
        }
        EXPECT_EQ(Ask("still there?"), "still there?");
    }
};

using Direct = CTransportTest;
using Tunnel = CTransportTest;
using Download = CTransportTest;

// The snapshot holds the threads of every process, whatever ID is passed, so they are filtered by
// owner. Thread32First fails unless dwSize is set.
int CountThreads()
{
    const CHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 thread{};
    thread.dwSize = sizeof thread;
    int count = 0;
    for (BOOL more = ::Thread32First(snapshot, &thread); more; more = ::Thread32Next(snapshot, &thread))
        count += thread.th32OwnerProcessID == ::GetCurrentProcessId();
    return count;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Each, Route, testing::Bool(),
                         [](const auto& info) { return info.param ? "Tunnel" : "Direct"; });

TEST_P(Route, SpeaksOldAndNewSSLAndShowsNothingOnTheWire)
{
    for (const SSLVersion version : {SSLVersion::SSL3, SSLVersion::TLS12})
    {
        // Shared with the callback, because the server that holds it lives on after this pass of
        // the loop.
        const auto wire = std::make_shared<std::string>();
        StartServer({.sslVersion = version, .wireTap = [wire](ByteView bytes) { *wire += AsText(bytes); }});
        ASSERT_TRUE(Connect(Options()));
        EXPECT_EQ(SocketClientIsHTTPTunneling(*m_client), GetParam());
        std::wstring cipher;
        EXPECT_GE(SocketClientGetCipherInfo(*m_client, cipher), 128);

        const std::string secret(30, 'S');
        // The inbox may still hold the secret of an earlier pass, so one copy more than before is
        // expected.
        const std::size_t before = m_received.GetCount();
        Post(secret);
        EXPECT_EQ(m_received.WaitFor(before + 1), Texts(before + 1, secret));
        EXPECT_EQ(Ask(secret), secret);

        // Keeps the server from adding to the text while it is searched.
        const auto lock = m_server->Lock();
        EXPECT_THAT(*wire, Not(HasSubstr(secret)));
        // Looks for the secret in Base64 too. Three S give the group U1NT, and wherever the run of
        // 30 begins within a group, at least nine whole groups of S follow. The nine S searched
        // for make three such groups without padding, so they would be found at any offset.
        EXPECT_THAT(*wire, Not(HasSubstr(Base64Encode(AsBytes("SSSSSSSSS")))));
    }
}

TEST_P(Route, ChecksTheCertificateAndTheProcessName)
{
    StartServer({.certificateNames = "DNS:meetings.test"});
    ConnectOptions options = Options();
    // The options name no matching certificate name yet, so this is the first of the two refusals
    // counted at the end. The second comes from the settings key without trust.
    EXPECT_FALSE(Connect(options));
    options.certificateName = L"meetings.test";
    EXPECT_TRUE(Connect(options));

    options.serverProcessName = L"Absent";
    EXPECT_FALSE(Connect(options));
    EXPECT_EQ(m_error, L"Server process Absent not exists.");

    options.settingsKeyPath += L"\\WithoutTrust";
    EXPECT_FALSE(Connect(options));
    EXPECT_EQ(m_log.Count(L"certificate was refused"), 2);
}

TEST_P(Route, AnswersQueriesAndSaysGoodbye)
{
    StartServer({.versionCode = 77, .version = {1, 2, 3, 4}});
    ASSERT_TRUE(Connect(Options()));
    std::uint32_t code = 0;
    ServerVersion version;
    std::wstring address, second;
    int udpPort = 0;
    SocketClientGetServerVersion(*m_client, code, m_error);
    SocketClientGetServerVersion2(*m_client, version, m_error);
    SocketClientGetExternalIP(*m_client, address, second, m_error);
    SocketClientGetUDPPort(*m_client, kIPv4, udpPort, m_error);
    EXPECT_EQ(code, 77u);
    EXPECT_EQ(version, (ServerVersion{1, 2, 3, 4}));
    EXPECT_EQ(address, L"127.0.0.1");
    EXPECT_EQ(udpPort, m_server->GetUDPPort());

    // Read before the client is closed, since the ID is needed to recognise whose goodbye arrived.
    const ClientId id = SocketClientGetClientID(*m_client);
    m_client.reset();
    EXPECT_TRUE(WaitUntil([&] { return m_lastGone == id; }));
}

TEST_P(Route, CarriesAHugeMessageIntact)
{
    ASSERT_TRUE(Connect(Options()));
    // Stays a little below the 2,000,000 bytes above which a frame counts as garbled. Running
    // numbers make a lost or misplaced piece visible, and the resize cuts off what the last number
    // added beyond the exact size.
    std::string huge;
    for (int number = 0; huge.size() < 1'900'000; ++number)
        huge += std::to_string(number);
    huge.resize(1'900'000);
    Post(huge);
    EXPECT_TRUE(m_received.WaitFor(1) == Texts{huge});
}

TEST_P(Route, DeliversEachPostOnceAndInOrderAcrossCuts)
{
    ASSERT_TRUE(Connect(Options()));
    // Makes about 2 MB of posts in all, so that cuts also hit large amounts still waiting to be
    // sent.
    ExpectEachPostOnceAndInOrder(2000);
}

TEST_P(Route, RecoversAChannelWithoutSSLToo)
{
    ConnectOptions options = Options();
    options.noSecure = true;
    ASSERT_TRUE(Connect(options));
    ExpectEachPostOnceAndInOrder(10);
}

TEST_P(Route, ComesBackAfterAnOutage)
{
    ASSERT_TRUE(Connect(Options()));
    // Set before the cut: otherwise the client could be back before links are refused.
    m_server->SetFaults({.refuseLinks = true});
    m_server->CutLinks();
    ASSERT_TRUE(WaitUntil([&] { return IsRecovering(); }));
    Post("up");
    m_server->Push(SocketClientGetClientID(*m_client), AsBytes("down"));

    m_server->SetFaults({.delayMs = 30});
    // What the server held back arrives before the echo of the post that the client held back.
    EXPECT_EQ(m_received.WaitFor(2), (Texts{"down", "up"}));
}

TEST_P(Route, GivesUpAfterThreeMinutes)
{
    ConnectOptions options = Options();
    options.clock = &m_clock;
    ASSERT_TRUE(Connect(options));
    m_server->SetFaults({.refuseLinks = true});
    m_server->CutLinks();
    ASSERT_TRUE(WaitUntil([&] { return IsRecovering(); }));

    // At 179 seconds the client must still be trying, and it gets 300 ms of real time to show
    // otherwise. From there each poll adds 20 ms, so about 50 polls reach the 180 seconds.
    m_clock.Advance(179'000);
    EXPECT_FALSE(WaitUntil([&] { return HasEnded(); }, std::chrono::milliseconds(300)));
    EXPECT_TRUE(WaitUntil([&] {
        m_clock.Advance(20);
        return HasEnded();
    }));
    EXPECT_TRUE(WaitUntil([&] { return m_log.Contains(L"Connection recovery attempt failed"); }));
    EXPECT_FALSE(Ask("anyone?"));
}

TEST_P(Route, EndsWhenTheServerHasForgottenTheClient)
{
    ASSERT_TRUE(Connect(Options()));
    // The server no longer knows the client's ID, so there is nothing to recover, and the client
    // must end instead of trying on.
    m_server->Disconnect(SocketClientGetClientID(*m_client));
    EXPECT_TRUE(WaitUntil([&] { return HasEnded(); }));
}

TEST_P(Route, ClosingAfterAFlushLosesNothing)
{
    ASSERT_TRUE(Connect(Options()));
    for (int post = 0; post < 200; ++post)
        Post(std::string(4000, 'x'));
    ASSERT_TRUE(WaitUntil([&] { return SocketClientIsQueueEmpty(*m_client); }));
    m_client.reset();
    // Counted at once, without waiting: an empty queue has to mean that the server has taken every
    // post, not merely that they were written to the link.
    EXPECT_EQ(m_posted.GetCount(), 200u);
}

TEST_F(Direct, DropsAGarbledLinkAndRecovers)
{
    ASSERT_TRUE(Connect(MakeOptions()));
    // Builds a frame whose header may claim any size, whatever the payload really holds.
    const auto frame = [](std::int32_t size, std::string_view payload) {
        const FrameHeader header{1, FrameKind::Post, DataType::ClientUpdate2, size};
        return std::string(reinterpret_cast<const char*>(&header), sizeof header).append(payload);
    };
    Texts expected;
    // The first claims one byte more than the limit, the second has a true size of 9 but a content
    // that SSL cannot read, and the third is no frame at all. Each must cost one recovery and no
    // post.
    for (const std::string& garbage :
         {frame(2'000'001, ""), frame(9, "not a SSL"), std::string("<html>Blocked</html>")})
    {
        m_server->Garble(SocketClientGetClientID(*m_client), AsBytes(garbage));
        // Numbered before it is added, so the posts are "0", "1" and "2".
        expected.push_back(std::to_string(expected.size()));
        Post(expected.back());
        ASSERT_EQ(m_received.WaitFor(expected.size()), expected);
    }
    EXPECT_EQ(m_log.Count(L"Attempting connection recovery"), 3);
}

// A real server sends no such frame, and the development server neither: were it sent honestly, it would stay in what
// the server sends again after every recovery, and the client would drop each new link over it.
TEST_F(Direct, SendsNoMessageThatAFrameCannotCarryAndGoesOn)
{
    ASSERT_TRUE(Connect(MakeOptions()));
    m_server->Push(SocketClientGetClientID(*m_client), Bytes(5'000'000, 'x'));
    Post("after");
    ASSERT_EQ(m_received.WaitFor(1), Texts{"after"});
    EXPECT_EQ(m_log.Count(L"cannot be sent"), 1);
    // The message is dropped on the server's side, so the link stays up.
    EXPECT_EQ(m_log.Count(L"Attempting connection recovery"), 0);
}

TEST_F(Direct, GoesOnWithAnOldServerButDoesNotRecover)
{
    StartServer({.oldLibrary = true});
    ASSERT_TRUE(Connect(MakeOptions()));
    Post("post");
    EXPECT_EQ(m_posted.WaitFor(1), Texts{"post"});
    EXPECT_EQ(Ask("request"), "request");
    int udpPort = 0;
    // An old server cannot tell its UDP port, and the client must report that as a failure instead
    // of waiting or ending.
    EXPECT_EQ(SocketClientGetUDPPort(*m_client, kIPv4, udpPort, m_error), E_FAIL);

    m_server->CutLinks();
    EXPECT_TRUE(WaitUntil([&] { return HasEnded(); }));
}

TEST_F(Direct, TakesALinkLostUnderTheHelloForOneMoreCut)
{
    ASSERT_TRUE(Connect(MakeOptions()));
    Post("before");
    ASSERT_EQ(m_received.WaitFor(1), Texts{"before"});

    // The next two links are lost under the hello, so the third is the first that can carry on.
    // The log has to show two failed hellos.
    m_server->SetFaults({.cutHellos = 2});
    m_server->CutLinks();
    ASSERT_TRUE(WaitUntil([&] { return IsRecovering(); }));
    Post("during");
    m_server->Push(SocketClientGetClientID(*m_client), AsBytes("pushed"));
    // The push was waiting at the server and comes before the echo of "during".
    EXPECT_EQ(m_received.WaitFor(3), (Texts{"before", "pushed", "during"}));
    EXPECT_EQ(m_posted.WaitFor(2), (Texts{"before", "during"}));
    EXPECT_EQ(m_log.Count(L"Failed to send hello server message. Trying again."), 2);
    EXPECT_EQ(Ask("still there?"), "still there?");
}

// Each cut comes as the server takes the post that the recovery before it sent again.
TEST_F(Direct, DeliversEachPostOnceWhenTheLinkThatCameBackIsCutAtOnce)
{
    ASSERT_TRUE(Connect(MakeOptions()));
    const Texts posts{"1", "2", "3", "4", "5", "6", "7"};
    // Seven posts with a cut at every second one make three cuts, and so three recoveries.
    m_cutEvery = 2;
    for (const std::string& post : posts)
        Post(post);
    EXPECT_EQ(m_posted.WaitFor(posts.size()), posts);
    EXPECT_EQ(m_received.WaitFor(posts.size()), posts);
    EXPECT_TRUE(WaitUntil([&] { return m_log.Count(L"Connection recovered.") == 3; }));
    // No more cuts, so that the request below tests the recovered link alone.
    m_cutEvery = 0;
    EXPECT_EQ(Ask("still there?"), "still there?");
    EXPECT_EQ(m_posted.GetCount(), posts.size());
}

// Two cuts in a row. Both links number their frames from 1, so the number of the lost hello is also that of a frame
// of the first link, and only the client's note of which link sent what keeps it from sending "before" again.
TEST_F(Direct, EndsRatherThanGuessWhenTheServerActedOnALostHello)
{
    ASSERT_TRUE(Connect(MakeOptions()));
    Post("before");
    ASSERT_EQ(m_posted.WaitFor(1), Texts{"before"});

    // The server acts on the lost hello, although the client learns nothing of it. Its last
    // received message is then one that the client cannot place among what it sent.
    m_server->SetFaults({.cutHellos = 1, .actOnCutHellos = true});
    m_server->CutLinks();
    ASSERT_TRUE(WaitUntil([&] { return IsRecovering(); }));
    Post("during");
    EXPECT_TRUE(WaitUntil([&] { return HasEnded(); }));
    EXPECT_TRUE(m_log.Contains(L"Failed to locate server's last received message ID."));
    // Still only "before": it was not sent twice, and "during" was not sent on a guess.
    EXPECT_EQ(m_posted.GetCount(), 1u);
}

// Two cuts in a row, the second before anything arrived on the link that the first brought back. The server numbers
// each link's frames from 1, so the mark of the first link would name a frame of the second that never arrived.
TEST_F(Direct, KeepsEachPushWhenALinkIsCutBeforeAnythingArrivedOnIt)
{
    ASSERT_TRUE(Connect(MakeOptions()));
    const ClientId client = SocketClientGetClientID(*m_client);
    m_server->Push(client, AsBytes("first"));
    ASSERT_EQ(m_received.WaitFor(1), Texts{"first"});
    m_server->CutLinks();
    // The push below has to go out on the new link, so the recovery must be finished first.
    ASSERT_TRUE(WaitUntil([&] { return m_log.Count(L"Connection recovered.") == 1; }));

    // Held back on the new link, and lost with it.
    m_server->SetFaults({.delayMs = 600'000});
    m_server->Push(client, AsBytes("second"));
    m_server->CutLinks();
    // Lifted again so that the next link is not held back for ten minutes as well.
    m_server->SetFaults({});
    ASSERT_TRUE(WaitUntil([&] { return m_log.Count(L"Connection recovered.") == 2; }));
    m_server->Push(client, AsBytes("third"));
    EXPECT_EQ(m_received.WaitFor(3), (Texts{"first", "second", "third"}));
    EXPECT_EQ(Ask("still there?"), "still there?");
    // Counted after an answered request: a push sent a second time would have arrived ahead of
    // that answer.
    EXPECT_EQ(m_received.GetCount(), 3u);
}

TEST_F(Direct, TurnsToTheTunnelWhenOnlyHttpGetsThrough)
{
    ConnectOptions options = MakeOptions();
    options.tryProxy = true;
    // The server now turns direct links away. With tryProxy set the client may fall back on the
    // tunnel, although the options did not ask for one.
    m_server->SetFaults({.refuseFrames = true});
    ASSERT_TRUE(Connect(options));
    EXPECT_TRUE(SocketClientIsHTTPTunneling(*m_client));
}

TEST_F(Direct, LeavesNoThreadAndNoLinkBehind)
{
    const ConnectOptions options = MakeOptions();
    // Counted after the options are made, so that whatever making them started belongs to the
    // baseline.
    const int threadsBefore = CountThreads();
    ASSERT_TRUE(Connect(options));
    UDPChannelHandle audio;
    const UDPOptions udp{SocketClientGetClientID(*m_client), kIPv4, L"127.0.0.1", L"127.0.0.1", m_server->GetUDPPort()};
    ASSERT_EQ(SocketClientConnectUDP(udp, audio, m_error), S_OK);
    // The recovery's own threads and its replaced link have to go as well.
    m_server->CutLinks();
    Post("after a recovery");
    ASSERT_EQ(m_received.WaitFor(1).size(), 1u);

    // The audio channel was opened with the client's ID and is closed before the client.
    audio.reset();
    m_client.reset();
    // Polled, because the server notices closed links a little later. Fewer threads than before
    // are fine, as others may have ended meanwhile.
    EXPECT_TRUE(WaitUntil([&] { return CountThreads() <= threadsBefore && m_server->GetLinkCount() == 0; }));
}

TEST_F(Tunnel, FailsCleanlyOnAnErrorPage)
{
    ASSERT_TRUE(Connect(MakeOptions(true)));
    m_server->SetFaults({.tunnelErrorPage = "<html>\n<body>Access denied</body>\n</html>"});
    // The page reaches a running tunnel first, which must end without handing the page on as a
    // message. A new connection then has to fail with an error of its own.
    EXPECT_TRUE(WaitUntil([&] { return HasEnded(); }));
    EXPECT_EQ(m_received.GetCount(), 0u);

    EXPECT_FALSE(Connect(MakeOptions(true)));
    EXPECT_EQ(m_error, L"Invalid response received from redirector.");
}

TEST_F(Download, ReadsAWholeFileAndRefusesAnythingLess)
{
    const ConnectOptions options = MakeOptions(true);
    const Bytes content(25'000, 0xC3);
    m_server->AddFile("docs/a plan.bin", content);
    // Gives the file only if it was read to its end; a failed connect or a failed read gives
    // nothing.
    const auto download = [&](const wchar_t* name) -> std::optional<Bytes> {
        std::uint32_t size = 0;
        if (FAILED(SocketClientConnectAndDownload(options.window, options.serverName, options.serverPort, name,
                                                  options.settingsKeyPath, m_client, size, m_error, true)))
            return std::nullopt;
        Bytes file;
        // Reads blocks of up to 10,000 bytes, so 25,000 take at least three. Success with an empty
        // block marks the end, while a failed read leaves the loop.
        for (Bytes block; SUCCEEDED(SocketClientReadDownloadData(*m_client, block, 10'000, m_error));)
        {
            if (block.empty())
                return file;
            file.insert(file.end(), block.begin(), block.end());
        }
        return std::nullopt;
    };

    // The space in the name has to survive the request.
    EXPECT_TRUE(download(L"docs/a plan.bin") == content);
    EXPECT_FALSE(download(L"docs/absent.bin"));
    // Sends less than the whole file. The read has to fail then, for an empty block would pass the
    // shortened file off as complete.
    m_server->SetFaults({.truncateDownloads = true});
    EXPECT_FALSE(download(L"docs/a plan.bin"));
}
