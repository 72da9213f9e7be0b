/*
 * Turns the text of one tunnel request into the text of its answer. The last line of a request
 * holds its sequence number, and the first field is the verb. HELLO creates a client with its
 * tunnel state; other verbs have to name such a client, pass the sequence check and then run in a
 * CTunnelExchange. The SSL channel and the last answer live in that tunnel state between requests,
 * so SEND can first carry the handshake and then encrypted messages, and a repeated request is
 * answered without being run again.
 */
#include "server/transport/Tunnel.h"

#include "foundation/Base64.h"
#include "foundation/StringUtils.h"
#include "framework/Format.h"
#include "libSecureSockets/TunnelText.h"
#include "server/transport/ServerState.h"

namespace CorvaneServer
{
namespace
{

constexpr std::size_t kMaxBatchLength = 300'000;

// An answer is built like a counted item, with the code in the place of the count.
std::string FormatAnswer(TunnelCode code, std::string_view payload = {})
{
    return FormatCounted(static_cast<std::size_t>(code), payload);
}

// One request of a known client. Each verb returns the payload of its answer; nothing when the request is corrupt.
class CTunnelExchange
{
public:
    using Payload = std::optional<std::string>;

    // The client must have its tunnel state already, since m_ssl refers into it;
    // AnswerTunnelRequest checks that first.
    CTunnelExchange(ServerState& state, CRemoteClient& client)
        : m_state(state), m_client(client), m_ssl(client.tunnel->ssl)
    {
    }

    Payload Run(std::string_view verb, std::string_view arguments)
    {
        // Tested before the handshake check because SEND is what carries the handshake. Another
        // verb that comes too early counts as corrupt.
        if (verb == "SEND")
            return Send(arguments);
        if (!m_ssl.IsHandshakeComplete())
            return std::nullopt;
        // Both verbs collect pushes; with a message count of 0, that is all they do.
        if (verb == "POST" || verb == "POLL")
            return Post(arguments);
        if (verb == "CONNECT")
            return Connect(arguments);

        if (verb == "NOSECURE")
            m_ssl.Cancel();
        else if (verb == "AUDIOHELLO")
            m_state.clients.MakeAudioChannel(m_client, ReadNumber(arguments));
        else if (verb == "CLOSE")
            m_client.End();
        else
            return Query(verb, arguments);
        // An empty payload is still a success, unlike nullopt, which makes the caller end the
        // client.
        return std::string();
    }

private:
    Payload Send(std::string_view arguments)
    {
        TakeField(arguments); // The length.
        // Asked once, before Handshake can change it: the flight that completes the handshake must
        // still be answered with plain Base64 of the SSL bytes, not with an encrypted message.
        const bool isHandshake = !m_ssl.IsHandshakeComplete();
        const auto data = isHandshake ? Base64Decode(arguments) : Decode(arguments);
        if (!data)
            return std::nullopt;
        const std::string answer =
            isHandshake ? Base64Encode(m_ssl.Handshake(*data)) : EncodeMessage(m_client.DeliverRequest(*data));
        return FormatCounted(answer.size(), answer);
    }

    Payload Post(std::string_view arguments)
    {
        // Each message takes two fields, priority and data, so a count of 2 is followed by four.
        // If the second is corrupt, the first has been delivered all the same.
        for (std::uint32_t remaining = ReadNumber(TakeField(arguments)); remaining > 0; --remaining)
        {
            const bool priority = ReadNumber(TakeField(arguments)) != 0;
            const auto message = Decode(TakeField(arguments));
            if (!message)
                return std::nullopt;
            m_client.DeliverPost(*message, priority);
        }
        // Taken after the deliveries, so whatever a process pushes in response can travel in this
        // same answer.
        return TakePushes();
    }

    std::string TakePushes()
    {
        std::vector<std::string> items;
        // The limit is checked before an item is added and counts encoded text, so the last item
        // may overshoot it: with items of 200,000 characters, two are taken, 400,000 in all, and
        // the rest wait for the next request.
        for (std::size_t length = 0; length < kMaxBatchLength; length += items.back().size())
        {
            const auto push = m_client.TakePush();
            if (!push)
                break;
            items.push_back(FormatCounted(push->priority, EncodeMessage(push->data)));
        }
        return FormatCounted(items.size(), Join(items, "\n"));
    }

