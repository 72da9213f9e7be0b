// The texts of the HTTP tunnel. A request is the verb, the client id, the arguments and a sequence number; an answer is
// a result code and a payload. Lines are separated by one line feed. Nothing here does I/O or keeps shared state.
#pragma once

#include "libSecureSockets/PostQueue.h"
#include "libSecureSockets/SocketPayloads.h"

#include <string>

namespace libSecureSockets
{

class CSocketSSL;

// Bytes as the tunnel carries them: encrypted, unless `ssl` is null, and then in Base64.
std::optional<std::string> EncryptAndEncode(CSocketSSL* ssl, ByteView data);
std::optional<Bytes> DecodeAndDecrypt(CSocketSSL* ssl, std::string_view text);

// Requests, without the sequence number that AppendSequence adds. HELLO is the only one without a client id.
inline constexpr std::string_view kTunnelHelloRequest = "HELLO\n";
std::string FormatTunnelRequest(std::string_view verb, std::uint32_t clientId, std::string_view arguments = {});
std::string AppendSequence(std::string_view request, int sequence);
// As much of a request as may be logged.
std::string GetVerbForLog(std::string_view request);

// A number, a line feed and a text: a text with its length, a post with its priority, or items with their count.
std::string FormatCounted(std::size_t count, std::string_view text);

enum class TunnelCode : std::uint32_t
{
    Done = 0,
    UnknownClient = 1,
    Failed = 2,
    Dropped = 3,
};

struct TunnelAnswer
{
    TunnelCode code{}; // May be none of the named values.
    std::string payload;
};

// Nothing when the first line is missing or does not begin with a number, as in a proxy's error page.
std::optional<TunnelAnswer> ParseTunnelAnswer(std::string_view body);

// Removes the first field and its separator from `text`; without a separator that is all of it.
std::string_view TakeField(std::string_view& text, char separator = '\n');
// The value of a field's leading decimal digits; 0 when there are none.
std::uint32_t ReadNumber(std::string_view field);

// The status in the decrypted answer to CONNECT; Failure when it is missing.
ServerStatus ParseConnectAnswer(std::string_view text);
ServerVersion ParseVersionAnswer(std::string_view text);

// The application message in server data that came with SEND, POST or POLL.
std::optional<Bytes> DecodeServerData(CSocketSSL* ssl, std::string_view text);

// Takes as many posts from the queue as one POST may carry and returns its argument, which is empty when the queue is.
// Nothing when a post cannot be encrypted.
std::optional<std::string> TakePostBatch(CPostQueue& queue, CSocketSSL* ssl);

// Hands over the messages in the answer to POST or POLL, in order. False at the first that is missing or corrupt.
bool ReadMessageItems(std::string_view payload, CSocketSSL* ssl,
                      const std::function<void(std::uint32_t priority, ByteView message)>& onMessage);

} // namespace libSecureSockets
