#include "registrations/ProductSettingsKey.h"

#include "registrations/RegistryNames.h"

#include <atomic>

namespace
{
std::atomic<SettingsProfile> g_profile = SettingsProfile::Standard;
}

void SelectSettingsProfile(SettingsProfile profile)
{
    g_profile = profile;
}

std::wstring ProductSettingsKey()
{
    const SettingsProfile profile = g_profile;
    std::wstring key = RegistryKey::kProduct;
    if (profile == SettingsProfile::HostedService)
        key += RegistryKey::kHostedServiceSuffix;
    else if (profile == SettingsProfile::SupportSession)
        key += RegistryKey::kSupportSessionSuffix;
    return key;
}
