// One running meeting, as servers list it. An entry with an empty conferenceId stands for no meeting.
#pragma once

#include "framework/OleDateTime.h"

#include <string>
#include <vector>

namespace CorvaneClient
{

class CConferenceListEntry
{
public:
    std::wstring conferenceName;
    std::vector<std::wstring> extraFields;
    std::wstring ownerName;
    std::vector<std::wstring> ownerExtraFields;
    COleDateTime startTime;
    int participantCount = 0;
    std::wstring conferenceId;
    std::wstring serverName;    // the server that runs the meeting
    std::wstring serverAddress; // its IP address
    bool hasPassword = false;
    std::wstring accountName;
    bool isZorbel = false;      // run by the meeting-room product
    int zbParticipantCount = 0; // participants who use the meeting-room product
    int sorvekParticipantCount = 0;
    bool demoConference = false;
    bool scheduled = false;
    bool knockEnabled = false; // only the XML lists carry it

    bool operator==(const CConferenceListEntry&) const = default;
};

} // namespace CorvaneClient
