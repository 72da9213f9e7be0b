// The meeting that a downloaded copy of the client is to join, and the text in which the copy carries it (see
// SignedExecutableHelper.h).
#pragma once

#include <string>
#include <utility>

struct MeetingConnectionInfo
{
    MeetingConnectionInfo() = default;
    MeetingConnectionInfo(std::wstring server, int serverPort, std::wstring meeting = {})
        : meetingId(std::move(meeting)), serverAddress(std::move(server)), port(serverPort)
    {
    }

    bool operator==(const MeetingConnectionInfo&) const = default;
    void Clear() { *this = {}; }

    std::wstring meetingId;
    std::wstring serverAddress;
    int port = 0;
};

// The text looks like XML, but values are not escaped and the line breaks after closing tags are required.
std::wstring MakeMeetingInfoXml(const MeetingConnectionInfo& info);
// True when the text names a server. Any port stays part of serverAddress, and port is 0.
bool ParseMeetingInfoXml(const std::wstring& text, MeetingConnectionInfo& info);
