// The usage-statistics record: one comma-separated line for each event, stamped with the tick count.
//
//     GetStatCollector()->Record(StatCategory::Audio, "si", "NumTalkers", count);
//
// Unless the user has agreed, the collector discards everything, so callers need not ask. Any thread may record; the
// collector is created and destroyed while no other thread does.
#pragma once

#include "foundation/Files.h"

#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

enum class StatCategory
{
    Sharing = 0,
    Capture = 1,
    Audio = 2,
    WebcamWindow = 3,
    Annotation = 4,
    Participants = 5,
    Permissions = 6,
    RemoteControl = 7,
    View = 8,
    Language = 9,
    Application = 10,
    Connection = 11,
    Chat = 12,
    TelephoneBridge = 13,
    Menu = 14,
    Portal = 16,
    Knock = 18,
    RaiseHand = 19,
    Meeting = 20,
    Video = 21,
};

// One value of a record, as the text that is written.
struct StatField
{
    template <class Number>
    requires std::is_integral_v<Number> || std::is_enum_v<Number> StatField(Number number)
        : text(std::to_string(static_cast<int>(number)))
    {
    }
    StatField(const char* narrow) : text(narrow ? narrow : "") {}
    StatField(std::string_view narrow) : text(narrow) {}
    StatField(const wchar_t* wide) : StatField(std::wstring_view(wide ? wide : L"")) {}
    StatField(std::wstring_view wide);

    std::string text;
};

class IStatCollector
{
public:
    virtual ~IStatCollector() = default;

    // The format has one code for each value: b boolean, c and i integer, s narrow text, u wide text. Other characters
    // are skipped, and values without a code are not written. By convention the first value is the event's name.
    template <class... Values>
    void Record(StatCategory category, std::string_view format, const Values&... values)
    {
        RecordFields(category, format, {StatField(values)...});
    }

    virtual void ToggleFlag() = 0;
    virtual void SetValue(int value) = 0;
    virtual int GetValue() const = 0;
    // GetTickCount at the collector's creation.
    virtual DWORD GetStartTick() const = 0;
    virtual void WriteLine(const std::string& line) = 0;
    virtual void Close() = 0;

protected:
    virtual void RecordFields(StatCategory category, std::string_view format,
                              std::initializer_list<StatField> fields) = 0;
};

// Writes every record to disk at once. Its file is deleted with it.
class CCorvaneStatCollector : public IStatCollector
{
public:
    explicit CCorvaneStatCollector(std::wstring filePath);
    ~CCorvaneStatCollector() override;

    const std::wstring& GetFilePath() const { return m_filePath; }

    void ToggleFlag() override { m_flag = !m_flag; }
    void SetValue(int value) override { m_value = value; }
    int GetValue() const override { return m_value; }
    DWORD GetStartTick() const override { return m_startTick; }
    void WriteLine(const std::string& line) override;
    void Close() override;

private:
    void RecordFields(StatCategory category, std::string_view format, std::initializer_list<StatField> fields) override;

    const std::wstring m_filePath;
    std::mutex m_fileLock;
    StdioFile m_file;
    const DWORD m_startTick = GetTickCount();
    bool m_flag = false;
    int m_value = 0;
};

// Stands in while the user has not agreed to usage statistics.
class CMockStatCollector : public IStatCollector
{
public:
    void ToggleFlag() override {}
    void SetValue(int) override {}
    int GetValue() const override { return 0; }
    DWORD GetStartTick() const override { return 0; }
    void WriteLine(const std::string&) override {}
    void Close() override {}

private:
    void RecordFields(StatCategory, std::string_view, std::initializer_list<StatField>) override {}
};

// No effect once a collector exists, even one that GetStatCollector made: call it before anything records.
void CreateStatCollector(bool enabled, const std::wstring& baseName, const std::wstring& folder);
// The same in the temporary folder.
void CreateStatCollector(bool enabled, const std::wstring& baseName);
// Never null.
IStatCollector* GetStatCollector();
void DestroyStatCollector();
// Whether CreateStatCollector last made a CCorvaneStatCollector.
bool IsUsageStatisticsEnabled();