    Payload Connect(std::string_view arguments)
    {
        const auto request = Decode(arguments);
        if (!request)
            return std::nullopt;
        std::string_view text = AsText(*request);
        // An unknown process does not make the request corrupt: the status goes back in an
        // ordinary answer and the client lives on.
        const ServerStatus status = m_state.Connect(m_client, std::string(TakeField(text)));
        return EncodeText(FormatNarrow("\n%u\n%d", m_client.id, status));
    }

    Payload Query(std::string_view verb, std::string_view arguments)
    {
        const ServerVersion& version = m_state.options.version;
        if (verb == "EXTERNALIP")
            return EncodeText(WideToAnsi(m_client.address) + '\n');
        // The number from the request is echoed ahead of the port: 5 with port 9000 gives 5 and
        // 9000 on two lines.
        if (verb == "UDPPORT")
            return EncodeText(FormatNarrow("%u\n%d", ReadNumber(arguments), m_state.audio.GetPort()));
        if (verb == "QCS_GETVERSION")
            return EncodeText(std::to_string(m_state.options.versionCode));
        if (verb == "QCS_GETVERSION2")
            return EncodeText(
                FormatNarrow("%u.%u.%u.%u", version.major, version.minor, version.build, version.revision));
        // An unknown verb ends up here and is treated like a corrupt request.
        return std::nullopt;
    }

    std::optional<Bytes> Decode(std::string_view text)
    {
        const auto records = Base64Decode(text);
        return records ? m_ssl.Decrypt(*records) : std::nullopt;
    }

    // The terminating zero is sent too, so the text 99 makes three bytes before encryption.
    std::string EncodeText(const std::string& text) { return Base64Encode(m_ssl.Encrypt(AsBytes(text + '\0'))); }

    // Clients skip the four bytes in front.
    std::string EncodeMessage(ByteView message)
    {
        CPayloadWriter writer;
        writer(m_client.id, message);
        return Base64Encode(m_ssl.Encrypt(writer.GetBytes()));
    }

    ServerState& m_state;
    CRemoteClient& m_client;
    CServerSSL& m_ssl;
};

} // namespace

std::string AnswerTunnelRequest(ServerState& state, const std::wstring& peerAddress, std::string_view request)
{
    const std::size_t lastLine = request.rfind('\n');
    if (lastLine == request.npos)
        return FormatAnswer(TunnelCode::Failed);
    const std::uint32_t sequence = ReadNumber(request.substr(lastLine + 1));
    request = request.substr(0, lastLine);

    const std::string_view verb = TakeField(request);
    if (verb == "HELLO")
    {
        // There is no client yet whose sequence could be compared, so each HELLO makes a new one,
        // a repeated one included.
        const auto client = state.clients.Add(peerAddress);
        client->tunnel = std::make_unique<TunnelState>(state.identity);
        return FormatAnswer(TunnelCode::Done, std::to_string(client->id));
    }

    const auto client = state.clients.Find(ReadNumber(TakeField(request)));
    // The id of a direct client is refused just like an unknown one.
    if (!client || !client->tunnel)
        return FormatAnswer(TunnelCode::UnknownClient);
    client->Detach();
    TunnelState& tunnel = *client->tunnel;
    // An attempt that the client gave up on may come in after its successors.
    if (sequence < tunnel.lastSequence)
        return FormatAnswer(TunnelCode::Failed);
    // The exchange stores the new number and yields the old. After 5, a request with 6 runs; a
    // second 6 skips to the stored answer, and a late 5 has already been turned away above. Gaps
    // are accepted.
    if (std::exchange(tunnel.lastSequence, sequence) != sequence)
    {
        const auto payload = CTunnelExchange(state, *client).Run(verb, request);
        // Ending does not remove the client at once, so its tunnel state can still take the answer
        // below.
        if (!payload)
            client->End();
        tunnel.lastAnswer = payload ? FormatAnswer(TunnelCode::Done, *payload) : FormatAnswer(TunnelCode::Dropped);
    }
    return tunnel.lastAnswer;
}

} // namespace CorvaneServer
