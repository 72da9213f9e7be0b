/*
 * Writes the subject and body of the invitation to a meeting, ready to be put into a mailto link.
 * BuildInvitationEmail collects the details from the controllers' models and passes them to
 * ComposeInvitationEmail, which works from those details and the localised texts. The body grows
 * line by line in one CInvitationWriter, which the helpers for the telephone, download and manual
 * sections append to in turn. Escaping happens as a line is added, so the texts handed over must
 * still be plain.
 */
#include "client/join/InvitationEmail.h"

#include "controllers/ControllerManager.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/UserInfoController.h"
#include "foundation/ServerAddress.h"
#include "foundation/StringUtils.h"
#include "foundation/Url.h"
#include "localisation/LocalizedString.h"
#include "registrations/ProductConstants.h"

#include <array>
#include <vector>

namespace CorvaneClient
{
namespace
{
// Already in escaped form, so it is appended after EscapePercent and must not pass through it,
// which would turn "%0d" into "%250d" and show it as text in the mail.
constexpr wchar_t kLineBreak[] = L"%0d%0a";
constexpr wchar_t kTab[] = L"%09";
constexpr std::size_t kLegacyNameLength = 32;

constexpr std::array kEnglishOnlyLanguages = {L"Chinese", L"Chinese (Traditional)", L"Japanese", L"Korean", L"Russian"};

// Every text of the mail, translated or not, is written so that a "%" in it is not taken for an escape.
std::wstring EscapePercent(const std::wstring& text)
{
    // Turns "100%" into "100%25". A text may go through here once; a second time would make it
    // "100%2525".
    return ReplaceAll(text, L"%", L"%25");
}

// Picks the language of the texts and collects the escaped body. It keeps a reference to the
// details, which must outlive it.
class CInvitationWriter
{
public:
    explicit CInvitationWriter(const InvitationDetails& details) : m_details(details) {}

    // The English text is also the key for the translation, so changing its wording means changing
    // the entry it is looked up by. The result is not escaped yet.
    std::wstring Text(const wchar_t* english, const wchar_t* context = L"") const
    {
        return m_details.useEnglish ? std::wstring(english) : LoadLocalizedString(english, context);
    }

    // The placeholders are filled in before Line or TabbedLine escapes the result. The "%s" of the
    // format is therefore used up by then, while a "%" in a meeting's name is still caught.
    template <class... Arguments>
    std::wstring Formatted(EnglishFormat english, const Arguments&... arguments) const
    {
        return m_details.useEnglish ? Format(english.text, arguments...) : FormatLocalized(english, arguments...);
    }

