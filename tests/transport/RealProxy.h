// Runs tinyproxy, a program of the host, on a free loopback port. Winsock has to be started.
#pragma once

#include "support/ScratchFolder.h"

class CRealProxy
{
public:
    // Where its connections come from, by which a server can tell them from direct ones.
    static constexpr wchar_t kOutgoingAddress[] = L"127.0.0.2";

    // Throws when the proxy does not come up. It ends when the object's folder is gone.
    explicit CRealProxy(const std::string& moreSettings = {});

    int GetPort() const { return m_port; }

private:
    const CScratchFolder m_folder;
    const int m_port;
};
