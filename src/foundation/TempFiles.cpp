#include "foundation/TempFiles.h"

#include "foundation/Files.h"
#include "foundation/StringUtils.h"
#include "framework/Format.h"

#include <rpc.h>

namespace
{
std::wstring PathIn(std::wstring folder, const std::wstring& name)
{
    AppendPathComponent(folder, name);
    return folder;
}
} // namespace

std::wstring GetSystemTempFolder()
{
    wchar_t path[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, path);
    return NormalizePath(path);
}

std::wstring MakeUniqueFilePath(const std::wstring& folder, const std::wstring& baseName, const std::wstring& extension)
{
    const std::wstring stem = folder + L'\\' + baseName;
    std::wstring path = NormalizePath(stem + extension);
    for (int number = rand(); FileExists(path); ++number)
        path = NormalizePath(Format(L"%s(%d)%s", stem, number, extension));
    return path;
}

std::wstring GetUniqueTempFilePath(const std::wstring& baseName, const std::wstring& extension)
{
    return MakeUniqueFilePath(GetSystemTempFolder(), baseName.empty() ? L"IKWTemp" : baseName, extension);
}

std::wstring MakeUniqueFolderPath(const std::wstring& folder, const std::wstring& name)
{
    std::wstring path = PathIn(folder, name);
    for (int number = 1; FileExists(path); ++number)
        path = PathIn(folder, name + std::to_wstring(number));
    return path;
}

std::wstring MakeUniqueId(const std::wstring& prefix)
{
    constexpr wchar_t kDigits[] = L"0123456789ABCDEFGHIJKLMNOPQRSTUV";
    constexpr int kBitsPerDigit = 5;
    constexpr unsigned kDigitMask = (1 << kBitsPerDigit) - 1;

    UUID uuid{};
    UuidCreate(&uuid);

    std::wstring id = prefix;
    unsigned bits = 0;
    int bitCount = 0;
    for (const std::byte byte : std::as_bytes(std::span(&uuid, 1)))
    {
        bits = bits << CHAR_BIT | std::to_integer<unsigned>(byte);
        for (bitCount += CHAR_BIT; bitCount >= kBitsPerDigit; bitCount -= kBitsPerDigit)
            id += kDigits[bits >> (bitCount - kBitsPerDigit) & kDigitMask];
    }
    return id;
}
