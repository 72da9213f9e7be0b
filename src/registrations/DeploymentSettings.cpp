#include "registrations/DeploymentSettings.h"

#include "foundation/ServerAddress.h"
#include "framework/Format.h"
#include "registrations/RegistryNames.h"
#include "settings/Registry.h"

namespace
{

const wchar_t* ValueName(DeploymentSetting setting)
{
    switch (setting)
    {
    case DeploymentSetting::HostedServiceHost:
        return L"HostedServiceHost";
    case DeploymentSetting::HostedServiceAccount:
        return L"HostedServiceAccount";
    case DeploymentSetting::SupportServiceHost:
        return L"SupportServiceHost";
    case DeploymentSetting::SupportAccessPhrase:
        return L"SupportAccessPhrase";
    case DeploymentSetting::SupportCreationPhrase:
        return L"SupportCreationPhrase";
    case DeploymentSetting::HelpHost:
        return L"HelpHost";
    case DeploymentSetting::WebSiteHost:
        return L"WebSiteHost";
    case DeploymentSetting::UsageStatisticsHost:
        return L"UsageStatisticsHost";
    case DeploymentSetting::WelcomeCommWindowTitle:
        return L"WelcomeCommWindowTitle";
    case DeploymentSetting::TopBarWindowTitle:
        return L"TopBarWindowTitle";
    case DeploymentSetting::SupportStreet:
        return L"SupportStreet";
    case DeploymentSetting::SupportCity:
        return L"SupportCity";
    case DeploymentSetting::SupportPostalCode:
        return L"SupportPostalCode";
    case DeploymentSetting::SupportCountry:
        return L"SupportCountry";
    case DeploymentSetting::SupportPhone:
        return L"SupportPhone";
    }
    return L"";
}

const wchar_t* DefaultValue(DeploymentSetting setting)
{
    switch (setting)
    {
    case DeploymentSetting::SupportAccessPhrase:
        return L"BRAVEJOLTWIND:kestrel4";
    case DeploymentSetting::SupportCreationPhrase:
        return L"BRAVEJOLTWIND:kestrel9";
    default:
        return L"";
    }
}

const wchar_t* PathAndQuery(ProductWebPage page)
{
    switch (page)
    {
    case ProductWebPage::Products:
        return L"/redirect/?Action=ProductSection";
    case ProductWebPage::PrivacyPolicy:
        return L"/redirect/?Action=PrivacyPolicy";
    case ProductWebPage::ContactSupport:
        return L"/contactsupport";
    case ProductWebPage::BoardSoftware:
        return L"/customers/software.htm";
    }
    return L"/";
}

std::wstring BuildUrl(DeploymentSetting hostSetting, const std::wstring& pathAndQuery)
{
    const std::wstring host = GetDeploymentSetting(hostSetting);
    return host.empty() ? std::wstring() : L"http://" + host + pathAndQuery;
}

} // namespace

std::wstring GetDeploymentSetting(DeploymentSetting setting)
{
    std::wstring value;
    if (RegReadString(HKEY_CURRENT_USER, RegistryKey::kProduct, ValueName(setting), value) != ERROR_SUCCESS)
        RegReadString(HKEY_LOCAL_MACHINE, RegistryKey::kProduct, ValueName(setting), value);
    return value.empty() ? DefaultValue(setting) : value;
}

DeploymentServer GetDeploymentServer(DeploymentSetting setting)
{
    static_assert(kOneTouchSharePort == kDefaultServerPort, "an address without a port names the services' port");
    DeploymentServer server;
    bool numeric = false;
    std::wstring error;
    if (FAILED(ParseServerAddress(GetDeploymentSetting(setting), server.host, server.port, numeric, error)))
        return {{}, kOneTouchSharePort};
    return server;
}

std::wstring GetProductWebPageUrl(ProductWebPage page)
{
    return BuildUrl(DeploymentSetting::WebSiteHost, PathAndQuery(page));
}

std::wstring BuildHelpUrl(const HelpLinkValues& values, const std::wstring& context)
{
    std::wstring query = Format(L"/redirect/?lang=%s&project=%s&version=%s&system=%s", values.language, values.project,
                                values.version, values.system);
    if (!context.empty())
        query += Format(L"&context=%s", context);
    return BuildUrl(DeploymentSetting::HelpHost, query);
}
