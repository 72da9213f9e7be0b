/*
 * Serves HTTP on one link: stored files, form uploads and the requests of the tunnel. OnBytes
 * collects input in m_input until a head and its body are complete, and Handle then picks the
 * answer. m_request holds a parsed head while its body is still arriving, so the head is parsed
 * once. Every answer leaves through Respond, which relies on Handle having set m_lastOnLink to
 * decide whether the link closes.
 */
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
constexpr std::string_view kUploadPage = "products/submitfile.aspx";
constexpr std::string_view kUploadFileField = "oFile1";

// The value of `name="..."` in a header line, or nothing.
std::optional<std::string> QuotedParameter(std::string_view line, std::string_view name)
{
    const std::string key = std::string(name) + "=\"";
    size_t start = line.find(key);
    // "name=" must not be found inside "filename=".
    while (start != line.npos && start > 0 && line[start - 1] != ' ' && line[start - 1] != ';')
        start = line.find(key, start + 1);
    if (start == line.npos)
        return std::nullopt;
    start += key.size();
    // A value without its closing quote counts as missing.
    const size_t end = line.find('"', start);
    return end == line.npos ? std::nullopt : std::optional(std::string(line.substr(start, end - start)));
}

// Each part of a multipart body: a head, an empty line, the content and CR LF before the next boundary.
std::optional<FormUpload> ParseForm(std::string_view contentType, std::string_view body)
{
    constexpr std::string_view kBoundaryKey = "boundary=";
    const size_t key = contentType.find(kBoundaryKey);
    if (key == contentType.npos)
        return std::nullopt;
    const std::string delimiter = "--" + std::string(Trim(contentType.substr(key + kBoundaryKey.size())));

    FormUpload upload;
    size_t position = body.find(delimiter);
    while (position != body.npos)
    {
        position += delimiter.size();
        // Two more hyphens mark the closing delimiter. This is the one successful way out, so a
        // body cut short yields nothing.
        if (body.substr(position).starts_with("--"))
            return upload;
        const size_t headStart = position + 2; // the CR LF after the delimiter
        const size_t headEnd = body.find(kEndOfHead, headStart);
        const size_t next = body.find(delimiter, headEnd);
        // The next delimiter must leave room for the empty line and the CR LF before it; otherwise
        // the length computed below would wrap around.
        if (headEnd == body.npos || next == body.npos || next < headEnd + kEndOfHead.size() + 2)
            return std::nullopt;
        const std::string_view head = body.substr(headStart, headEnd - headStart);
        // With the head ending at 40 and the next delimiter at 51, the content starts at 44 and is
        // 51 - 2 - 40 - 4 = 5 bytes long.
        const std::string_view content =
            body.substr(headEnd + kEndOfHead.size(), next - 2 - headEnd - kEndOfHead.size());
        const std::string name = QuotedParameter(head, "name").value_or("");
        if (name == kUploadFileField)
        {
            upload.fileName = QuotedParameter(head, "filename").value_or("");
            upload.content = content;
        }
        else
        {
            // A field name that occurs twice keeps its last value.
            upload.fields[name] = content;
        }
        position = next;
    }
    return std::nullopt;
}

std::string Unescape(std::string path)
{
    ::UrlUnescapeA(path.data(), nullptr, nullptr, URL_UNESCAPE_INPLACE);
    // Unescaping in place shortens the text but not the string: "a%20b" becomes "a b" while the
    // size is still 5. Copying up to the terminator drops the rest.
    return path.c_str();
}

} // namespace

