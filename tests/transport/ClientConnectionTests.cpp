/*
 * Runs CClientConnection in its two roles, as the conference connection and as an audio channel
 * that goes over UDP, TCP or the tunnel. The fixture connects the conference first, because the
 * audio channel is opened with the conference's client ID. A test then posts one voice message and
 * sees by which way it comes back: m_datagrams collects what arrives over UDP, m_received what
 * arrives over the links. The audio channel goes by a clock that the tests advance by hand, so the
 * order of SilenceUDP, Advance and Check decides when a new attempt is due.
 */
#include "transport/TransportTest.h"

#include "SharedViewCode/ClientConnection.h"
#include "protocol/AudioMessages.h"
#include "protocol/SessionMessages.h"

using namespace CorvaneClient;

namespace
{

// Runs an action from the message loop, as the application's tick would.
class CMessageLoopAction
{
public:
    // The action is static, so only one object may live at a time: a second would replace the
    // first one's action.
    explicit CMessageLoopAction(std::function<void()> action)
    {
        s_action = std::move(action);
        // Without a window the system picks the timer's ID itself, and the destructor needs that
        // ID. The timer fires only while this thread dispatches messages, so the call under test
        // has to do so while it waits.
        m_timer = ::SetTimer(nullptr, 0, USER_TIMER_MINIMUM, OnTimer);
    }
    ~CMessageLoopAction() { ::KillTimer(nullptr, m_timer); }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) { s_action(); }

    static inline std::function<void()> s_action;
    UINT_PTR m_timer;
};

class ClientConnection : public CTransportTest
{
protected:
    bool OpenAudio(bool useUDP, bool tunnel = false)
    {
        if (!m_conference.Connect(MakeOptions(tunnel), m_error))
            return false;
        AudioChannelOptions options{.connect = MakeOptions(tunnel),
                                    .udpPort = useUDP ? m_server->GetUDPPort() : 0,
                                    .udpReceiveCallback = m_datagrams.MakeCallback(),
                                    .clientId = m_conference.GetClientID(),
                                    .localAddress = L"127.0.0.1"};
        options.connect.clock = &m_clock;
        options.connect.timeoutMs = INFINITE;
        return m_audio.ConnectAudioChannel(options, m_error);
    }

    // Adds the silence to the other faults a test wants, then moves the clock 30 seconds on, so
    // that the next check finds the channel dead without any real waiting.
    void SilenceUDP(Faults faults = {})
    {
        faults.silentUDP = true;
        m_server->SetFaults(faults);
        m_clock.Advance(30'000);
    }

    // Leaves no answer to a hello on its way, because the echo comes behind them all.
    void OpenSettledUDP()
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(OpenAudio(true));
        m_audio.PostAudioMessage(CClientKeepAliveMessage(), false, true);
        m_audio.PostAudioMessage(m_voice, false, false);
        ASSERT_EQ(m_datagrams.WaitFor(1), m_voiceAlone);
    }

    enum class Audio
    {
        Usable,
        Recovering,
        Lost,
    };

    // The flag counts only when the check fails: false with the flag set means that a new channel
    // is still being tried, false without it that the channel is given up.
    Audio Check()
    {
        bool recovering = false;
        if (m_audio.CheckAudioChannel(recovering))
            return Audio::Usable;
        return recovering ? Audio::Recovering : Audio::Lost;
    }

    int CountAttempts() const { return m_log.Count(L"Trying to make a TCP audio channel"); }

    const CAudioDataMessage m_voice{1, AsBytes("voice")};
    const Texts m_voiceAlone{std::string(AsText(m_voice.Encode()))};
    CInbox m_datagrams;
    CClientConnection m_conference;
    CClientConnection m_audio;
};

} // namespace

TEST_F(ClientConnection, SendAndWaitSucceedsOnlyWithAnAnswerThatDecodes)
{
    // Nothing is connected yet, so the first request fails at once. After TakeOver the link
    // belongs to m_conference, and closing the candidate must not end it. The keep-alive is
    // answered too, but not with something that decodes as a CSetUDPPortMessage.
    CSetUDPPortMessage answer;
    EXPECT_FALSE(m_conference.SendAndWait(CSetUDPPortMessage(5), &answer, m_error));
    EXPECT_EQ(m_error, L"Connection terminated");

    CClientConnection candidate;
    ASSERT_TRUE(candidate.Connect(MakeOptions(), m_error));
    m_conference.TakeOver(candidate);
    candidate.Close();
    EXPECT_TRUE(m_conference.SendAndWait(CSetUDPPortMessage(5), &answer, m_error));
    EXPECT_EQ(answer.udpPort, 5);
    EXPECT_FALSE(m_conference.SendAndWait(CClientKeepAliveMessage(), &answer, m_error));
    EXPECT_FALSE(m_conference.SendAndWait(answer, nullptr, m_error));
    EXPECT_EQ(m_error, L"No response message specified");
}

