// What a client interface asks the server itself, as opposed to the server process.
#include "libSecureSockets/SocketClientInterface.h"

#include "foundation/StringUtils.h"
#include "framework/Format.h"
#include "libSecureSockets/TunnelText.h"

namespace libSecureSockets
{
namespace
{

constexpr wchar_t kOldServerText[] = L"The server is too old to answer this query.";

// What `read` makes of the answer, if there is one.
template <class Answer, class Reader>
auto ReadAnswer(const std::optional<Answer>& answer, Reader read)
{
    return answer ? std::optional(std::invoke(read, *answer)) : std::nullopt;
}

} // namespace

std::optional<std::uint32_t> CSocketClientInterface::GetServerVersion(std::wstring& error)
{
    const std::lock_guard lock(m_requestLock);
    if (m_route.useHTTPTunnel)
        return ReadAnswer(TunnelQuery("QCS_GETVERSION", {}, error), ReadNumber);
    return ReadAnswer(Request(CQCSGetVersionMessage{}, L"Failed to send QCS get version message.", error),
                      &CQCSGetVersionMessage::serverVersion);
}

std::optional<ServerVersion> CSocketClientInterface::GetServerVersion2(std::wstring& error)
{
    const std::lock_guard lock(m_requestLock);
    if (m_route.useHTTPTunnel)
        return ReadAnswer(TunnelQuery("QCS_GETVERSION2", {}, error), ParseVersionAnswer);
    if (IsOldDirectServer())
        return ReadAnswer(Request(CQCSGetVersion2Message{}, L"Failed to send QCS get version2 message.", error),
                          &CQCSGetVersion2Message::version);
    return ReadAnswer(
        Query(CCorvaneGetVersion2Message{m_clientId}, L"Failed to send Corvane get version2 message.", error),
        &CCorvaneGetVersion2Message::version);
}

std::optional<std::pair<std::wstring, std::wstring>> CSocketClientInterface::GetExternalIP(std::wstring& error)
{
    const std::lock_guard lock(m_requestLock);
    if (m_route.useHTTPTunnel)
    {
        return ReadAnswer(TunnelQuery("EXTERNALIP", "\n", error), [](std::string_view text) {
            const std::string_view address = TakeField(text);
            return std::pair(AnsiToWide(address), AnsiToWide(text));
        });
    }
    if (IsOldDirectServer())
    {
        error = kOldServerText;
        return std::nullopt;
    }
    return ReadAnswer(Query(CClientExternalIPMessage{m_clientId}, kNoResponseText, error), [](const auto& answer) {
        return std::pair(AnsiToWide(answer.externalText1), AnsiToWide(answer.externalText2));
    });
}

std::optional<int> CSocketClientInterface::GetServerUDPPort(int ipVersion, std::wstring& error)
{
    const CClientGetUDPPortMessage request{m_clientId, static_cast<std::uint32_t>(ipVersion)};
    const std::lock_guard lock(m_requestLock);
    if (m_route.useHTTPTunnel)
    {
        const std::string arguments = FormatNarrow("%d\n%d", request.ipVersion, request.udpPort);
        return ReadAnswer(TunnelQuery("UDPPORT", arguments, error), [](std::string_view text) {
            TakeField(text);
            return ReadNumber(text);
        });
    }
    if (IsOldDirectServer())
    {
        error = kOldServerText;
        return std::nullopt;
    }
    return ReadAnswer(Query(request, kNoResponseText, error), &CClientGetUDPPortMessage::udpPort);
}

} // namespace libSecureSockets
