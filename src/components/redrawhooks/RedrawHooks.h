// The redraw hooks: which parts of the screen the windows of this desktop have repainted. The client downloads this
// library and calls it through RedrawHooksWrapper.h, by the decorated names in Exports.def.
//
// The hooks run inside every process that paints a window, and leave rectangles, in screen coordinates, in a queue that
// the processes share. Any thread of the capturing process may call these, one at a time.
#pragma once

#include <windows.h>

#include <cstdint>

#pragma pack(push, 1)
// One queued change, as GetNextUpdate hands it over.
struct RedrawRecord
{
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
    std::uint8_t kind; // a RedrawKind
};
#pragma pack(pop)
static_assert(sizeof(RedrawRecord) == 17);

enum class RedrawKind : std::uint8_t
{
    Client = 1,  // the window painted its client area
    Frame = 2,   // its frame and caption
    Moved = 3,   // it moved, changed size, appeared or went
    Overflow = 4 // the queue was full: anything on the virtual screen may have changed
};

extern "C"
{
    // The arguments are reserved and ignored. Non-zero when the hooks are in place.
    int InstallHooks(int, int, int, int);
    void UninstallHooks();
    // Non-zero when there were changes: then `records` is a GlobalAlloc block of `count` records that the caller frees.
    int GetNextUpdate(std::uint8_t** records, int* count);
}
