// As much of HTTP as clients and proxies need: the probe of the root, files, and the tunnel's POST requests.
#pragma once

#include "server/transport/Link.h"

namespace CorvaneServer
{

class CHttpProtocol final : public ILinkProtocol
{
public:
    CHttpProtocol(CLink& link, ServerState& state) : m_link(link), m_state(state) {}

    bool OnBytes(ByteView bytes) override;

private:
    struct Request
    {
        std::string method;
        std::string path; // Unescaped, without the leading slash.
        std::size_t contentLength = 0;
        bool lastOnLink = false;
    };

    static Request ParseHead(std::string_view head);
    void Handle(const Request& request, std::string_view body);
    void ServeFile(const std::string& path);
    void Respond(std::string_view status, std::string_view mediaType, std::string_view body, bool truncate = false);

    CLink& m_link;
    ServerState& m_state;
    std::string m_input;
    std::optional<Request> m_request; // Set while its body is being collected.
    bool m_lastOnLink = false;
};

} // namespace CorvaneServer
