// A point in time as an automation date: days since 30 December 1899, the fraction being the time of day.
// It knows no time zone.
#pragma once

#include "framework/Win32.h"

#include <compare>
#include <optional>
#include <string>

class COleDateTime
{
public:
    enum class Status
    {
        Valid = 0,
        Invalid = 1,
        Null = 2
    };

    // Day zero, valid.
    COleDateTime() = default;
    explicit COleDateTime(double days, Status status = Status::Valid) : m_days(days), m_status(status) {}

    // Invalid when the parts name no date of the years 100 to 9999. Fractions of a second are dropped.
    COleDateTime(int year, int month, int day, int hour, int minute, int second);
    explicit COleDateTime(const SYSTEMTIME& time);

    // Both give local time.
    static COleDateTime Now();
    static COleDateTime FromFileTime(const FILETIME& utc);

    // Text in the user's locale. Parse gives an invalid value for text that is no date, ToString "" for such a value.
    static COleDateTime Parse(const std::wstring& text);
    std::wstring ToString() const;

    // With the conversions of wcsftime.
    std::wstring Format(const wchar_t* pattern) const;

    double GetDays() const { return m_days; }
    Status GetStatus() const { return m_status; }
    void SetStatus(Status status) { m_status = status; }
    bool IsValid() const { return m_status == Status::Valid; }

    std::optional<SYSTEMTIME> ToSystemTime() const;

    // Each is -1 when the value is not valid.
    int GetYear() const { return GetPart(&SYSTEMTIME::wYear); }
    int GetMonth() const { return GetPart(&SYSTEMTIME::wMonth); }
    int GetDay() const { return GetPart(&SYSTEMTIME::wDay); }
    int GetHour() const { return GetPart(&SYSTEMTIME::wHour); }
    int GetMinute() const { return GetPart(&SYSTEMTIME::wMinute); }
    int GetSecond() const { return GetPart(&SYSTEMTIME::wSecond); }

    // Exact to the millisecond, for dates from day zero on.
    double SecondsSince(const COleDateTime& earlier) const;
    COleDateTime PlusSeconds(double seconds) const;

    auto operator<=>(const COleDateTime&) const = default;

private:
    int GetPart(WORD SYSTEMTIME::*part) const;

    double m_days = 0.0;
    Status m_status = Status::Valid;
};