TEST_F(ClientConnection, ClosingDuringAConnectLeavesNoConnection)
{
    const ConnectOptions options = MakeOptions();
    m_server->SetFaults({.delayMs = 50});
    // The timer's 10 ms are shorter than the server's delay of 50 ms, so Close comes while Connect
    // is still waiting.
    const CMessageLoopAction cancel([&] { m_conference.Close(); });
    EXPECT_FALSE(m_conference.Connect(options, m_error));
    EXPECT_EQ(m_conference.GetClientID(), 0u);
}

TEST_F(ClientConnection, CarriesAudioThroughTheTunnel)
{
    ASSERT_TRUE(OpenAudio(false, true));
    m_audio.PostAudioMessage(m_voice, false, true);
    EXPECT_EQ(m_received.WaitFor(1), m_voiceAlone);
    EXPECT_EQ(m_posted.GetCount(), 0u);
}

TEST_F(ClientConnection, OpensAudioOverTCPWhenUDPNeverAnswers)
{
    StartServer();
    m_server->SetFaults({.silentUDP = true});
    // OpenAudio blocks this thread, so another has to move the clock: 3 seconds for each 100 ms of
    // real time, until three waits have timed out. Leaving the test early stops and joins the
    // thread.
    const std::jthread time([&](std::stop_token stop) {
        for (; !stop.stop_requested() && m_log.Count(L"Time out waiting for response") < 3; ::Sleep(100))
            m_clock.Advance(3000);
    });
    ASSERT_TRUE(OpenAudio(true));
    EXPECT_EQ(m_audio.GetAudioUDPPort(), 0);
    m_audio.PostAudioMessage(m_voice, false, false);
    EXPECT_EQ(m_received.WaitFor(1), m_voiceAlone);
}

TEST_F(ClientConnection, MovesAudioToTCPOnceEvenWhenTheTickComesMeanwhile)
{
    OpenSettledUDP();
    EXPECT_EQ(Check(), Audio::Usable);
    EXPECT_EQ(m_audio.GetAudioUDPPort(), m_server->GetUDPPort());

    // The delay keeps the move to TCP under way long enough for ticks to come in the middle of it.
    SilenceUDP({.delayMs = 50});
    {
        int ticks = 0;
        const CMessageLoopAction tick([&] {
            // Attempts are 3000 ms apart, so this makes another one due while the first is still
            // running. A check from within must not start it.
            if (++ticks == 1)
                m_clock.Advance(3000);
            EXPECT_EQ(Check(), Audio::Recovering);
            EXPECT_FALSE(m_audio.IsAudioChannelSettled());
        });
        // The check that makes the move still answers Recovering; only the one after it answers
        // Usable.
        EXPECT_EQ(Check(), Audio::Recovering);
        EXPECT_GT(ticks, 0);
    }
    EXPECT_EQ(CountAttempts(), 1);
    EXPECT_TRUE(m_audio.IsAudioChannelSettled());
    EXPECT_EQ(m_audio.GetAudioUDPPort(), 0);
    EXPECT_EQ(Check(), Audio::Usable);
    m_audio.PostAudioMessage(m_voice, false, false);
    EXPECT_EQ(m_received.WaitFor(1), m_voiceAlone);
}

TEST_F(ClientConnection, PacesItsAttemptsAndGivesUpAtTheFortyFirst)
{
    OpenSettledUDP();
    SilenceUDP({.refuseLinks = true});
    // Each round makes one attempt. A check after 2999 ms must not add another, and the last
    // millisecond makes the next one due. After 40 rounds, 120 seconds on the clock, the next
    // check gives up.
    for (int attempt = 1; attempt <= 40; ++attempt)
    {
        ASSERT_EQ(Check(), Audio::Recovering);
        m_clock.Advance(2999);
        ASSERT_EQ(Check(), Audio::Recovering);
        ASSERT_EQ(CountAttempts(), attempt);
        m_clock.Advance(1);
    }
    EXPECT_EQ(Check(), Audio::Lost);

    m_audio.Close();
    m_clock.Advance(3000);
    // A closed channel has nothing left to recover, so the check no longer reports a loss.
    EXPECT_EQ(Check(), Audio::Usable);
}
