// For tests of threads left behind or made for nothing: the threads of this process, from the system's list of them.
#pragma once

#include "framework/Handles.h"
#include "framework/Win32.h"

#include <cstddef>

#include <tlhelp32.h>

inline std::size_t CountOwnThreads()
{
    const CHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{.dwSize = sizeof(entry)};
    std::size_t count = 0;
    for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == ::GetCurrentProcessId();
    return count;
}
