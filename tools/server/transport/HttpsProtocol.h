// HTTP inside TLS, as WinInet speaks it to a web service: the same pages as CHttpProtocol, behind the server's own
// certificate.
#pragma once

#include "server/transport/HttpProtocol.h"
#include "server/transport/ServerSSL.h"

namespace CorvaneServer
{

class CHttpsProtocol final : public ILinkProtocol
{
public:
    CHttpsProtocol(CLink& link, ServerState& state);

    // A TLS record of the handshake begins so; no frame does.
    static bool OpensTls(ByteView opening);

    bool OnBytes(ByteView bytes) override;

private:
    // Whole records only: a record that a read cut in two decrypts once the rest is there.
    std::size_t CompleteRecordsSize() const;

    CLink& m_link;
    CServerSSL m_ssl;
    CHttpProtocol m_http;
    Bytes m_records;
};

} // namespace CorvaneServer
