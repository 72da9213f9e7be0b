// How a server listens and presents itself, and the faults that tests can make it show.
#pragma once

#include "foundation/Clock.h"
#include "server/transport/ServerProcess.h"

#include <functional>
#include <map>
#include <string>

namespace CorvaneServer
{

enum class SSLVersion
{
    SSL3,
    TLS12,
};

// A file that a client posted as multipart form data to the usage-statistics page, with the form's other fields.
struct FormUpload
{
    std::map<std::string, std::string> fields;
    std::string fileName;
    std::string content;
};

struct TransportOptions
{
    std::wstring address = L"127.0.0.1"; // Numeric.
    int port = 0;                        // For frames and HTTP alike; 0 takes a free one.
    bool offerUDP = true;                // Otherwise clients are told the UDP port 0.

    SSLVersion sslVersion = SSLVersion::TLS12; // The only one that it speaks.
    std::string certificateNames = "DNS:localhost,IP:127.0.0.1,IP:::1";
    bool oldLibrary = false; // Refuses the hello, so that direct clients fall back to the older protocol.

    std::uint32_t versionCode = 99; // 99 tells a client to ask for the four-part version.
    libSecureSockets::ServerVersion version{4, 6, 0, 206};

    DWORD recoveryWindowMs = 190'000;               // How long a client without a link is waited for.
    const ISystemFunctions* clock = &SystemClock(); // Times that window. Has to outlive the server.
    std::function<void(ByteView)> wireTap{};        // Sees all TCP bytes, in both directions, under the lock.
    std::function<void(FormUpload)> uploadSink{};   // Takes usage records, under the lock. Unset: no such page.
};

struct Faults
{
    bool refuseLinks = false;       // New links are closed at once.
    bool refuseFrames = false;      // Only HTTP gets through.
    std::wstring onlyPeer{};        // Any other numeric address gets no frames, and status 403 over HTTP.
    bool silentUDP = false;         // Datagrams are neither read nor sent.
    DWORD delayMs = 0;              // TCP output is held back for this long.
    std::string tunnelErrorPage{};  // Answers every tunnel request, as a proxy's own page would.
    bool truncateDownloads = false; // A file ends halfway.
    int cutHellos = 0;              // The next this many hellos of a coming-back client break their link,
    bool actOnCutHellos = false;    // unread, or acted on with only the answer lost.

    bool Admits(const std::wstring& peer) const { return onlyPeer.empty() || onlyPeer == peer; }
};

} // namespace CorvaneServer
