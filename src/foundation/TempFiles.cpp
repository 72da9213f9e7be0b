#include "foundation/TempFiles.h"

#include "foundation/Files.h"
#include "foundation/Folders.h"
#include "foundation/StringUtils.h"
#include "framework/Format.h"
#include "registrations/ProductConstants.h"

#include <rpc.h>

namespace
{
struct FileUtilitySettings
{
    std::wstring tempFolder;
    bool isSEEdition = false;
};

FileUtilitySettings& Settings()
{
    static FileUtilitySettings settings;
    return settings;
}

std::wstring PathIn(std::wstring folder, const std::wstring& name)
{
    AppendPathComponent(folder, name);
    return folder;
}
} // namespace

void SetSEEdition(bool isSEEdition)
{
    Settings().isSEEdition = isSEEdition;
}

bool IsSEEdition()
{
    return Settings().isSEEdition;
}

std::wstring GetInkwoldEditionName()
{
    return IsSEEdition() ? L"Quelm Inkwold SE" : kInkwoldName;
}

std::wstring GetSystemTempFolder()
{
    wchar_t path[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, path);
    return NormalizePath(path);
}

std::wstring GetTempFolder()
{
    return Settings().tempFolder.empty() ? GetSystemTempFolder() : Settings().tempFolder;
}

void SetTempFolder(const std::wstring& path)
{
    Settings().tempFolder = path;
}

std::wstring GetQuelmTempFolder()
{
    return PathIn(GetSystemTempFolder(), kCompanyFolderName);
}

std::wstring GetInkwoldTempFolder()
{
    return PathIn(GetQuelmTempFolder(), GetInkwoldEditionName());
}

std::wstring GetTempFilesFolder(const std::wstring& applicationName)
{
    const bool isInkwoldSE = IsSEEdition() && EqualsNoCase(applicationName, kInkwoldName);
    return PathIn(isInkwoldSE ? GetInkwoldTempFolder() : PathIn(GetQuelmTempFolder(), applicationName), L"TempFiles");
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
    return MakeUniqueFilePath(GetTempFolder(), baseName.empty() ? L"IKWTemp" : baseName, extension);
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

void CleanUpOldTempFiles()
{
    constexpr int kDays = 1;
    constexpr wchar_t kPenToolName[] = L"Verarivu";
    const CFilePath windowsTemp(L"c:\\windows\\temp\\");

    DeleteOldFiles(GetTempFilesFolder(kInkwoldName), L"*.*", kDays);
    EmptyOldFolders(GetTempFilesFolder(kInkwoldName), L"*.*", kDays);
    DeleteOldFiles(GetTempFilesFolder(kPenToolName), L"*.*", kDays);
    DeleteOldFiles(windowsTemp, L"AAA*.emf", kDays);
    DeleteOldFiles(windowsTemp, L"AAA*.grp", kDays);
    DeleteOldFiles(GetSystemTempFolder(), L"*.libraryitem", kDays);
}
