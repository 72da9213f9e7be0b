#include "client/shell/ExternalCommandView.h"

#include "client/shell/ShellExecute.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/ExternalCommandController.h"
#include "controls/CorvaneAutoHatchedAlert.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "localisation/LocalizedString.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{
namespace
{
// What a value of a mailto link may hold as it stands, besides letters and digits.
constexpr std::string_view kPlainCharacters = "-._~!$'()*+,;:@";

bool IsAsciiAlphanumeric(char character)
{
    return (character >= '0' && character <= '9') || (character >= 'A' && character <= 'Z') ||
           (character >= 'a' && character <= 'z');
}

bool IsHexDigit(char character)
{
    return (character >= '0' && character <= '9') || (character >= 'A' && character <= 'F') ||
           (character >= 'a' && character <= 'f');
}

std::wstring EscapeField(const std::wstring& text)
{
    const std::string bytes = WideToUtf8(text);
    std::wstring escaped;
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        const char byte = bytes[i];
        const bool startsEscape =
            byte == '%' && i + 2 < bytes.size() && IsHexDigit(bytes[i + 1]) && IsHexDigit(bytes[i + 2]);
        if (IsAsciiAlphanumeric(byte) || kPlainCharacters.find(byte) != std::string_view::npos || startsEscape)
            escaped += static_cast<wchar_t>(byte);
        else
            escaped += Format(L"%%%02X", static_cast<unsigned char>(byte));
    }
    return escaped;
}
} // namespace

std::wstring BuildMailtoLink(const std::wstring& address, const std::wstring& subject, const std::wstring& body)
{
    if (subject.empty() || body.empty())
        return Format(L"mailto:%s", address);
    return Format(L"mailto:%s?subject=%s&body=%s", address, EscapeField(subject), EscapeField(body));
}

CExternalCommandView::CExternalCommandView()
{
    m_command.Subscribe(g_pControllerManager->GetExternalCommandController());
}

void CExternalCommandView::Update(ExternalCommandHint hint)
{
    if (hint == ExternalCommandHint::SendEmail)
        LaunchEmail();
    else if (hint == ExternalCommandHint::OpenUrl)
        LaunchWebBrowserWithURL();
}

void CExternalCommandView::LaunchEmail()
{
    LogTrace(L"LaunchEmail");
    const std::wstring link =
        BuildMailtoLink(m_command->GetEmailAddress(), m_command->GetEmailSubject(), m_command->GetEmailBody());
    // The body holds the meeting's password.
    LogTrace(L"csmailto: %d long `%s'", static_cast<int>(link.size()), link.substr(0, link.find(L'?')));
    if (!ShellExecuteOnThread(nullptr, L"open", link))
    {
        DoErrorAlertWithErrorCode(g_pControllerManager->GetMainWindowHandle(), kProductSoftwareName,
                                  LoadLocalizedString(L"Could not open the e-mail client."),
                                  LoadLocalizedString(L"OK"));
    }
}

void CExternalCommandView::LaunchWebBrowserWithURL()
{
    LogTrace(L"LaunchWebBrowserWithURL");
    // The shell would take an empty address for the current folder.
    if (!m_command->GetUrl().empty())
        ShellExecuteOnThread(nullptr, L"open", m_command->GetUrl());
}

} // namespace CorvaneClient
