// What the development server offers its clients.
#pragma once

#include "protocol/ProtocolCodes.h"
#include "server/transport/TransportOptions.h"

namespace CorvaneServer
{

// The server speaks the client's own message classes.
using namespace CorvaneClient;

struct ServerOptions
{
    TransportOptions transport{}; // Its clock also times the meetings.
    std::wstring name =
        L"localhost"; // What it calls itself. Clients connect to this, so the certificate has to bear it.

    // Each is asked for unless it is empty. With an account, clients name that instead of giving passwords.
    std::wstring accessPassword{};
    std::wstring creationPassword{};
    std::wstring account{};
    std::optional<std::uint32_t> rights{}; // Portal mode, with these permission bits for everybody.

    std::wstring messageOfTheDay{};
    std::wstring scheduledMeetingId{}; // A meeting that is scheduled, but does not run.

    bool audio = true;
    AudioMode audioMode = AudioMode::Computer;
    bool audioKeys = true;        // Otherwise a meeting's audio text is empty.
    bool nameVoiceSenders = true; // Otherwise voice packets are relayed as they came, with the sender that they name.
    bool chat = true;
    bool hands = true;
    bool knocks = true;
    bool remoteControl = true;
    bool video = true;
    std::uint32_t maxWebcams = 9; // In each meeting.
};

} // namespace CorvaneServer
