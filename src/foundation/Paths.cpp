/*
 * Works on path text as plain strings and takes the backslash as the separator, so text with
 * forward slashes should pass through NormalizePath first. The functions build on each other:
 * those for extensions start from GetFileNameFromPath, and IsValidPath from the matching cleaning
 * function. GetFileNamePart and CompareFileNames use the shell's parser instead.
 */
#include "foundation/Paths.h"

#include "foundation/Files.h"
#include "foundation/StringUtils.h"
#include "framework/Win32.h"

#include <shlwapi.h>

namespace
{
constexpr size_t kNotFound = std::wstring::npos;
constexpr std::wstring_view kInvalidFileNameChars = L"|><?*\":";
constexpr std::wstring_view kReservedNameChars = L"<>:\"/\\|?*";
constexpr size_t kDriveLength = std::wstring_view(L"C:").size();

void RemoveChars(std::wstring& text, std::wstring_view chars)
{
    std::erase_if(text, [chars](wchar_t c) { return chars.find(c) != kNotFound; });
}

// The length of the leading drive, whose colon is the only one that a path may hold.
size_t GetDriveLength(const std::wstring& path)
{
    return path.find(L":\\") == 1 ? kDriveLength : 0;
}
} // namespace

std::wstring NormalizePath(std::wstring path)
{
    StripBeforeDrive(path);
    std::ranges::replace(path, L'/', L'\\');
    if (path.ends_with(L'\\'))
        path.pop_back();
    return path;
}

void StripBeforeDrive(std::wstring& path)
{
    constexpr size_t kFirstColonAfterPrefix = 4;
    const size_t colon = path.rfind(L':');
    // In \\?\C:\dir the last colon is at 5, so four characters go and C:\dir is left; in C:\dir it
    // is at 1 and nothing happens. A colon at the very end does no harm: the index then reads the
    // string's terminating null.
    if (colon != kNotFound && colon >= kFirstColonAfterPrefix && path[colon + 1] == L'\\')
        path.erase(0, colon - 1);
}

std::wstring GetFileNameFromPath(const std::wstring& path)
{
    const size_t separator = path.rfind(L'\\');
    return separator == kNotFound ? path : path.substr(separator + 1);
}

std::wstring GetFileNamePart(const std::wstring& path)
{
    return PathFindFileNameW(path.c_str());
}

std::wstring GetFileNameWithoutExtension(const std::wstring& path)
{
    const std::wstring name = GetFileNameFromPath(path);
    // Without a dot, rfind returns npos and the whole name is kept; a.tar.gz becomes a.tar.
    return name.substr(0, name.rfind(L'.'));
}

std::wstring GetFileExtension(const std::wstring& path)
{
    // Looks at the name alone, so that the dot in C:\v1.2\readme is not taken for the start of an
    // extension.
    const std::wstring name = GetFileNameFromPath(path);
    const size_t dot = name.rfind(L'.');
    return dot == kNotFound ? std::wstring() : name.substr(dot);
}

void ReplaceExtension(std::wstring& path, const std::wstring& extension)
{
    path = path.substr(0, path.size() - GetFileExtension(path).size()) + extension;
}

std::wstring GetParentFolder(const std::wstring& path)
{
    std::wstring parent = path;
    return RemoveLastPathComponent(parent) ? NormalizePath(parent) : std::wstring();
}

bool RemoveLastPathComponent(std::wstring& path)
{
    const size_t separator = path.rfind(L'\\');
    if (separator == kNotFound)
        return false;
    path.erase(separator);
    return true;
}

void AppendPathComponent(std::wstring& path, const std::wstring& component)
{
    if (!component.empty())
        path = NormalizePath(path + L'\\' + component);
}

bool IsValidPath(const std::wstring& text)
{
    std::wstring cleaned = text;
    RemoveInvalidPathChars(cleaned);
    return cleaned == text;
}

bool IsValidFileName(const std::wstring& text)
{
    return text.find_first_of(kInvalidFileNameChars) == kNotFound;
}

void RemoveInvalidPathChars(std::wstring& path)
{
    RemoveChars(path, L"|><?*\"");
    // Measured only after the first removal, because a removed character may stand before the
    // drive: with a leading quote, the colon of C:\a:b is at 2. Once the quote is gone it is at 1,
    // and the result is C:\ab.
    const size_t driveLength = GetDriveLength(path);
    path.erase(std::remove(path.begin() + driveLength, path.end(), L':'), path.end());
}

void RemoveInvalidFileNameChars(std::wstring& text)
{
    RemoveChars(text, kInvalidFileNameChars);
}

std::wstring RemoveReservedNameChars(std::wstring text)
{
    RemoveChars(text, kReservedNameChars);
    return text;
}

void EnsureFileName(std::wstring& path, const std::wstring& defaultName)
{
    std::wstring name = GetFileNameFromPath(path);
    RemoveInvalidFileNameChars(name);
    // With the default "image", a name of ".txt" becomes "image.txt".
    if (name.empty() || name.starts_with(L'.'))
        name.insert(0, defaultName);

    if (!RemoveLastPathComponent(path))
        path.clear();
    path += L'\\' + name;
}

int CompareFileNames(const std::wstring& left, const std::wstring& right)
{
    return CompareNoCase(PathFindFileNameW(left.c_str()), PathFindFileNameW(right.c_str()));
}

void SortPathsByFileName(std::vector<std::wstring>& paths)
{
    // Stable, so that files of the same name in different folders keep their order.
    std::ranges::stable_sort(paths,
                             [](const auto& left, const auto& right) { return CompareFileNames(left, right) < 0; });
}

bool FileUrlToPath(std::wstring& path, const std::wstring& text)
{
    constexpr size_t kDriveOffset = std::wstring_view(L"file://").size();
    constexpr size_t kRestOffset = std::wstring_view(L"file://C:/").size();

    const size_t start = text.find(L"file:");
    if (start == kNotFound || text.size() <= start + kDriveOffset)
        return false;
    path =
        NormalizePath(text[start + kDriveOffset] + (L":\\" + text.substr(std::min(start + kRestOffset, text.size()))));
    return true;
}

bool CFilePath::Exists() const
{
    return FileExists(m_text);
}

bool CFilePath::IsSamePath(const std::wstring& other) const
{
    return EqualsNoCase(m_text, other);
}
