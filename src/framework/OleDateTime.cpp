#include "framework/OleDateTime.h"

#include "framework/Com.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace
{
using namespace std::chrono;

constexpr sys_days kDayZero = 1899y / December / 30;
constexpr int kFirstYear = 100;
constexpr int kLastYear = 9999;
constexpr double kFirstDay = (sys_days(year(kFirstYear) / January / 1) - kDayZero).count();
constexpr double kLastDay = (sys_days(year(kLastYear) / December / 31) - kDayZero).count();
constexpr double kSecondsPerDay = 86400.0;
constexpr double kMillisecondsPerSecond = 1000.0;

bool IsBetween(int value, int lowest, int highest)
{
    return value >= lowest && value <= highest;
}
} // namespace

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second) : m_status(Status::Invalid)
{
    const year_month_day date = std::chrono::year(year) / month / day;
    if (!IsBetween(year, kFirstYear, kLastYear) || !IsBetween(month, 1, 12) || !IsBetween(day, 1, 31) || !date.ok() ||
        !IsBetween(hour, 0, 23) || !IsBetween(minute, 0, 59) || !IsBetween(second, 0, 59))
        return;

    // Before day zero the whole days count backwards, but the time of day still counts forwards.
    const double wholeDays = static_cast<double>((sys_days(date) - kDayZero).count());
    const double timeOfDay = (hours(hour) + minutes(minute) + seconds(second)).count() / kSecondsPerDay;
    m_days = wholeDays < 0 ? wholeDays - timeOfDay : wholeDays + timeOfDay;
    m_status = Status::Valid;
}

COleDateTime::COleDateTime(const SYSTEMTIME& time)
    : COleDateTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond)
{
}

COleDateTime COleDateTime::Now()
{
    SYSTEMTIME time;
    ::GetLocalTime(&time);
    return COleDateTime(time);
}

COleDateTime COleDateTime::FromFileTime(const FILETIME& utc)
{
    FILETIME local;
    SYSTEMTIME time;
    if (!::FileTimeToLocalFileTime(&utc, &local) || !::FileTimeToSystemTime(&local, &time))
        return COleDateTime(0.0, Status::Invalid);
    return COleDateTime(time);
}

COleDateTime COleDateTime::Parse(const std::wstring& text)
{
    DATE date = 0.0;
    std::wstring writable = text;
    if (FAILED(::VarDateFromStr(writable.data(), LOCALE_USER_DEFAULT, 0, &date)))
        return COleDateTime(0.0, Status::Invalid);
    return COleDateTime(date);
}

std::wstring COleDateTime::ToString() const
{
    CBstr text;
    if (!IsValid() || FAILED(::VarBstrFromDate(m_days, LOCALE_USER_DEFAULT, 0, text.Put())))
        return {};
    return text.Get();
}

std::wstring COleDateTime::Format(const wchar_t* pattern) const
{
    const std::optional<SYSTEMTIME> time = ToSystemTime();
    if (!time)
        return {};

    const year thisYear(time->wYear);
    std::tm parts{};
    parts.tm_year = time->wYear - 1900;
    parts.tm_mon = time->wMonth - 1;
    parts.tm_mday = time->wDay;
    parts.tm_wday = time->wDayOfWeek;
    parts.tm_yday =
        static_cast<int>((sys_days(thisYear / time->wMonth / time->wDay) - sys_days(thisYear / January / 1)).count());
    parts.tm_hour = time->wHour;
    parts.tm_min = time->wMinute;
    parts.tm_sec = time->wSecond;

    wchar_t text[256];
    return {text, std::wcsftime(text, std::size(text), pattern, &parts)};
}

std::optional<SYSTEMTIME> COleDateTime::ToSystemTime() const
{
    double wholeDays = 0.0;
    const double timeOfDay = std::abs(std::modf(m_days, &wholeDays));
    if (!IsValid() || !(wholeDays >= kFirstDay && wholeDays <= kLastDay))
        return std::nullopt;

    const sys_seconds moment =
        kDayZero + days(static_cast<int>(wholeDays)) + seconds(std::lround(timeOfDay * kSecondsPerDay));
    const sys_days midnight = floor<days>(moment);
    const year_month_day date(midnight);
    const hh_mm_ss clock(moment - midnight);

    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(int(date.year()));
    time.wMonth = static_cast<WORD>(unsigned(date.month()));
    time.wDay = static_cast<WORD>(unsigned(date.day()));
    time.wDayOfWeek = static_cast<WORD>(weekday(midnight).c_encoding());
    time.wHour = static_cast<WORD>(clock.hours().count());
    time.wMinute = static_cast<WORD>(clock.minutes().count());
    time.wSecond = static_cast<WORD>(clock.seconds().count());
    return time;
}

double COleDateTime::SecondsSince(const COleDateTime& earlier) const
{
    return std::round((m_days - earlier.m_days) * kSecondsPerDay * kMillisecondsPerSecond) / kMillisecondsPerSecond;
}

COleDateTime COleDateTime::PlusSeconds(double seconds) const
{
    return COleDateTime(m_days + seconds / kSecondsPerDay, m_status);
}

int COleDateTime::GetPart(WORD SYSTEMTIME::*part) const
{
    const std::optional<SYSTEMTIME> time = ToSystemTime();
    return time ? (*time).*part : -1;
}
