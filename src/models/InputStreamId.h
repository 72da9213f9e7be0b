// Tools, pointers and cursors are kept per input stream, and one integer names a stream:
//
//     0            the mouse
//     1 to 650     the client's own windows, ten ids to a window
//     the rest     board pointers: pointer n has the id n + 651, and a negative pointer is its own id
#pragma once

#include <optional>

namespace CorvaneClient
{

constexpr int kFirstMouseStreamId = 0;
constexpr int kMouseStreamCount = 1;
constexpr int kDefaultInputStreamId = kFirstMouseStreamId;

constexpr int kMaxWindowCount = 65;
constexpr int kStreamIdsPerWindow = 10;
constexpr int kFirstWindowStreamId = kFirstMouseStreamId + kMouseStreamCount;

constexpr int kBoardPointerStreamIdBase = kFirstWindowStreamId + kMaxWindowCount * kStreamIdsPerWindow;

enum class InputStreamClass
{
    None = 0,
    BoardPointer = 1,
    Mouse = 2,
    CorvaneWindow = 3
};

constexpr bool IsMouseStreamId(int id)
{
    return id >= kFirstMouseStreamId && id < kFirstWindowStreamId;
}

constexpr bool IsWindowStreamId(int id)
{
    return id >= kFirstWindowStreamId && id < kBoardPointerStreamIdBase;
}

constexpr bool IsBoardPointerStreamId(int id)
{
    return !IsMouseStreamId(id) && !IsWindowStreamId(id);
}

constexpr bool IsValidWindowIndex(int index)
{
    return index >= 0 && index < kMaxWindowCount;
}

constexpr InputStreamClass ClassifyInputStreamId(int id)
{
    if (IsBoardPointerStreamId(id))
        return InputStreamClass::BoardPointer;
    return IsWindowStreamId(id) ? InputStreamClass::CorvaneWindow : InputStreamClass::Mouse;
}

constexpr const wchar_t* InputStreamIdClassToText(int id)
{
    constexpr const wchar_t* kTexts[] = {L"IS_NONE", L"IS_BOARDPOINTER", L"IS_MOUSE", L"IS_CORVANEWINDOW"};
    return kTexts[static_cast<int>(ClassifyInputStreamId(id))];
}

constexpr int BoardPointerIndexToStreamId(int index)
{
    return index < 0 ? index : index + kBoardPointerStreamIdBase;
}

constexpr std::optional<int> StreamIdToBoardPointerIndex(int id)
{
    if (!IsBoardPointerStreamId(id))
        return std::nullopt;
    return id < 0 ? id : id - kBoardPointerStreamIdBase;
}

// The first id of the window's block.
constexpr std::optional<int> WindowIndexToStreamId(int index)
{
    if (!IsValidWindowIndex(index))
        return std::nullopt;
    return kFirstWindowStreamId + index * kStreamIdsPerWindow;
}

constexpr std::optional<int> StreamIdToWindowIndex(int id)
{
    if (!IsWindowStreamId(id))
        return std::nullopt;
    return (id - kFirstWindowStreamId) / kStreamIdsPerWindow;
}

constexpr std::optional<int> MouseIndexToStreamId(int index)
{
    if (index < 0 || index >= kMouseStreamCount)
        return std::nullopt;
    return kFirstMouseStreamId + index;
}

constexpr std::optional<int> StreamIdToMouseIndex(int id)
{
    if (!IsMouseStreamId(id))
        return std::nullopt;
    return id - kFirstMouseStreamId;
}

} // namespace CorvaneClient
