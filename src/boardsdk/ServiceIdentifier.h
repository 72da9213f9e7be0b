// The 16 bytes by which the board driver service identifies itself: it sends them first on every connection, and
// discovery datagrams carry them.
#pragma once

#include "boardsdk/ConnectionManager.h"

#include <optional>
#include <string_view>

inline constexpr ServiceIdentifier kDefaultBoardServiceIdentifier = {0x5A, 0x17, 0xC3, 0x9E, 0x42, 0x08, 0x4B, 0x61,
                                                                     0x9D, 0x2F, 0x73, 0xE0, 0x1C, 0xB5, 0x86, 0x34};

// A service installed with another identifier names it in the value "ServiceQBSDKIdentifier" of the drivers key
// (HKEY_LOCAL_MACHINE) as 32 hexadecimal digits.
inline constexpr const wchar_t* kServiceIdentifierValue = L"ServiceQBSDKIdentifier";

// The identifier from the registry, or the default when the value is absent or malformed (which is logged).
ServiceIdentifier GetBoardServiceIdentifier();

// 32 hexadecimal digits, in either case; nothing for any other text.
std::optional<ServiceIdentifier> ParseServiceIdentifier(std::wstring_view text);
std::wstring FormatServiceIdentifier(const ServiceIdentifier& identifier);
