/*
 * Builds the addresses of the help pages. Both public getters go through BuildUrl, which asks the
 * virtual methods for language, project, version and system at each call and keeps nothing, so a
 * change in what they return shows in the next address.
 */
#include "foundation/ProductHelp.h"

#include "foundation/Log.h"
#include "registrations/DeploymentSettings.h"
#include "registrations/ProductConstants.h"
#include "settings/Version.h"

std::wstring CProductHelp::GetHelpURL() const
{
    const std::wstring url = BuildUrl({});
    LogTrace(L"Generated help URL %s", url);
    return url;
}

std::wstring CProductHelp::GetWhatsNewURL() const
{
    const std::wstring url = BuildUrl(kHelpWhatsNewContext);
    LogTrace(L"Generated what's new URL %s", url);
    return url;
}

std::wstring CProductHelp::BuildUrl(const std::wstring& context) const
{
    return BuildHelpUrl({GetLanguage(), GetProject(), GetVersion(), GetSystem()}, context);
}

std::wstring CProductHelpCorvane::GetVersion() const
{
    return Format(kHelpVersionFormat, kClientVersion.GetMajor(), kClientVersion.GetMinor(), kClientVersion.GetBuild());
}

std::wstring CProductHelpCorvane::GetProject() const
{
    return kProductWord;
}
