// Plain records that travel between the board SDK's messages, its engine and its calls. All are values: a copy
// copies every field, and fixed rooms (names, point grids) are copied whole.
#pragma once

#include "framework/Win32.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// The SDK's holder of a window handle.
class QBSDKWindowRef
{
public:
    QBSDKWindowRef() = default;
    explicit QBSDKWindowRef(HWND window) : m_hWnd(window) {}

    void Set(HWND window) { m_hWnd = window; }
    HWND Get() const { return m_hWnd; }
    bool IsEmpty() const { return m_hWnd == nullptr; }
    void Clear() { m_hWnd = nullptr; }

    // Convert a point between the screen and the window's client area. A failed conversion leaves the point as it was.
    void ScreenToClient(int32_t& x, int32_t& y) const;
    void ClientToScreen(int32_t& x, int32_t& y) const;

    // As a 32-bit field of the wire, where every handle travels as an i32.
    int32_t ToWire() const { return static_cast<int32_t>(reinterpret_cast<intptr_t>(m_hWnd)); }
    static QBSDKWindowRef FromWire(int32_t value)
    {
        return QBSDKWindowRef(reinterpret_cast<HWND>(static_cast<intptr_t>(value)));
    }

private:
    HWND m_hWnd = nullptr;
};

// The room of the point grids and names in the board records.
inline constexpr int32_t kMaxBoardPoints = 80;
inline constexpr int32_t kBoardNameUnits = 32;

using BoardPoint = std::array<int32_t, 4>;

// The number of grid entries that two counts cover: their product, within 0 and kMaxBoardPoints.
int32_t CoveredPoints(int32_t countA, int32_t countB);

// The bit of BoardSettingsRecord::changeMask that names each field.
namespace BoardSettingsChange
{
inline constexpr uint32_t Status = 0x1;
inline constexpr uint32_t BoardFlag = 0x2;
inline constexpr uint32_t Points = 0x4;
inline constexpr uint32_t ScreenRect = 0x8;
inline constexpr uint32_t BoardName = 0x10;
inline constexpr uint32_t BlockA = 0x20;
inline constexpr uint32_t BlockB = 0x40;
inline constexpr uint32_t BlockC = 0x80;
inline constexpr uint32_t BlockD = 0x100;
inline constexpr uint32_t ValueD = 0x200;
inline constexpr uint32_t FlagA = 0x400;
inline constexpr uint32_t ValueA = 0x800;
inline constexpr uint32_t ValueB = 0x1000;
inline constexpr uint32_t ValueC = 0x2000;
inline constexpr uint32_t FlagB = 0x4000;
inline constexpr uint32_t FlagC = 0x8000;
inline constexpr uint32_t FlagD = 0x10000;
inline constexpr uint32_t FlagE = 0x20000;
inline constexpr uint32_t FlagF = 0x40000;
inline constexpr uint32_t KindCode = 0x80000;
} // namespace BoardSettingsChange

// The board's rectangle, in the order the service keeps it.
struct BoardScreenRect
{
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;

    bool operator==(const BoardScreenRect&) const = default;
};

// The settings of one board, as the engine caches them.
struct BoardSettingsRecord
{
    // A record for a board that the cache does not hold.
    static BoardSettingsRecord MakeDefault(int32_t boardId);

    uint32_t changeMask = 0; // the bit of the field that the last local setter changed
    int32_t boardId = 0;
    uint8_t kindCode = 0;
    int32_t status = 0; // 0 open; 11, 12 and 13 also count as active
    bool boardFlag = false;
    int32_t pointCountA = 0;
    int32_t pointCountB = 0;
    std::array<BoardPoint, kMaxBoardPoints> points{}; // the first CoveredPoints(A, B) are meaningful
    BoardScreenRect screenRect;
    std::array<wchar_t, kBoardNameUnits> boardName{}; // NUL-terminated, at most 31 characters
    std::array<int32_t, 5> blockA{};
    std::array<int32_t, 5> blockB{};
    std::array<int32_t, 4> blockC{};
    std::array<int32_t, 4> blockD{};
    // The trailing section, which travels after all the records of a message.
    bool flagA = false;
    int32_t valueA = 0;
    int32_t valueB = 0;
    int32_t valueC = 0;
    bool flagB = false;
    bool flagC = false;
    bool flagD = false;
    bool flagE = false;
    int32_t valueD = 0;
    bool flagF = false;

    bool operator==(const BoardSettingsRecord&) const = default;
};

// The payload of the orientation message.
struct OrientationRecord
{
    OrientationRecord() = default;
    OrientationRecord(int32_t first, int32_t sixth) : value1(first), value6(sixth) {}

    // Copies CoveredPoints(countA, countB) entries from `source` and clears the rest.
    void SetAll(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, const wchar_t* text, int32_t a,
                int32_t b, const BoardPoint* source);
    // Each output may be null; `entriesOut` takes all kMaxBoardPoints entries.
    void GetAll(int32_t* v1, int32_t* v2, int32_t* v3, int32_t* v4, int32_t* v5, int32_t* v6, wchar_t* nameOut,
                int32_t* a, int32_t* b, BoardPoint* entriesOut) const;
    // At most capacity − 1 units and a NUL.
    void GetName(wchar_t* target, size_t capacity) const;
    void SetName(const wchar_t* text);

    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
    int32_t value4 = 0;
    int32_t value5 = 0;
    int32_t value6 = 0;
    std::array<wchar_t, kBoardNameUnits> name{};
    int32_t countA = 0;
    int32_t countB = 0;
    std::array<BoardPoint, kMaxBoardPoints> entries{};

    bool operator==(const OrientationRecord&) const = default;
};

// One group of the edge-points record: rowCount rows of rowLength values each, row after row.
struct EdgePointGroup
{
    // Sizes the values to the counts (negative counts as 0), keeping those that fit.
    void Resize(int32_t rows, int32_t length);
    std::span<const float> Row(int32_t row) const;
    std::span<float> Row(int32_t row);

    int32_t rowCount = 0;
    int32_t rowLength = 0;
    std::vector<float> values;

    bool operator==(const EdgePointGroup&) const = default;
};

// The payload of the edge-points message. It owns its rows.
struct EdgePointsRecord
{
    // A null source leaves the record as it is.
    void CopyFrom(const EdgePointsRecord* source);
    void Release();

    std::array<EdgePointGroup, 4> groups;
    std::array<float, 4> values{};

    bool operator==(const EdgePointsRecord&) const = default;
};
