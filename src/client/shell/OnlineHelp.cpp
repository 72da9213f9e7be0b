#include "client/shell/OnlineHelp.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/ExternalCommandController.h"
#include "controllers/application/LanguageController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controls/ClientMessageBoxes.h"
#include "foundation/MessageBoxes.h"
#include "localisation/LocaleNames.h"
#include "localisation/LocalizedString.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{
namespace
{
// An installation may leave the help host unset: the user is told so, rather than that nothing happens.
void OpenPage(const std::wstring& url)
{
    if (!url.empty())
        g_pControllerManager->GetExternalCommandController()->Help(url);
    else
        ShowInformationMessageBox(GetMessageBoxParent(), kProductName,
                                  LoadLocalizedString(L"No online help is set up for this installation."),
                                  LoadLocalizedString(L"OK"));
}
} // namespace

std::wstring CProductHelpCorvaneApplication::GetLanguage() const
{
    return GetSupportedLanguageCode(g_pControllerManager->GetLanguageController()->GetModel().GetLanguageId());
}

std::wstring CProductHelpCorvaneApplication::GetProject() const
{
    std::wstring project = CProductHelpCorvane::GetProject();
    if (g_pControllerManager->GetMasterServerConnectionController()->GetDataModel().IsAccountMode())
        project += kHelpServiceProjectSuffix;
    return project;
}

std::wstring CProductHelpCorvaneApplication::GetSystem() const
{
    return kHelpSystem;
}

void OpenHelp()
{
    OpenPage(CProductHelpCorvaneApplication().GetHelpURL());
}

void OpenWhatsNew()
{
    OpenPage(CProductHelpCorvaneApplication().GetWhatsNewURL());
}

} // namespace CorvaneClient
