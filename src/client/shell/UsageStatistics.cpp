/*
 * Keeps a statistics record for one run and, at its end, closes, packs, posts and deletes it. The
 * record lives in the global stat collector, which the functions here create and destroy; there is
 * no other state. Recording starts only with the user's consent, either found in the settings or
 * given later through StartUsageLogging. The upload has a fixed order: last line, close, rename,
 * zip, post, then removal of both files and the collector.
 */
#include "client/shell/UsageStatistics.h"

#include "client/shell/ClientApp.h"
#include "client/shell/FilePost.h"
#include "foundation/ZipArchive.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/ServerAddress.h"
#include "foundation/StatCollector.h"
#include "foundation/StringUtils.h"
#include "foundation/TempFiles.h"
#include "registrations/ProductConstants.h"
#include "registrations/ProductSettingsKey.h"
#include "registrations/RegistryNames.h"
#include "settings/Preference.h"
#include "settings/Version.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{
constexpr wchar_t kPlatformWord[] = L"win";
constexpr wchar_t kArchiveExtension[] = L".zip";
constexpr wchar_t kRecordProductPart[] = L".Corvane.";
constexpr wchar_t kMeetingRoomRecordProductPart[] = L".CorvaneVardel.";
constexpr int kHttpsPort = 443;
constexpr DWORD kAgreed = 1;

struct LocalTimeTexts
{
    std::wstring time; // hour:minute
    std::wstring date; // month/day/year
};

LocalTimeTexts GetLocalTimeTexts()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {Format(L"%d:%d", now.wHour, now.wMinute), Format(L"%d/%d/%d", now.wMonth, now.wDay, now.wYear)};
}

// Slashes and colons cannot stand in a Windows file name, so they become dots. With the word
// Corvane, 3/7/2024 and 14:5 give ".Corvane.win.3.7.2024.14.5"; the numbers are not padded.
std::wstring MakeRecordName(const std::wstring& productWord, const LocalTimeTexts& now)
{
    std::wstring name = Format(L".%s.%s.%s.%s", productWord, kPlatformWord, now.date, now.time);
    std::ranges::replace(name, L'/', L'.');
    std::ranges::replace(name, L':', L'.');
    return name;
}

void WriteStartLines(IStatCollector& record, const LocalTimeTexts& now)
{
    // In the format strings each letter describes one argument: s a narrow string, u a wide one, i
    // an integer. Letters and arguments must stay in step.
    const CVersion& version = kClientVersion;
    record.Record(StatCategory::Application, "siiii", "CorvaneVersion", version.GetMajor(), version.GetMinor(),
                  version.GetRevision(), version.GetBuild());
    record.Record(StatCategory::Application, "s", "StartTick");
    record.Record(StatCategory::Application, "su", "StartTime", now.time);
    record.Record(StatCategory::Application, "su", "StartDate", now.date);

    const HDC screen = GetDC(nullptr);
    record.Record(StatCategory::Application, "sii", "HVRes", GetDeviceCaps(screen, HORZRES),
                  GetDeviceCaps(screen, VERTRES));
    ReleaseDC(nullptr, screen);

    // GetVersionExW fails unless the structure's size is filled in beforehand.
    OSVERSIONINFOW system{.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW)};
    if (GetVersionExW(&system))
    {
        record.Record(StatCategory::Application, "suiii", "OS", kPlatformWord, system.dwPlatformId,
                      system.dwMajorVersion, system.dwMinorVersion);
    }
    record.Record(StatCategory::Language, "sui", "OS", kPlatformWord, GetSystemDefaultLangID());
}

// Null when statistics are off or the current collector is not one that writes a record, so
// callers need just this one test.
CCorvaneStatCollector* GetRecord()
{
    return IsUsageStatisticsEnabled() ? dynamic_cast<CCorvaneStatCollector*>(GetStatCollector()) : nullptr;
}

