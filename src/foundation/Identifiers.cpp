#include "foundation/Identifiers.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "framework/Handles.h"

#include <iphlpapi.h>
#include <lmcons.h>
#include <rpc.h>

#include <cwchar>
#include <vector>

namespace
{
constexpr size_t kMacAddressLength = 6;
constexpr std::wstring_view kShortIdAlphabet = L"ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz123456789";
constexpr size_t kDigitsPerByte = 2;
constexpr size_t kDigitsPerHalf = sizeof(uint64_t) * kDigitsPerByte;

// The first two digits are the least significant byte.
uint64_t ReadLittleEndian(std::wstring_view hexDigits)
{
    constexpr int kHexadecimal = 16;
    uint64_t number = 0;
    for (size_t byte = 0; byte * kDigitsPerByte < hexDigits.size(); ++byte)
    {
        const std::wstring pair(hexDigits.substr(byte * kDigitsPerByte, kDigitsPerByte));
        number |= uint64_t{std::wcstoul(pair.c_str(), nullptr, kHexadecimal)} << byte * CHAR_BIT;
    }
    return number;
}
} // namespace

std::wstring CIPHelper::GetMacAddress()
{
    std::vector<IP_ADAPTER_INFO> adapters(1);
    ULONG size = sizeof(IP_ADAPTER_INFO);
    DWORD result = GetAdaptersInfo(adapters.data(), &size);
    if (result == ERROR_BUFFER_OVERFLOW)
    {
        adapters.resize(size / sizeof(IP_ADAPTER_INFO) + 1);
        result = GetAdaptersInfo(adapters.data(), &size);
    }
    if (result != NO_ERROR)
    {
        LogError(L"CIPHelper::GetMacAddress IPHelper call failed.\n");
        return {};
    }

    const IP_ADAPTER_INFO* adapter = adapters.data();
    while (adapter->Type != MIB_IF_TYPE_ETHERNET && adapter->Next)
        adapter = adapter->Next;

    std::wstring address;
    for (size_t i = 0; i < kMacAddressLength; ++i)
        address += Format(L"%02X", adapter->Address[i]);
    return address;
}

std::wstring GetLoggedOnUserName()
{
    wchar_t name[UNLEN + 1];
    DWORD size = std::size(name);
    return GetUserNameW(name, &size) ? name : std::wstring();
}

bool CreateUuidString(std::wstring& identifier, std::wstring& error)
{
    identifier.clear();
    error.clear();

    UUID uuid;
    if (UuidCreate(&uuid) != RPC_S_OK)
    {
        error = L"Failed to create a UUID";
        return false;
    }
    RPC_WSTR text = nullptr;
    if (UuidToStringW(&uuid, &text) != RPC_S_OK)
    {
        error = L"Failed to convert a UUID to string";
        return false;
    }
    const CScopeExit freeText([&text] { RpcStringFreeW(&text); });
    identifier = EncodeShortId(ReplaceAll(reinterpret_cast<const wchar_t*>(text), L"-", L""));
    return true;
}

std::wstring EncodeShortId(std::wstring_view hexDigits)
{
    std::wstring identifier;
    for (size_t start = 0; start < hexDigits.size(); start += kDigitsPerHalf)
    {
        uint64_t number = ReadLittleEndian(hexDigits.substr(start, kDigitsPerHalf));
        for (; number != 0; number /= kShortIdAlphabet.size())
            identifier += kShortIdAlphabet[number % kShortIdAlphabet.size()];
    }
    return identifier;
}
