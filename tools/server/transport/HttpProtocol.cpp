#include "server/transport/HttpProtocol.h"

#include "foundation/StringUtils.h"
#include "framework/Format.h"
#include "libSecureSockets/TunnelText.h"
#include "server/transport/ServerState.h"
#include "server/transport/Tunnel.h"

#include <shlwapi.h>

namespace CorvaneServer
{
namespace
{

constexpr std::string_view kEndOfHead = "\r\n\r\n";
constexpr std::size_t kMaxHeadSize = 64 * 1024;
constexpr std::size_t kMaxBodySize = 64 * 1024 * 1024;
constexpr std::string_view kOk = "200 OK";
constexpr std::string_view kHtml = "text/html";

std::string Unescape(std::string path)
{
    ::UrlUnescapeA(path.data(), nullptr, nullptr, URL_UNESCAPE_INPLACE);
    return path.c_str();
}

} // namespace

bool CHttpProtocol::OnBytes(ByteView bytes)
{
    m_input += AsText(bytes);
    while (!m_link.IsCut())
    {
        if (!m_request)
        {
            const std::size_t end = m_input.find(kEndOfHead);
            if (end == m_input.npos)
                return m_input.size() <= kMaxHeadSize;
            m_request = ParseHead(std::string_view(m_input).substr(0, end));
            m_input.erase(0, end + kEndOfHead.size());
        }
        if (m_input.size() < m_request->contentLength)
            return m_request->contentLength <= kMaxBodySize;

        Handle(*m_request, std::string_view(m_input).substr(0, m_request->contentLength));
        m_input.erase(0, m_request->contentLength);
        m_request.reset();
    }
    return false;
}

CHttpProtocol::Request CHttpProtocol::ParseHead(std::string_view head)
{
    Request request;
    std::string_view firstLine = TakeField(head);
    request.method = TakeField(firstLine, ' ');
    TakeField(firstLine, '/');
    request.path = Unescape(std::string(TakeField(firstLine, ' ')));
    request.lastOnLink = firstLine.starts_with("HTTP/1.0");

    while (!head.empty())
    {
        std::string_view line = TakeField(head);
        const std::string_view name = TakeField(line, ':');
        if (EqualsNoCase(name, "Content-Length"))
            request.contentLength = ReadNumber(Trim(line));
        else if (EqualsNoCase(name, "Connection"))
            request.lastOnLink = EqualsNoCase(Trim(line), "close");
    }
    return request;
}

void CHttpProtocol::Handle(const Request& request, std::string_view body)
{
    // Wine would reuse a refused link that stays open, even for requests that it should send to a proxy.
    const bool refused = !m_state.faults.Admits(m_link.GetPeerAddress());
    m_lastOnLink = request.lastOnLink || refused;
    if (refused)
        Respond("403 Forbidden", kHtml, "<html>Forbidden</html>");
    else if (request.method == "GET")
        ServeFile(request.path);
    else if (request.method != "POST" || request.path != "put.htm")
        Respond("400 Bad Request", kHtml, "<html>Bad request</html>");
    else if (!m_state.faults.tunnelErrorPage.empty())
        Respond(kOk, kHtml, m_state.faults.tunnelErrorPage);
    else
        Respond(kOk, "text/plain", AnswerTunnelRequest(m_state, m_link.GetPeerAddress(), body));
}

void CHttpProtocol::ServeFile(const std::string& path)
{
    if (const auto file = m_state.files.find(path); file != m_state.files.end())
        Respond(kOk, file->second.mediaType, AsText(file->second.content), m_state.faults.truncateDownloads);
    else if (path.empty())
        Respond(kOk, kHtml, "<html>Corvane development server</html>");
    else
        Respond("404 Not Found", kHtml, "<html>Not found</html>");
}

void CHttpProtocol::Respond(std::string_view status, std::string_view mediaType, std::string_view body, bool truncate)
{
    std::string response =
        FormatNarrow("HTTP/1.1 %s\r\nContent-Type: %s\r\nContent-Length: %u\r\n%s\r\n", std::string(status),
                     std::string(mediaType), body.size(), m_lastOnLink ? "Connection: close\r\n" : "");
    response += truncate ? body.substr(0, body.size() / 2) : body;
    m_link.Send(AsBytes(response));
    if (truncate || m_lastOnLink)
        m_link.CloseWhenSent();
}

} // namespace CorvaneServer
