// The invitation e-mail of a running meeting. Its subject and body are written for a mailto link: every "%" of the
// text is "%25", a line break is "%0d%0a" and a tab "%09". The link builder escapes the rest.
#pragma once

#include "foundation/WindowsVersion.h"

#include <optional>
#include <string>

namespace CorvaneClient
{

struct InvitationEmail
{
    std::wstring address; // always empty: the user chooses the invitees in the e-mail program
    std::wstring subject;
    std::wstring body;
};

// What the invitation tells, taken from the models by BuildInvitationEmail.
struct InvitationDetails
{
    struct VoiceBridge
    {
        std::wstring number;
        std::wstring code;
    };

    std::wstring meetingUrl;
    std::wstring meetingName;
    std::wstring password; // left out when empty or blank
    std::wstring userName;
    std::optional<VoiceBridge> bridge; // when the meeting has telephone audio
    bool meetingRoomClient = false;
    bool useEnglish = false; // the English texts instead of the user interface's language
    WindowsVersion windows = WindowsVersion::Current();
};

InvitationEmail ComposeInvitationEmail(const InvitationDetails& details);

// For the current meeting. The password is included only when asked for and the user may give it away.
InvitationEmail BuildInvitationEmail(bool includePassword, bool useEnglish);

// Whether the mail goes out in English although the user interface is not: older systems, whose mail programs
// garble the characters of these languages in a link.
bool IsInvitationInEnglish(const std::wstring& languageName, const WindowsVersion& windows = WindowsVersion::Current());

} // namespace CorvaneClient
