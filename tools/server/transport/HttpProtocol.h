// As much of HTTP as clients and proxies need: the probe of the root, files, the tunnel's POST requests, and the
// usage-statistics upload.
#pragma once

#include "server/transport/Link.h"

namespace CorvaneServer
{

class CHttpProtocol final : public ILinkProtocol
{
public:
    // Answers go to `send`, which by default is the link's own.
    CHttpProtocol(CLink& link, ServerState& state, std::function<void(ByteView)> send = {})
        : m_link(link), m_state(state), m_send(std::move(send))
    {
    }

    bool OnBytes(ByteView bytes) override;

private:
    struct Request
    {
        std::string method;
        std::string path; // Unescaped, without the leading slash.
        std::size_t contentLength = 0;
        std::string contentType;
        bool lastOnLink = false;
    };

    static Request ParseHead(std::string_view head);
    void Handle(const Request& request, std::string_view body);
    void ServeFile(const std::string& path);
    void TakeUpload(const Request& request, std::string_view body);
    void Respond(std::string_view status, std::string_view mediaType, std::string_view body, bool truncate = false);

    CLink& m_link;
    ServerState& m_state;
    const std::function<void(ByteView)> m_send;
    std::string m_input;
    std::optional<Request> m_request; // Set while its body is being collected.
    bool m_lastOnLink = false;
};

} // namespace CorvaneServer
