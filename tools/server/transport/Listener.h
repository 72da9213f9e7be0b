// The server's TCP port and the links that it has accepted.
#pragma once

#include "server/transport/Link.h"

namespace CorvaneServer
{

class CListener
{
public:
    explicit CListener(ServerState& state) : m_state(state) {}

    bool Open(std::wstring& error);
    void Close();
    int GetPort() const { return m_port; }

    void Watch(CSocketWait& wait) const;
    void Serve(const CSocketWait& wait);

    void CutLinks();
    std::size_t GetLinkCount() const { return m_links.size(); }

private:
    void Accept();

    ServerState& m_state;
    CSocketHandle m_socket;
    int m_port = 0;
    std::vector<std::unique_ptr<CLink>> m_links;
};

} // namespace CorvaneServer