bool CHttpProtocol::OnBytes(ByteView bytes)
{
    m_input += AsText(bytes);
    // One call may bring several requests or a fraction of one, so complete requests are answered
    // in turn and the remainder is kept.
    while (!m_link.IsCut())
    {
        if (!m_request)
        {
            const std::size_t end = m_input.find(kEndOfHead);
            // An unfinished head may wait for more input up to 64 KiB; beyond that the link is
            // given up.
            if (end == m_input.npos)
                return m_input.size() <= kMaxHeadSize;
            m_request = ParseHead(std::string_view(m_input).substr(0, end));
            m_input.erase(0, end + kEndOfHead.size());
        }
        // A body that is announced as too large is refused while it is still incomplete, without
        // waiting for it to arrive.
        if (m_input.size() < m_request->contentLength)
            return m_request->contentLength <= kMaxBodySize;

        // The body is a view into m_input, so it can be erased only after Handle returns.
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
    // HTTP/1.0 closes the link by default, but a Connection header further down replaces this:
    // "close" ends the link and "keep-alive" leaves it open, in either version.
    request.lastOnLink = firstLine.starts_with("HTTP/1.0");

    while (!head.empty())
    {
        std::string_view line = TakeField(head);
        const std::string_view name = TakeField(line, ':');
        if (EqualsNoCase(name, "Content-Length"))
            request.contentLength = ReadNumber(Trim(line));
        else if (EqualsNoCase(name, "Content-Type"))
            request.contentType = Trim(line);
        else if (EqualsNoCase(name, "Connection"))
            request.lastOnLink = EqualsNoCase(Trim(line), "close");
    }
    return request;
}

void CHttpProtocol::Handle(const Request& request, std::string_view body)
{
    // Wine would reuse a refused link that stays open, even for requests that it should send to a proxy.
    const bool refused = !m_state.faults.Admits(m_link.GetPeerAddress());
    // Set before any answer is made, because Respond reads it for the Connection header and for
    // closing.
    m_lastOnLink = request.lastOnLink || refused;
    if (refused)
        Respond("403 Forbidden", kHtml, "<html>Forbidden</html>");
    else if (request.method == "GET")
        ServeFile(request.path);
    else if (request.method == "POST" && request.path == kUploadPage && m_state.options.uploadSink)
        TakeUpload(request, body);
    else if (request.method != "POST" || request.path != "put.htm")
        Respond("400 Bad Request", kHtml, "<html>Bad request</html>");
    else if (!m_state.faults.tunnelErrorPage.empty())
        Respond(kOk, kHtml, m_state.faults.tunnelErrorPage);
    else
        Respond(kOk, "text/plain", AnswerTunnelRequest(m_state, m_link.GetPeerAddress(), body));
}

void CHttpProtocol::ServeFile(const std::string& path)
{
    // Files are looked up first, so one stored under the empty path replaces the default page.
    if (const auto file = m_state.files.find(path); file != m_state.files.end())
        Respond(kOk, file->second.mediaType, AsText(file->second.content), m_state.faults.truncateDownloads);
    else if (path.empty())
        Respond(kOk, kHtml, "<html>Corvane development server</html>");
    else
        Respond("404 Not Found", kHtml, "<html>Not found</html>");
}

void CHttpProtocol::TakeUpload(const Request& request, std::string_view body)
{
    std::optional<FormUpload> upload = ParseForm(request.contentType, body);
    // A form without a file name is refused even when it parsed well, and the sink is not called.
    if (!upload || upload->fileName.empty())
        return Respond("400 Bad Request", kHtml, "<html>No file</html>");
    m_state.options.uploadSink(std::move(*upload));
    Respond(kOk, kHtml, "<html>Received</html>");
}

void CHttpProtocol::Respond(std::string_view status, std::string_view mediaType, std::string_view body, bool truncate)
{
    // Content-Length gives the full size even when the body is truncated: for 1000 bytes it says
    // 1000, 500 are sent and the link closes, which the client sees as a broken download.
    std::string response =
        FormatNarrow("HTTP/1.1 %s\r\nContent-Type: %s\r\nContent-Length: %u\r\n%s\r\n", std::string(status),
                     std::string(mediaType), body.size(), m_lastOnLink ? "Connection: close\r\n" : "");
    response += truncate ? body.substr(0, body.size() / 2) : body;
    // When m_send is set it takes the response in place of the link.
    if (m_send)
        m_send(AsBytes(response));
    else
        m_link.Send(AsBytes(response));
    if (truncate || m_lastOnLink)
        m_link.CloseWhenSent();
}

} // namespace CorvaneServer
