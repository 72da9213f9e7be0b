// Whether the client supports this Windows, and what to call it in the log and towards the server.
#pragma once

#include "foundation/WindowsVersion.h"

#include <string>

namespace CorvaneClient
{

enum class OSSupport
{
    Full,
    Partial, // the user is warned
    None
};

OSSupport GetOSSupport(const WindowsVersion& version = WindowsVersion::Current());

struct OSDetails
{
    // Nothing when Windows does not report its version.
    static std::optional<OSDetails> Current();

    WindowsVersion version;
    int servicePackMajor = 0;
    bool workstation = true;
    DWORD productType = PRODUCT_UNDEFINED;
    bool wow64 = false;
};

// Such as "WinXPSP3" or "Windows 7 Ultimate Edition(64-bit)". A release that it does not know goes unnamed.
std::wstring GetOSDescription(const std::optional<OSDetails>& system = OSDetails::Current());

} // namespace CorvaneClient
