#include "foundation/CommonFunctions.h"

#include "registrations/ProductConstants.h"

namespace
{
constexpr int kSecondsPerMinute = 60;

constexpr CSize kCifSize(352, 288);
constexpr CSize kQuarterCifSize(176, 144);
constexpr int kTwoSizeVideoMode = 5;
constexpr int kDefaultVideoMode = 10;
constexpr int kDefaultVideoStreamCount = 9;

struct VideoSize
{
    int mode;
    CSize size;
    int code;
};

constexpr VideoSize kVideoSizes[] = {
    {kTwoSizeVideoMode, kCifSize, 1},
    {kTwoSizeVideoMode, kQuarterCifSize, 2},
    {kDefaultVideoMode, kCifSize, 0},
};

// UTC minus local time.
int GetTimeZoneBiasSeconds()
{
    TIME_ZONE_INFORMATION zone{};
    const DWORD period = GetTimeZoneInformation(&zone);
    LONG minutes = zone.Bias;
    if (period == TIME_ZONE_ID_STANDARD)
        minutes += zone.StandardBias;
    else if (period == TIME_ZONE_ID_DAYLIGHT)
        minutes += zone.DaylightBias;
    return minutes * kSecondsPerMinute;
}

bool ReadField(const std::wstring& entry, std::wstring_view prefix, std::wstring& value)
{
    if (!entry.starts_with(prefix))
        return false;
    value = entry.substr(prefix.size());
    return true;
}
} // namespace

bool AreStringListsEqual(const std::vector<std::wstring>& left, const std::vector<std::wstring>& right)
{
    return left == right;
}

CPoint ClampPointIntoRect(CPoint point, const CRect& rect)
{
    constexpr int kNearOverhang = 1;
    constexpr int kFarInset = 3;
    if (rect.IsRectEmpty())
        return point;

    // Not std::clamp: for a rectangle one pixel wide the bounds cross.
    const auto limit = [](LONG value, LONG low, LONG high) {
        return std::max(low - kNearOverhang, std::min(value, high - kFarInset));
    };
    return CPoint(limit(point.x, rect.left, rect.right), limit(point.y, rect.top, rect.bottom));
}

bool IsBitSet(uint8_t byte, int bitNumber)
{
    constexpr unsigned kWordBits = 32;
    return (byte >> (static_cast<unsigned>(bitNumber) % kWordBits)) & 1;
}

bool IsValidDigit(int number)
{
    return number >= 1 && number <= 9;
}

int GetFiveMinuteStepsSince(const COleDateTime& time)
{
    constexpr double kStepSeconds = 5 * kSecondsPerMinute;
    constexpr double kMaxSteps = 12;
    return static_cast<int>(std::clamp(COleDateTime::Now().SecondsSince(time) / kStepSeconds, 0.0, kMaxSteps));
}

COleDateTime UtcToLocal(const COleDateTime& time)
{
    return time.PlusSeconds(-GetTimeZoneBiasSeconds());
}

COleDateTime LocalToUtc(const COleDateTime& time)
{
    return time.PlusSeconds(GetTimeZoneBiasSeconds());
}

void SplitKnockerFields(const std::vector<std::wstring>& entries, std::wstring& userName, std::wstring& domainUserName,
                        std::wstring& message, bool& userNameFound)
{
    userName.clear();
    domainUserName.clear();
    message.clear();
    userNameFound = false;
    for (const std::wstring& entry : entries)
    {
        userNameFound |= ReadField(entry, kKnockerUserNamePrefix, userName);
        ReadField(entry, kKnockerDomainUserNamePrefix, domainUserName);
        ReadField(entry, kKnockerMessagePrefix, message);
    }
}

int GetDefaultVideoWidth()
{
    return kCifSize.cx;
}

int GetDefaultVideoHeight()
{
    return kCifSize.cy;
}

int GetDefaultVideoMode()
{
    return kDefaultVideoMode;
}

int GetDefaultVideoStreamCount()
{
    return kDefaultVideoStreamCount;
}

bool IsSupportedVideoSize(int mode, int width, int height, int& sizeCode)
{
    for (const VideoSize& supported : kVideoSizes)
    {
        if (supported.mode == mode && supported.size == CSize(width, height))
        {
            sizeCode = supported.code;
            return true;
        }
    }
    return false;
}

bool CheckDefaultVideoSize()
{
    int sizeCode = 0;
    return IsSupportedVideoSize(GetDefaultVideoMode(), GetDefaultVideoWidth(), GetDefaultVideoHeight(), sizeCode);
}
