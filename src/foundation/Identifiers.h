// Texts that identify this machine, its user or one connection.
#pragma once

#include <string>
#include <string_view>

class CIPHelper
{
public:
    // Twelve upper-case hexadecimal digits: the first Ethernet adapter's, or else the last adapter's. Empty on failure.
    static std::wstring GetMacAddress();
};

// The name under which the user is logged on to Windows. Empty on failure.
std::wstring GetLoggedOnUserName();

// A new UUID in the form of EncodeShortId(). On failure `error` says why.
bool CreateUuidString(std::wstring& identifier, std::wstring& error);

// Shortens 32 hexadecimal digits to at most 22 letters and digits, none of which is easily taken for another.
std::wstring EncodeShortId(std::wstring_view hexDigits);
