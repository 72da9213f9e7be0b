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

// Subject and body arrive percent-encoded, except for the three characters that would end a field of the link.
std::wstring BuildMailtoLink(const std::wstring& address, const std::wstring& subject, const std::wstring& body);

} // namespace CorvaneClient
