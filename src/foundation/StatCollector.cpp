#include "foundation/StatCollector.h"

#include "foundation/TempFiles.h"
#include "foundation/StringUtils.h"

namespace
{
constexpr wchar_t kRecordExtension[] = L".log";
constexpr std::string_view kFieldCodes = "bcisu";

CMockStatCollector g_discardingCollector;
std::unique_ptr<CCorvaneStatCollector> g_recordingCollector;
// One of the two above, or null while no choice has been made.
std::atomic<IStatCollector*> g_collector = nullptr;
bool g_enabled = false;

void InstallCollector(bool enabled, const std::wstring& filePath)
{
    if (g_collector)
        return;
    g_enabled = enabled;
    if (enabled)
        g_recordingCollector = std::make_unique<CCorvaneStatCollector>(filePath);
    g_collector = enabled ? static_cast<IStatCollector*>(g_recordingCollector.get()) : &g_discardingCollector;
}
} // namespace

StatField::StatField(std::wstring_view wide) : text(WideToAnsi(wide)) {}

CCorvaneStatCollector::CCorvaneStatCollector(std::wstring filePath)
    : m_filePath(std::move(filePath)), m_file(OpenStdioFile(m_filePath, "wt"))
{
}

CCorvaneStatCollector::~CCorvaneStatCollector()
{
    m_file.reset();
    DeleteFileW(m_filePath.c_str());
}

void CCorvaneStatCollector::WriteLine(const std::string& line)
{
    const std::scoped_lock lock(m_fileLock);
    if (!m_file)
        return;
    fputs((line + '\n').c_str(), m_file.get());
    fflush(m_file.get());
}

void CCorvaneStatCollector::Close()
{
    const std::scoped_lock lock(m_fileLock);
    m_file.reset();
}

void CCorvaneStatCollector::RecordFields(StatCategory category, std::string_view format,
                                         std::initializer_list<StatField> fields)
{
    std::string line = std::to_string(static_cast<int>(category));
    auto field = fields.begin();
    for (const char code : format)
    {
        if (field != fields.end() && kFieldCodes.find(code) != std::string_view::npos)
            line += ',' + (field++)->text;
    }
    WriteLine(line + ',' + std::to_string(GetTickCount()));
}

void CreateStatCollector(bool enabled, const std::wstring& baseName, const std::wstring& folder)
{
    InstallCollector(enabled, MakeUniqueFilePath(folder, baseName, kRecordExtension));
}

void CreateStatCollector(bool enabled, const std::wstring& baseName)
{
    InstallCollector(enabled, GetUniqueTempFilePath(baseName, kRecordExtension));
}

IStatCollector* GetStatCollector()
{
    IStatCollector* none = nullptr;
    g_collector.compare_exchange_strong(none, &g_discardingCollector);
    return g_collector;
}

void DestroyStatCollector()
{
    g_collector = nullptr;
    g_recordingCollector.reset();
}

bool IsUsageStatisticsEnabled()
{
    return g_enabled;
}