// "host", "host:port", "[v6 address]:port". Nothing when the settings name no service.
std::optional<FilePostTarget> GetUploadTarget()
{
    const std::wstring address =
        CStringPreference(kPerUser, ProductSettingsKey(), RegistryValue::kUsageStatisticsHost).Get();
    if (address.empty())
        return std::nullopt;

    FilePostTarget target{.host = address, .port = kHttpsPort};
    const size_t colon = address.rfind(L':');
    // A colon starts a port only if digits alone follow it and it is either the sole colon or
    // comes right after a bracket. "host:8443" and "[::1]:8443" have a port; the last colon of
    // "::1" belongs to the address, which keeps port 443.
    const bool hasPort = colon != std::wstring::npos && colon > 0 && colon + 1 < address.size() &&
                         address.find_first_not_of(L"0123456789", colon + 1) == std::wstring::npos &&
                         (address.find(L':') == colon || address[colon - 1] == L']');
    if (hasPort)
    {
        const std::optional<int> port = ParsePortNumber(std::wstring_view(address).substr(colon + 1));
        if (!port)
        {
            LogError(L"The usage statistics' host %s names no port from 1 to 65535; nothing is sent", address);
            return std::nullopt;
        }
        target.host = address.substr(0, colon);
        target.port = *port;
    }
    // The brackets only separate a v6 address from its port, so "[::1]" goes on as "::1".
    if (target.host.size() > 2 && target.host.front() == L'[' && target.host.back() == L']')
        target.host = target.host.substr(1, target.host.size() - 2);
    target.password =
        CPasswordPreference(kPerUser, ProductSettingsKey(), RegistryValue::kUsageStatisticsPassword).Get();
    return target;
}

// In the meeting-room product's runs the record says so in its name.
std::wstring RenameForClientMode(const std::wstring& recordPath)
{
    if (CClientApp::GetClientMode() != ClientMode::MeetingRoom)
        return recordPath;
    std::wstring renamed = recordPath;
    const size_t found = renamed.find(kRecordProductPart);
    if (found == std::wstring::npos)
        return recordPath;
    // The array size counts the terminating zero, which is not part of the text to replace.
    renamed.replace(found, std::size(kRecordProductPart) - 1, kMeetingRoomRecordProductPart);
    // Returns the path where the file really is: when the move fails, the old name is still good
    // for packing and deleting.
    return MoveFileW(recordPath.c_str(), renamed.c_str()) ? renamed : recordPath;
}

void PostArchive(const std::wstring& archivePath)
{
    if (const std::optional<FilePostTarget> target = GetUploadTarget())
        CFilePost(*target).PostFile(archivePath);
    // The archive goes whether it was posted, refused or had no target.
    DeleteFileW(archivePath.c_str());
}
} // namespace

bool ShouldAskForUsageLogging()
{
    const CIntPreference consent(kPerUser, ProductSettingsKey(), RegistryValue::kUELogging);
    // A missing value means the question is still open. A stored 1 starts the record; any other
    // stored value is a refusal and is not asked about again.
    if (!consent.Exists())
        return true;
    if (static_cast<DWORD>(consent.Get()) == kAgreed)
        StartUsageLogging(kProductWord);
    return false;
}

void StartUsageLogging(const std::wstring& productWord)
{
    if (IsUsageStatisticsEnabled())
        return;
    // Whatever was recorded before the user's answer went nowhere.
    DestroyStatCollector();
    // The time is taken once, so that the record's name and its first lines agree.
    const LocalTimeTexts now = GetLocalTimeTexts();
    CreateStatCollector(true, MakeRecordName(productWord, now));
    WriteStartLines(*GetStatCollector(), now);
}

void EndUsageLogging()
{
    if (GetRecord())
        UploadUsageRecord();
    // After an upload the collector is already gone and this is a second call; it matters for a
    // collector without a record.
    DestroyStatCollector();
}

void DiscardUsageLogging()
{
    DestroyStatCollector();
}

void UploadUsageRecord()
{
    CCorvaneStatCollector* record = GetRecord();
    if (!record)
        return;
    record->Record(StatCategory::Application, "s", "EndTick");
    // The path is read while the record is still open, and the file is closed before it is renamed
    // and packed.
    const std::wstring writtenPath = record->GetFilePath();
    record->Close();

    const std::wstring recordPath = RenameForClientMode(writtenPath);
    const std::wstring archivePath =
        MakeUniqueFilePath(GetSystemTempFolder(), GetFileNameFromPath(recordPath), kArchiveExtension);
    if (ZipSingleFile(recordPath, archivePath))
        PostArchive(archivePath);
    DeleteFileW(recordPath.c_str());
    // From here on the record pointer is no longer valid.
    DestroyStatCollector();
}

} // namespace CorvaneClient
