// Opens the web pages and e-mail invitations that the external-command controller is asked for.
#pragma once

#include "models/application/ExternalCommandData.h"

namespace CorvaneClient
{

class CExternalCommandView
{
public:
    CExternalCommandView();

private:
    void Update(ExternalCommandHint hint);
    void LaunchEmail();
    void LaunchWebBrowserWithURL();

    IExternalCommandDataObserver m_command{this, &CExternalCommandView::Update};
};

// Subject and body arrive with their percent signs escaped and their line breaks encoded. Everything else that a
// mailto link may not hold as it stands is escaped here, in UTF-8; a "%" that starts no escape is escaped too.
std::wstring BuildMailtoLink(const std::wstring& address, const std::wstring& subject, const std::wstring& body);

} // namespace CorvaneClient
