#include "foundation/FileVersionInfo.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "framework/Format.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace
{
struct Translation
{
    WORD language;
    WORD codePage;
};

// Empty when the file has no version resource.
template <class Char, class SizeFunction, class ReadFunction>
std::vector<BYTE> ReadVersionResource(const Char* path, SizeFunction getSize, ReadFunction read)
{
    DWORD ignored = 0;
    std::vector<BYTE> resource(getSize(path, &ignored));
    if (!resource.empty() && !read(path, 0, resource.size(), resource.data()))
        resource.clear();
    return resource;
}

std::vector<BYTE> ReadVersionResource(const std::wstring& path)
{
    return ReadVersionResource(path.c_str(), GetFileVersionInfoSizeW, GetFileVersionInfoW);
}

template <class Value, class Char, class QueryFunction>
std::optional<Value> QueryValue(std::vector<BYTE>& resource, const Char* block, QueryFunction query)
{
    void* value = nullptr;
    UINT size = 0;
    if (resource.empty() || !query(resource.data(), block, &value, &size) || size < sizeof(Value))
        return std::nullopt;
    return *static_cast<const Value*>(value);
}
} // namespace

std::optional<VS_FIXEDFILEINFO> GetFixedFileInfo(const std::wstring& path)
{
    std::vector<BYTE> resource = ReadVersionResource(path);
    if (!resource.empty() || GetLastError() != ERROR_CALL_NOT_IMPLEMENTED)
        return QueryValue<VS_FIXEDFILEINFO>(resource, L"\\", VerQueryValueW);

    // The Windows 95 family has only the narrow functions.
    resource = ReadVersionResource(WideToAnsi(path).c_str(), GetFileVersionInfoSizeA, GetFileVersionInfoA);
    return QueryValue<VS_FIXEDFILEINFO>(resource, "\\", VerQueryValueA);
}

std::optional<FileVersion> GetFileVersionNumbers(const std::wstring& path)
{
    const auto info = GetFixedFileInfo(path);
    return info ? std::optional(FileVersion{info->dwFileVersionMS, info->dwFileVersionLS}) : std::nullopt;
}

std::optional<FileVersion> GetFileProductVersion(const std::wstring& path)
{
    const auto info = GetFixedFileInfo(path);
    return info ? std::optional(FileVersion{info->dwProductVersionMS, info->dwProductVersionLS}) : std::nullopt;
}

namespace
{
std::optional<std::wstring> GetFileText(const std::wstring& path, const wchar_t* name)
{
    std::vector<BYTE> resource = ReadVersionResource(path);
    const auto translation = QueryValue<Translation>(resource, L"\\VarFileInfo\\Translation", VerQueryValueW);
    if (!translation)
        return std::nullopt;

    const std::wstring block =
        Format(L"\\StringFileInfo\\%04X%04X\\%s", translation->language, translation->codePage, name);
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(resource.data(), block.c_str(), &value, &length))
        return std::nullopt;
    const auto* text = static_cast<const wchar_t*>(value);
    return std::wstring(text, std::find(text, text + length, L'\0'));
}
} // namespace

std::optional<std::wstring> GetFileDescription(const std::wstring& path)
{
    return GetFileText(path, L"FileDescription");
}

std::optional<std::wstring> GetFileInternalName(const std::wstring& path)
{
    return GetFileText(path, L"InternalName");
}

bool IsFileOfNameAndVersion(const std::wstring& path, const std::wstring& internalName, const FileVersion& version)
{
    const auto dotted = [](const FileVersion& numbers) {
        return Format(L"%d.%d.%d.%d", HIWORD(numbers.mostSignificant), LOWORD(numbers.mostSignificant),
                      HIWORD(numbers.leastSignificant), LOWORD(numbers.leastSignificant));
    };
    const std::wstring name = GetFileInternalName(path).value_or(std::wstring());
    const FileVersion found = GetFileVersionNumbers(path).value_or(FileVersion());
    if (found == version && !name.empty() && ToLower(name) == ToLower(internalName))
        return true;
    LogError(L"%s was to be %s %s, and is \"%s\" %s", path, internalName, dotted(version), name, dotted(found));
    return false;
}

std::optional<ComponentFileInfo> GetComponentFileInfo(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA attributes = {};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes))
        return std::nullopt;

    return ComponentFileInfo{
        .description = GetFileDescription(path).value_or(ToLower(std::filesystem::path(path).filename().native())),
        .version = GetFileVersionNumbers(path).value_or(FileVersion()),
        .lastWriteTime = COleDateTime::FromFileTime(attributes.ftLastWriteTime),
        .size = attributes.nFileSizeLow,
    };
}
