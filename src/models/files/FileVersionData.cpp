#include "models/files/FileVersionData.h"

#include "foundation/Files.h"
#include "foundation/UserFolders.h"
#include "framework/Handles.h"
#include "registrations/ProductConstants.h"
#include "settings/Version.h"

#include <shlobj.h>

namespace CorvaneClient
{
namespace
{

constexpr wchar_t kArchiveExtension[] = L".zip";

struct Translation
{
    LANGID language;
    const wchar_t* folder;
};

// The folders are those on the server, whatever this version of Windows calls the language.
constexpr Translation kTranslations[] = {
    {1028, L"zh_TW"}, {1029, L"cs_CZ"}, {1030, L"da_DK"}, {1031, L"de_DE"}, {1036, L"fr_FR"},
    {1040, L"it_IT"}, {1041, L"ja_JP"}, {1042, L"ko_KR"}, {1043, L"nl_NL"}, {1044, L"nb_NO"},
    {1045, L"pl_PL"}, {1046, L"pt_BR"}, {1049, L"ru_RU"}, {1053, L"sv_SE"}, {1055, L"tr_TR"},
    {2052, L"zh_CN"}, {2057, L"en_GB"}, {2058, L"es_MX"}, {2070, L"pt_PT"}, {3082, L"es_ES"},
};

std::wstring GetSystemFolder()
{
    wchar_t folder[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_SYSTEM, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return {};
    return std::wstring(folder) + L'\\';
}

// As data, so that none of its code runs.
bool CanLoadLibrary(const std::wstring& path)
{
    const CModuleHandle library(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    return library != nullptr;
}

template <class Entries>
auto* FindEntry(Entries& entries, ComponentFile id)
{
    const auto found = std::ranges::find(entries, id, &Entries::value_type::id);
    return found == entries.end() ? nullptr : &*found;
}

} // namespace

CFileVersionData::CFileVersionData()
{
    std::wstring data;
    EnsureVersionDataFolder(data, kClientVersion);
    const std::wstring system = GetSystemFolder();

    m_entries = {
        {ComponentFile::Loader, kLoaderFileName, data, Check::Exists},
        {ComponentFile::Client, kClientFileName, data, Check::VersionResource},
        {ComponentFile::RedrawHooks, L"redrawhooks.dll", data, Check::VersionResource},
        {ComponentFile::Hook16, L"Hook16.dll", system, Check::Exists},
        {ComponentFile::Hook32, L"QuelmHook32.dll", system, Check::Exists},
        {ComponentFile::MonitorService, L"monitorservice.exe", data, Check::VersionResource},
    };
    for (const auto& [language, folder] : kTranslations)
        m_entries.push_back(
            {LanguageFile(language), std::wstring(folder) + L"/Localizable.strings", data, Check::Exists});
    m_entries.push_back({ComponentFile::GdiPlus, L"gdiplus.dll", data, Check::Loadable});
    m_entries.push_back({ComponentFile::VideoCodec, L"libffmpeg.dll", data, Check::VersionResource, Delivery::Packed});
}

FileStatus CFileVersionData::GetUpToDateStatus(ComponentFile id) const
{
    const Entry* entry = FindEntry(m_entries, id);
    if (entry && entry->downloadCancelled)
        return FileStatus::DownloadCancelled;
    const bool current =
        entry && entry->installedVersion != FileVersion() && entry->installedVersion == m_expectedVersion;
    return current ? FileStatus::UpToDate : FileStatus::OutOfDate;
}

std::wstring CFileVersionData::GetFileName(ComponentFile id) const
{
    const Entry* entry = FindEntry(m_entries, id);
    return entry ? entry->name : std::wstring();
}

std::wstring CFileVersionData::GetDownloadName(ComponentFile id) const
{
    const Entry* entry = FindEntry(m_entries, id);
    if (!entry || entry->delivery == Delivery::AsIs)
        return entry ? entry->name : std::wstring();
    const std::size_t extension = entry->name.rfind(L'.');
    return entry->name.substr(0, extension) + kArchiveExtension;
}

bool CFileVersionData::IsDeliveredPacked(ComponentFile id) const
{
    const Entry* entry = FindEntry(m_entries, id);
    return entry && entry->delivery == Delivery::Packed;
}

std::wstring CFileVersionData::GetFileFolder(ComponentFile id) const
{
    const Entry* entry = FindEntry(m_entries, id);
    return entry ? entry->folder : std::wstring();
}

std::optional<FileVersion> CFileVersionData::GetExpectedVersion(ComponentFile id) const
{
    const Entry* entry = FindEntry(m_entries, id);
    if (!entry || entry->check != Check::VersionResource)
        return std::nullopt;
    return m_expectedVersion;
}

void CFileVersionData::SetExpectedVersions()
{
    // A file version has the revision before the build.
    m_expectedVersion.mostSignificant = MAKELONG(kClientVersion.GetMinor(), kClientVersion.GetMajor());
    m_expectedVersion.leastSignificant = MAKELONG(kClientVersion.GetBuild(), kClientVersion.GetRevision());
    for (Entry& entry : m_entries)
        RefreshLocalVersion(entry);
}

void CFileVersionData::RefreshFile(ComponentFile id)
{
    if (Entry* entry = FindEntry(m_entries, id))
        RefreshLocalVersion(*entry);
}

void CFileVersionData::MarkDownloadCancelled(ComponentFile id)
{
    if (Entry* entry = FindEntry(m_entries, id))
        SetAndNotify(entry->downloadCancelled, true, id);
}

FileVersion CFileVersionData::ReadLocalVersion(const Entry& entry) const
{
    const std::wstring path = NormalizePath(entry.folder + entry.name);
    if (entry.check == Check::VersionResource)
        return GetFileVersionNumbers(path).value_or(FileVersion());
    const bool found = entry.check == Check::Loadable ? CanLoadLibrary(entry.name) || CanLoadLibrary(path)
                                                      : OpenStdioFile(path, "rb") != nullptr;
    return found ? m_expectedVersion : FileVersion();
}

void CFileVersionData::RefreshLocalVersion(Entry& entry)
{
    entry.installedVersion = ReadLocalVersion(entry);
    if (entry.check == Check::VersionResource || entry.installedVersion != FileVersion())
        entry.downloadCancelled = false;
    NotifyObservers(entry.id);
}

} // namespace CorvaneClient
