// The names under which languages are offered. They are never translated. User-interface thread only.
#pragma once

#include "foundation/WindowsVersion.h"

#include <string>

namespace CorvaneClient
{

struct LanguageDisplayName
{
    std::wstring name;
    bool supported = true; // False when Windows is known to lack the language's script.
    bool operator==(const LanguageDisplayName&) const = default;
};

// Whether the locale's language group is installed; always false before Windows 2000, which cannot tell.
bool IsLanguageSupportedByOS(LCID locale);

// The language's name for itself, or an English one where that may be unreadable.
LanguageDisplayName GetLanguageDisplayName(LCID locale);
LanguageDisplayName GetLanguageDisplayName(LCID locale, bool installed, const WindowsVersion& windows);

} // namespace CorvaneClient
