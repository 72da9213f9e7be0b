#include "libSecureSockets/TunnelText.h"

#include "foundation/Base64.h"
#include "libSecureSockets/SocketSSL.h"

#include <charconv>

namespace libSecureSockets
{
namespace
{

constexpr std::size_t kMaxBatchLength = 300'000;
constexpr std::size_t kServerDataPrefixSize = 4;
constexpr std::size_t kLoggedVerbLength = 4;

std::optional<std::uint32_t> TryReadNumber(std::string_view field)
{
    std::uint32_t number = 0;
    const auto result = std::from_chars(field.data(), field.data() + field.size(), number);
    return result.ec == std::errc() ? std::optional(number) : std::nullopt;
}

std::string JoinLines(std::string_view first, std::string_view second)
{
    return std::string(first).append(1, '\n').append(second);
}

} // namespace

std::optional<std::string> EncryptAndEncode(CSocketSSL* ssl, ByteView data)
{
    if (!ssl)
        return Base64Encode(data);
    const auto records = ssl->Encrypt(data);
    return records ? std::optional(Base64Encode(*records)) : std::nullopt;
}

std::optional<Bytes> DecodeAndDecrypt(CSocketSSL* ssl, std::string_view text)
{
    std::optional<Bytes> decoded = Base64Decode(text);
    return decoded && ssl ? ssl->Decrypt(*decoded) : std::move(decoded);
}

std::string FormatTunnelRequest(std::string_view verb, std::uint32_t clientId, std::string_view arguments)
{
    return JoinLines(JoinLines(verb, std::to_string(static_cast<std::int32_t>(clientId))), arguments);
}

std::string AppendSequence(std::string_view request, int sequence)
{
    return JoinLines(request, std::to_string(sequence));
}

std::string GetVerbForLog(std::string_view request)
{
    return std::string(request.substr(0, kLoggedVerbLength));
}

std::string FormatCounted(std::size_t count, std::string_view text)
{
    return JoinLines(std::to_string(count), text);
}

std::optional<TunnelAnswer> ParseTunnelAnswer(std::string_view body)
{
    if (body.find('\n') == std::string_view::npos)
        return std::nullopt;
    const auto code = TryReadNumber(TakeField(body));
    if (!code)
        return std::nullopt;
    return TunnelAnswer{static_cast<TunnelCode>(*code), std::string(body)};
}

std::string_view TakeField(std::string_view& text, char separator)
{
    const std::string_view field = text.substr(0, text.find(separator));
    text.remove_prefix(std::min(field.size() + 1, text.size()));
    return field;
}

std::uint32_t ReadNumber(std::string_view field)
{
    return TryReadNumber(field).value_or(0);
}

ServerStatus ParseConnectAnswer(std::string_view text)
{
    TakeField(text); // The place of the process name.
    TakeField(text); // The client id, which HELLO has already given.
    const auto status = TryReadNumber(text);
    return status && *status <= UINT16_MAX ? static_cast<ServerStatus>(*status) : ServerStatus::Failure;
}

ServerVersion ParseVersionAnswer(std::string_view text)
{
    ServerVersion version;
    for (std::uint32_t* part : {&version.major, &version.minor, &version.build, &version.revision})
        *part = ReadNumber(TakeField(text, '.'));
    return version;
}

std::optional<Bytes> DecodeServerData(CSocketSSL* ssl, std::string_view text)
{
    auto data = DecodeAndDecrypt(ssl, text);
    if (!data || data->size() < kServerDataPrefixSize)
        return std::nullopt;
    data->erase(data->begin(), data->begin() + kServerDataPrefixSize);
    return data;
}

std::optional<std::string> TakePostBatch(CPostQueue& queue, CSocketSSL* ssl)
{
    std::string batch;
    std::size_t count = 0;
    while (auto post = queue.Pop())
    {
        // Decided before encrypting: records that were made have to be sent.
        if (count > 0 && batch.size() + post->data.size() > kMaxBatchLength)
        {
            queue.PutBack(std::move(*post));
            break;
        }
        const auto encoded = EncryptAndEncode(ssl, post->data);
        if (!encoded)
            return std::nullopt;
        if (count++ > 0)
            batch += '\n';
        batch += FormatCounted(post->priority, *encoded);
    }
    return count > 0 ? FormatCounted(count, batch) : std::string();
}

bool ReadMessageItems(std::string_view payload, CSocketSSL* ssl,
                      const std::function<void(std::uint32_t priority, ByteView message)>& onMessage)
{
    for (std::uint32_t remaining = ReadNumber(TakeField(payload)); remaining > 0; --remaining)
    {
        const std::uint32_t priority = ReadNumber(TakeField(payload));
        const auto message = DecodeServerData(ssl, TakeField(payload));
        if (!message)
            return false;
        onMessage(priority, *message);
    }
    return true;
}

} // namespace libSecureSockets
