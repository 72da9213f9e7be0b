// A client connection without a network, for tests of the server views; link shared_view to use it. Every message is
// encoded and decoded on the way.
#pragma once

#include "SharedViewCode/ClientConnection.h"
#include "libSecureSockets/SocketPayloads.h"
#include "protocol/ConferenceMessage.h"

#include <gtest/gtest.h>

namespace CorvaneClient
{

// Keeps the state of the connection in public fields that a test sets and reads directly:
// `reachable` decides how Connect ends, and `open` whether messages go out. Outgoing messages
// gather in `sent`, and incoming ones go from Push to the receive callback. Nothing is locked, so
// the test and the code it tests have to take turns.
class CFakeConnection : public CClientConnection
{
public:
    using Bytes = libSecureSockets::Bytes;

    struct Sent
    {
        MessageType type;
        Bytes bytes;
        bool urgent = false;
    };

    // Removes the posts and requests of that type, and returns them in order.
    template <class Message>
    std::vector<Message> Take()
    {
        std::vector<Message> taken;
        std::erase_if(sent, [&](const Sent& one) {
            if (one.type != Message::kType)
                return false;
            // Decodes into the element just added. A message that cannot be decoded fails the
            // test, but still leaves `sent` and counts in the result.
            EXPECT_TRUE(taken.emplace_back().Decode(one.bytes));
            return true;
        });
        return taken;
    }

    std::vector<MessageType> TakeTypes()
    {
        std::vector<MessageType> types;
        // The exchange empties `sent` first, and the loop runs over the old list.
        for (const Sent& one : std::exchange(sent, {}))
            types.push_back(one.type);
        return types;
    }

    // The handler turns the request into the reply. A request of a type that has no answer fails.
    template <class Message>
    void Answer(std::function<void(Message&)> handler)
    {
        // One handler for each type: a later Answer replaces the earlier one. Request and reply
        // are the same message object, so fields that the handler leaves alone go back as they
        // came.
        m_answers[Message::kType] = [handler](const Bytes& request) {
            Message message;
            EXPECT_TRUE(message.Decode(request));
            handler(message);
            return message.Encode();
        };
    }

    // As the server does of its own accord.
    void Push(const CConferenceMessage& message, bool urgent = false) { Push(message.Encode(), urgent); }
    // Wraps the bytes in the frame that carries server updates and calls the receiver directly, so
    // the message is handled before Push returns. The callback must have been set by Connect or
    // SetReceiveCallback, and the frame lives only until it returns.
    void Push(const Bytes& bytes, bool urgent = false)
    {
        const auto frame = MakeFrame(libSecureSockets::CClientUpdate2Message{.priority = urgent, .data = bytes});
        m_callback(libSecureSockets::ReceiveStatus::FrameReceived, &*frame);
    }

    bool Connect(const libSecureSockets::ConnectOptions& newOptions, std::wstring& error) override
    {
        options = newOptions;
        m_callback = options.receiveCallback;
        // Set on success too, so the caller has to go by the result, which is `reachable` and also
        // becomes `open`.
        error = L"Unreachable";
        return open = reachable;
    }
    bool ConnectAudioChannel(const AudioChannelOptions& audio, std::wstring& error) override
    {
        // Kept even if the connection then fails. The callback in audio.connect replaces an
        // earlier one, as with Connect.
        udpPort = audio.udpPort;
        return Connect(audio.connect, error);
    }
    void Close() override { open = recovering = false; }

    void Post(const CConferenceMessage& message, bool priority) override
    {
        // A message posted while closed is dropped without a failure.
        if (open)
            sent.push_back({message.typeId, message.Encode(), priority});
    }
    bool SendAndWait(const CConferenceMessage& request, CConferenceMessage* response, std::wstring& error) override
    {
        // Requests are recorded in `sent` like posts, even those that get no answer, so a test can
        // Take them as well.
        Post(request, false);
        const auto answer = m_answers.find(request.typeId);
        if (open && answer != m_answers.end())
            return response->Decode(answer->second(request.Encode()));
        error = L"No answer";
        return false;
    }
    void PurgeQueuedVideoData() override { ++videoPurges; }
    void SetReceiveCallback(libSecureSockets::ReceiveCallback callback) override { m_callback = std::move(callback); }

    bool HasAudioChannel() const override { return open; }
    bool IsConnected(bool& isRecovering) override
    {
        isRecovering = recovering;
        // A connection that is open and recovering gives false with isRecovering true, which tells
        // a break from an end, where both are false.
        return open && !recovering;
    }
    bool CheckAudioChannel(bool& isRecovering) override
    {
        isRecovering = recovering;
        return !recovering;
    }
    std::uint32_t GetClientID() const override { return clientId; }
    int GetAudioUDPPort() const override { return udpPort; }
    bool GetUDPPort(int, int& port, std::wstring&) override
    {
        port = udpPort;
        return true;
    }

    bool reachable = true;
    bool open = false;
    bool recovering = false;
    std::uint32_t clientId = 0;
    int udpPort = 0;
    int videoPurges = 0;
    libSecureSockets::ConnectOptions options;
    std::vector<Sent> sent;

private:
    libSecureSockets::ReceiveCallback m_callback;
    std::map<MessageType, std::function<Bytes(const Bytes&)>> m_answers;
};

} // namespace CorvaneClient
