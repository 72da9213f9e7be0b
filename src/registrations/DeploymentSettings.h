#pragma once
// Hosts and names that differ between installations, and the web links built on them.
//
// Each is a text value, named like its enumerator, directly below RegistryKey::kProduct whatever the settings profile;
// the user's value overrides the machine's. Only the pass phrases have defaults: while another is unset, nothing is
// opened or sent. Any thread may call these functions.

#include <string>

enum class DeploymentSetting
{
    HostedServiceHost,      // master server of one-touch share's "create" and "join"; see GetDeploymentServer
    HostedServiceAccount,   // the service account used there
    SupportServiceHost,     // master server of support sessions, and one-touch share's default; likewise
    SupportAccessPhrase,    // what a support session gives as that server's access password
    SupportCreationPhrase,  // and as its creation password
    HelpHost,               // online help
    WebSiteHost,            // the pages of ProductWebPage
    UsageStatisticsHost,    // receives the usage record
    WelcomeCommWindowTitle, // title of the partner's welcome-centre window
    TopBarWindowTitle,      // title of the top-bar tool

    // How to reach support, for the about box.
    SupportStreet,
    SupportCity,
    SupportPostalCode,
    SupportCountry,
    SupportPhone,
};

// Empty when there is neither a value nor a default.
std::wstring GetDeploymentSetting(DeploymentSetting setting);

// A master server that a host setting names. The hosted services listen on port 80; a setting may name another port
// after a colon, as a server of one's own on another port needs ("localhost:8080").
struct DeploymentServer
{
    std::wstring host;
    int port = 0;
};
inline constexpr int kOneTouchSharePort = 80;
// The host is empty while the setting is unset.
DeploymentServer GetDeploymentServer(DeploymentSetting setting);

enum class ProductWebPage
{
    Products,
    PrivacyPolicy,
    ContactSupport,
    BoardSoftware,
};

// Empty when the web site's host is unset.
std::wstring GetProductWebPageUrl(ProductWebPage page);

struct HelpLinkValues
{
    std::wstring language;
    std::wstring project;
    std::wstring version;
    std::wstring system;
};

// The address of the online help, at one context if that is not empty. Empty when the help host is unset.
std::wstring BuildHelpUrl(const HelpLinkValues& values, const std::wstring& context = {});
