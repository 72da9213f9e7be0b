// For tests of leaks: the kernel handles that processes hold, from the system's table of them. Wine keeps no count of
// a process's own, and answers GetProcessHandleCount with 0.
#pragma once

#include "framework/Handles.h"
#include "framework/Win32.h"

#include <algorithm>
#include <map>
#include <vector>

// One entry of the system's table of open handles, as NtQuerySystemInformation lists it.
struct OpenHandle
{
    void* object;
    ULONG_PTR processId;
    ULONG_PTR handle;
    ULONG access;
    USHORT creatorBackTraceIndex;
    USHORT objectTypeIndex;
    ULONG attributes;
    ULONG reserved;
};

// The open handles of each process. Empty when the table cannot be read.
inline std::map<DWORD, DWORD> CountOpenHandles()
{
    constexpr ULONG kExtendedHandleInformation = 64;
    constexpr LONG kLengthMismatch = static_cast<LONG>(0xC0000004);
    using Query = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);
    const auto query = GetExport<Query>(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation");
    std::vector<ULONG_PTR> table(1 << 16); // the count and a reserved word, then the entries
    LONG status = kLengthMismatch;
    while (query && status == kLengthMismatch)
    {
        ULONG needed = 0;
        status = query(kExtendedHandleInformation, table.data(), static_cast<ULONG>(table.size() * sizeof table[0]),
                       &needed);
        if (status == kLengthMismatch)
            table.resize(std::max<size_t>(table.size() * 2, needed / sizeof table[0] + 1));
    }
    std::map<DWORD, DWORD> counts;
    if (!query || status < 0)
        return counts;
    const size_t room = (table.size() - 2) * sizeof table[0] / sizeof(OpenHandle);
    const auto* entries = reinterpret_cast<const OpenHandle*>(table.data() + 2);
    for (size_t index = 0; index < std::min<size_t>(table[0], room); ++index)
        ++counts[static_cast<DWORD>(entries[index].processId)];
    return counts;
}

// The handles that this process holds.
inline DWORD CountOwnHandles()
{
    DWORD count = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count != 0)
        return count;
    const auto counts = CountOpenHandles();
    const auto own = counts.find(GetCurrentProcessId());
    return own == counts.end() ? 0 : own->second;
}