    // The break is added outside the escaping. Without an argument this gives a blank line.
    void Line(const std::wstring& text = {}) { m_body += EscapePercent(text) + kLineBreak; }
    void TabbedLine(const std::wstring& text) { m_body += kTab + EscapePercent(text) + kLineBreak; }
    const std::wstring& GetBody() const { return m_body; }

private:
    const InvitationDetails& m_details;
    std::wstring m_body;
};

// On Windows before NT 4 a name of 40 characters is cut to its first 32 plus "...", 35 in all; one
// of exactly 32 stays whole. Later systems get the full name.
std::wstring ShortenForLegacyWindows(const std::wstring& text, const WindowsVersion& windows)
{
    if (IsWindowsNT4OrLater(windows) || text.size() <= kLegacyNameLength)
        return text;
    return text.substr(0, kLegacyNameLength) + L"...";
}

std::wstring GetServerOfUrl(const std::wstring& url)
{
    std::wstring host, meetingId, page;
    int port = 0;
    ParseHttpUrl(url, host, port, meetingId, page);
    return FormatServerAddress(host, port);
}

void AppendVoiceBridgeLines(CInvitationWriter& mail, const InvitationDetails::VoiceBridge& bridge)
{
    const std::wstring number = Trim(bridge.number);
    const std::wstring code = Trim(bridge.code);
    // A code is of no use without a number, so a blank number leaves out the whole section with
    // its closing blank line. The code alone may be missing.
    if (number.empty())
        return;
    mail.TabbedLine(mail.Text(L"Voice Bridge:  ", L"context: space at end is deliberate in English to separate these "
                                                  L"words from the voice bridge details that come after this string") +
                    number);
    if (!code.empty())
        mail.TabbedLine(mail.Text(L"Voice Bridge Code:  ", L"context: space at end is deliberate for spacing between "
                                                           L"this word, and the conference code that follows it") +
                        code);
    mail.Line();
}

void AppendDownloadLines(CInvitationWriter& mail, const InvitationDetails& details)
{
    // Without a link there is nothing to download from; the steps for joining manually still
    // follow.
    if (details.meetingUrl.empty())
        return;
    const std::wstring sentence =
        details.meetingRoomClient
            ? mail.Formatted({L"Join the meeting through Quelm Zorbel software, or click this link to download %s "
                              L"software: ",
                              L"context: space at end is deliberate to separate the instructions from the URL that "
                              L"follows this string"},
                             kProductName)
            : mail.Formatted({L"Click this link to download %s software and join the meeting:",
                              L"context: This is part of an email invitation, where %s is the name of the product "
                              L"(Quelm Corvane). This string will be followed by a download link."},
                             kProductName);
    mail.Line(sentence);
    mail.TabbedLine(details.meetingUrl);
}

void AppendManualSteps(CInvitationWriter& mail, const std::wstring& server, const std::wstring& meetingName)
{
    mail.Line(mail.Text(L"To join the meeting manually:",
                        L"context: This is the first line of a list of instructions to help the user join a Corvane "
                        L"meeting manually, if the Autojoin procedure fails."));
    mail.TabbedLine(mail.Formatted({L"1. Download and run %s from: http://%s",
                                    L"context: This string is used  in the email invite to describe how to download "
                                    L"and run Corvane. The first '%s' is for 'Quelm Corvane' and the second is for "
                                    L"the Corvane server URL."},
                                   kProductName, server));
    mail.TabbedLine(mail.Formatted({L"2. Select \"%s\" from the list of meetings.",
                                    L"context: This appears in the email invite to instruct the user how to find "
                                    L"their Corvane meeting by name ('%s') once connected to the server."},
                                   meetingName));
    mail.TabbedLine(mail.Text(L"3. Enter the password if needed, and click \"Join Meeting\".",
                              L"context: This appears in the email invite to instruct the user how to join their "
                              L"Corvane meeting."));
}
} // namespace

InvitationEmail ComposeInvitationEmail(const InvitationDetails& details)
{
    CInvitationWriter mail(details);
    const std::wstring meetingName = ShortenForLegacyWindows(details.meetingName, details.windows);
    const std::wstring userName = ShortenForLegacyWindows(details.userName, details.windows);
    // Trimmed before the test below, so that a password of nothing but blanks adds no line.
    const std::wstring password = Trim(details.password);
    const std::wstring server = GetServerOfUrl(details.meetingUrl);

    InvitationEmail email;
    // The subject does not go through the writer's lines, so it is escaped here, once and as a
    // whole, with the names already in it.
    email.subject = EscapePercent(userName + L" " + mail.Text(L"has invited you to join the meeting") + L" \"" +
                                  meetingName + L"\"");

    if (IsWindowsNT4OrLater(details.windows))
    {
        mail.Line(mail.Formatted(L"You've been invited to join a meeting using %s.", kProductName));
        mail.Line();
    }
    mail.TabbedLine(mail.Text(L"Server:  ", L"context: space at end is deliberate") + server);
    mail.TabbedLine(mail.Text(L"Meeting name:  ", L"context: space at end is deliberate in English to separate these "
                                                  L"words from the meeting name that comes after this string") +
                    meetingName);
    if (!password.empty())
    {
        mail.TabbedLine(mail.Text(L"Password:  ", L"context: space at end is deliberate in English to separate these "
                                                  L"words from the password that comes after this string") +
                        password);
    }
    mail.Line();
    if (details.bridge)
        AppendVoiceBridgeLines(mail, *details.bridge);
    AppendDownloadLines(mail, details);
    mail.Line();
    mail.Line();
    AppendManualSteps(mail, server, meetingName);
    email.body = mail.GetBody();
    return email;
}

// Takes includePassword at its word and does not check whether the user may pass the password on;
// CInviteDlg::OnEmail settles that before the call.
InvitationEmail BuildInvitationEmail(bool includePassword, bool useEnglish)
{
    const CControllerManager& manager = *g_pControllerManager;
    IConferenceInfoModel& meeting = manager.GetConferenceInfoController()->GetModel();
    IAudioInfoModel& audio = manager.GetAudioInfoController()->GetModel();

    InvitationDetails details;
    details.meetingUrl = meeting.GetJoinLink();
    details.meetingName = meeting.GetConferenceName();
    if (includePassword)
        details.password = meeting.GetPassword();
    details.userName = manager.GetUserInfoController()->GetModel().GetUserName();
    if (manager.IsAudioAvailable())
    {
        // Any mode other than GenericPhone takes the voice bridge's fields, computer audio
        // included. If the number there is blank, AppendVoiceBridgeLines writes nothing.
        details.bridge = audio.GetAudioMode() == AudioMode::GenericPhone
                             ? InvitationDetails::VoiceBridge{audio.GetConferenceGenericPhoneNumber(),
                                                              audio.GetConferenceGenericPasscode()}
                             : InvitationDetails::VoiceBridge{audio.GetVoiceBridgeNumber(), audio.GetVoiceBridgeCode()};
    }
    details.meetingRoomClient = manager.GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom;
    details.useEnglish = useEnglish;
    return ComposeInvitationEmail(details);
}

bool IsInvitationInEnglish(const std::wstring& languageName, const WindowsVersion& windows)
{
    // Both conditions must hold: Korean before Windows XP SP2 gives an English mail, Korean from
    // SP2 on does not, and a language that is not in the list keeps its own texts on every system.
    // The name has to match an entry exactly.
    return !IsWindowsXPSP2OrLater(windows) &&
           std::ranges::find(kEnglishOnlyLanguages, languageName) != kEnglishOnlyLanguages.end();
}

} // namespace CorvaneClient
