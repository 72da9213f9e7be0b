#include "boardsdk/Records.h"

#include "boardsdk/StringUtil.h"

namespace
{
constexpr uint8_t kDefaultKindCode = 133;
constexpr int32_t kDefaultStatus = 4;
} // namespace

void QBSDKWindowRef::ScreenToClient(int32_t& x, int32_t& y) const
{
    POINT point{x, y};
    ::ScreenToClient(m_hWnd, &point);
    x = point.x;
    y = point.y;
}

void QBSDKWindowRef::ClientToScreen(int32_t& x, int32_t& y) const
{
    POINT point{x, y};
    ::ClientToScreen(m_hWnd, &point);
    x = point.x;
    y = point.y;
}

int32_t CoveredPoints(int32_t countA, int32_t countB)
{
    const int64_t product = int64_t{countA} * countB;
    return static_cast<int32_t>(std::clamp<int64_t>(product, 0, kMaxBoardPoints));
}

BoardSettingsRecord BoardSettingsRecord::MakeDefault(int32_t boardId)
{
    BoardSettingsRecord record;
    record.boardId = boardId;
    record.kindCode = kDefaultKindCode;
    record.status = kDefaultStatus;
    record.boardFlag = true;
    return record;
}

void OrientationRecord::SetAll(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6,
                               const wchar_t* text, int32_t a, int32_t b, const BoardPoint* source)
{
    value1 = v1;
    value2 = v2;
    value3 = v3;
    value4 = v4;
    value5 = v5;
    value6 = v6;
    SetName(text);
    countA = a;
    countB = b;
    entries = {};
    if (source)
        std::copy_n(source, CoveredPoints(a, b), entries.begin());
}

void OrientationRecord::GetAll(int32_t* v1, int32_t* v2, int32_t* v3, int32_t* v4, int32_t* v5, int32_t* v6,
                               wchar_t* nameOut, int32_t* a, int32_t* b, BoardPoint* entriesOut) const
{
    const std::initializer_list<std::pair<int32_t*, int32_t>> fields = {
        {v1, value1}, {v2, value2}, {v3, value3}, {v4, value4}, {v5, value5}, {v6, value6}, {a, countA}, {b, countB}};
    for (const auto& [target, value] : fields)
    {
        if (target)
            *target = value;
    }
    if (nameOut)
        std::ranges::copy(name, nameOut);
    if (entriesOut)
        std::ranges::copy(entries, entriesOut);
}

void OrientationRecord::GetName(wchar_t* target, size_t capacity) const
{
    if (!target || capacity == 0)
        return;
    const size_t length = std::min(CStringUtil::Length(name.data()), capacity - 1);
    std::copy_n(name.begin(), length, target);
    target[length] = L'\0';
}

void OrientationRecord::SetName(const wchar_t* text)
{
    CStringUtil::CopyN(name.data(), text, kBoardNameUnits - 1);
    name.back() = L'\0';
}

void EdgePointsRecord::CopyFrom(const EdgePointsRecord* source)
{
    if (source && source != this)
        *this = *source;
}

void EdgePointsRecord::Release()
{
    for (EdgePointGroup& group : groups)
        group.Resize(0, 0);
}

void EdgePointGroup::Resize(int32_t rows, int32_t length)
{
    rowCount = std::max(rows, 0);
    rowLength = std::max(length, 0);
    values.resize(static_cast<size_t>(int64_t{rowCount} * rowLength));
}

std::span<const float> EdgePointGroup::Row(int32_t row) const
{
    if (row < 0 || row >= rowCount || values.size() != static_cast<size_t>(int64_t{rowCount} * rowLength))
        return {};
    return std::span<const float>(values).subspan(static_cast<size_t>(row) * rowLength, rowLength);
}

std::span<float> EdgePointGroup::Row(int32_t row)
{
    const std::span<const float> found = std::as_const(*this).Row(row);
    return {const_cast<float*>(found.data()), found.size()};
}
