#include "controllers/application/ExternalCommandController.h"

#include "foundation/StatCollector.h"

namespace CorvaneClient
{

void CExternalCommandController::EmailInvite(const std::wstring& address, const std::wstring& subject,
                                             const std::wstring& body)
{
    SendEmail(address, subject, body);
    GetStatCollector()->Record(StatCategory::Participants, "s", "EmailInvite");
}

void CExternalCommandController::Help(const std::wstring& url)
{
    OpenUrl(url);
    GetStatCollector()->Record(StatCategory::Application, "s", "Help");
}

} // namespace CorvaneClient
