// A master server on a real socket that answers as the test says. By default it has no passwords and lets anyone in.
#pragma once

#include "SharedViewCode/PingAnalysis.h"
#include "foundation/StringUtils.h"
#include "protocol/SessionMessages.h"
#include "support/server/TrustedServer.h"

#include <gtest/gtest.h>

namespace CorvaneClient
{

class CScriptedMaster : private CorvaneServer::IServerProcess
{
public:
    using Bytes = CorvaneServer::Bytes;

    explicit CScriptedMaster(CorvaneServer::TransportOptions options = {}) : transport(std::move(options))
    {
        transport.AddProcess(WideToUtf8(kMasterServerProcessName), *this);
        Answer<CGetPrimaryPortMessage>([this](auto& message) { message.port = transport.GetPort(); });
        RequirePasswords(false, false);
    }

    void RequirePasswords(bool access, bool creation)
    {
        using Connect = CClientConnectToMasterServerMessage;
        Answer<Connect>(
            [=](auto& message) { message = {access, creation, false, {}, {}, {}, Connect::kPermissionConnect}; });
    }

    // The handler, on the server's thread, turns the request into the answer. Other requests come back as they are.
    template <class Message>
    void Answer(std::function<void(Message&)> handler)
    {
        const auto lock = transport.Lock();
        m_answers[Message::kType] = [handler](const Bytes& request) {
            Message message;
            EXPECT_TRUE(message.Decode(request));
            handler(message);
            return message.Encode();
        };
    }

    void Garble(MessageType type)
    {
        Answer(type, [](const Bytes&) { return Bytes(1); });
    }

    // Bytes that no message class would encode.
    void Answer(MessageType type, std::function<Bytes(const Bytes& request)> answer)
    {
        const auto lock = transport.Lock();
        m_answers[type] = std::move(answer);
    }

    // To the client that spoke last.
    void Push(const CConferenceMessage& message) { Push(message.Encode()); }
    void Push(const Bytes& message) { transport.Push(m_client, message); }
    void DropClient() { transport.Disconnect(m_client); }

    // The posts and requests of that type so far.
    template <class Message>
    std::vector<Message> Received() const
    {
        const auto lock = transport.Lock();
        std::vector<Message> messages;
        for (auto [entry, end] = m_received.equal_range(Message::kType); entry != end; ++entry)
            EXPECT_TRUE(messages.emplace_back().Decode(entry->second));
        return messages;
    }

private:
    auto Note(CorvaneServer::ClientId client, CorvaneServer::ByteView message)
    {
        CConferenceMessage header;
        EXPECT_TRUE(header.Decode(message));
        m_client = client;
        return m_received.emplace(header.typeId, Bytes(message.begin(), message.end()));
    }

    void OnPost(CorvaneServer::ClientId client, CorvaneServer::ByteView message, bool) override
    {
        Note(client, message);
    }

    Bytes OnRequest(CorvaneServer::ClientId client, CorvaneServer::ByteView message) override
    {
        const auto& [type, request] = *Note(client, message);
        return m_answers.contains(type) ? m_answers[type](request) : request;
    }

    std::map<MessageType, std::function<Bytes(const Bytes&)>> m_answers;
    std::multimap<MessageType, Bytes> m_received;
    std::atomic<CorvaneServer::ClientId> m_client = 0;

public:
    CTrustedServer transport; // Last, so that it stops first.
};

} // namespace CorvaneClient
