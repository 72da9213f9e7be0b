// The socket library against the development server, over real sockets.
#pragma once

#include "libSecureSockets/SocketMessage.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/Waiting.h"
#include "support/server/TrustedServer.h"

#include <gmock/gmock.h>

using namespace libSecureSockets;
using namespace CorvaneServer;

using Texts = std::vector<std::string>;

// Collects messages from any thread.
class CInbox
{
public:
    void Add(ByteView message)
    {
        const std::lock_guard lock(m_mutex);
        m_messages.emplace_back(AsText(message));
    }

    ReceiveCallback MakeCallback()
    {
        return [this](ReceiveStatus, const CSocketMessage* frame) {
            if (frame)
                Add(SocketMessageGetUpdateData(*frame).data);
        };
    }

    std::size_t GetCount() const
    {
        const std::lock_guard lock(m_mutex);
        return m_messages.size();
    }

    // All that has arrived once there are `count` messages, or the time has run out.
    Texts WaitFor(std::size_t count) const
    {
        std::ignore = WaitUntil([&] { return GetCount() >= count; }, std::chrono::seconds(60));
        const std::lock_guard lock(m_mutex);
        return m_messages;
    }

private:
    mutable std::mutex m_mutex;
    Texts m_messages;
};

// Runs a server with one process, "Echo", which sends everything back the way it came.
class CTransportTest : public testing::Test, protected IServerProcess
{
protected:
    ~CTransportTest() override
    {
        m_client.reset();
        m_server.reset();
    }

    void StartServer(TransportOptions options = {})
    {
        m_client.reset();
        m_server.emplace(std::move(options));
        m_server->AddProcess("Echo", *this);
    }

    ConnectOptions MakeOptions(bool tunnel = false)
    {
        if (!m_server)
            StartServer();
        ConnectOptions options = m_server->MakeConnectOptions(L"Echo", tunnel);
        options.receiveCallback = m_received.MakeCallback();
        return options;
    }

    testing::AssertionResult Connect(const ConnectOptions& options)
    {
        if (SUCCEEDED(SocketClientConnect(options, m_client, m_error)))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << testing::PrintToString(m_error);
    }

    void Post(std::string_view text) { SocketClientPostData(m_client.get(), false, AsBytes(text)); }

    std::optional<std::string> Ask(std::string_view text)
    {
        Bytes answer;
        const HRESULT result = SocketClientSendDataAndWait(*m_client, AsBytes(text), answer, m_error);
        return SUCCEEDED(result) ? std::optional<std::string>(AsText(answer)) : std::nullopt;
    }

    bool IsRecovering() const
    {
        bool recovering = false;
        return !SocketClientIsConnected(*m_client, recovering) && recovering;
    }

    bool HasEnded() const
    {
        bool recovering = false;
        return !SocketClientIsConnected(*m_client, recovering) && !recovering;
    }

    void TearDown() override
    {
        for (const auto& entry : HasFailure() ? m_log.Entries() : std::vector<CLogCapture::Entry>())
        {
            if (entry.level >= LogLevel::Error)
                std::printf("    log: %.200ls\n", entry.text.c_str());
        }
    }

    void OnPost(ClientId client, ByteView message, bool priority) override
    {
        m_posted.Add(message);
        m_server->Push(client, message, priority);
        if (m_cutEvery != 0 && m_posted.GetCount() % m_cutEvery == 0)
            m_server->CutLinks();
    }

    Bytes OnRequest(ClientId, ByteView message) override { return {message.begin(), message.end()}; }
    void OnAudio(ClientId client, ByteView message) override { m_server->PushAudio(client, message); }
    void OnClientGone(ClientId client) override { m_lastGone = client; }

    CLogCapture m_log;
    CManualClock m_clock;
    CInbox m_posted;   // At the server.
    CInbox m_received; // At the client.
    std::atomic<std::size_t> m_cutEvery = 0;
    std::atomic<ClientId> m_lastGone = 0;
    std::optional<CTrustedServer> m_server;
    SocketClientHandle m_client;
    std::wstring m_error;
};
