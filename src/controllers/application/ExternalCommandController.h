// Asks for a web page to be opened or an e-mail to be composed.
#pragma once

#include "controllers/Controller.h"
#include "models/application/ExternalCommandData.h"

namespace CorvaneClient
{

class CExternalCommandController : public CController<CExternalCommandData>
{
public:
    void EmailInvite(const std::wstring& address, const std::wstring& subject, const std::wstring& body);
    void Help(const std::wstring& url);
};

} // namespace CorvaneClient
