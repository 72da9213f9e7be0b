// The pages of the online help, which open in the user's browser. User-interface thread only.
#pragma once

#include "foundation/ProductHelp.h"

namespace CorvaneClient
{

// Describes this client, as it is now, to the help server.
class CProductHelpCorvaneApplication : public CProductHelpCorvane
{
public:
    std::wstring GetLanguage() const override;
    std::wstring GetProject() const override;
    std::wstring GetSystem() const override;
};

// While no help host is configured, these say so in a message box.
void OpenHelp();
void OpenWhatsNew();

} // namespace CorvaneClient
