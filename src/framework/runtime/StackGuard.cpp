// The canary of the stack protector (-fstack-protector-strong). GCC's own runtime seeds it from a constructor through a
// cryptographic provider, which loads libraries by name before the program has kept its own folder out of the search,
// and inside DllMain of a component. Defined here, the canary keeps that runtime out of every binary; it is seeded as
// Windows' compilers seed theirs, from what the kernel already tells without loading anything. RtlGenRandom is no way
// out: on Windows 7 it forwards to cryptbase.dll, which is not a KnownDLL.
#include "framework/Win32.h"

#include <x86intrin.h>

namespace
{

UINT_PTR MixedClocksAndIds()
{
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    const unsigned long long cycles = __rdtsc();
    UINT_PTR value = now.dwLowDateTime ^ now.dwHighDateTime;
    value ^= GetCurrentProcessId() ^ (static_cast<UINT_PTR>(GetCurrentThreadId()) << 8) ^ GetTickCount();
    value ^= static_cast<UINT_PTR>(counter.LowPart) ^ (static_cast<UINT_PTR>(counter.HighPart) << 16);
    value ^= static_cast<UINT_PTR>(cycles) ^ static_cast<UINT_PTR>(cycles >> 32);
    // Where the stack and this binary were placed.
    value ^= reinterpret_cast<UINT_PTR>(&now) ^ reinterpret_cast<UINT_PTR>(&MixedClocksAndIds);
    return value ? value : 0x2F5C9B31;
}

} // namespace

extern "C"
{
    // Compared on the way out of every protected function, so it must not change while one runs: the constructor below
    // runs before those of every other priority, when no function of ours is on the stack.
    void* __stack_chk_guard = nullptr;

    // A protected function found its frame overwritten. Nothing of the process can be trusted to run any more, the
    // crash report included.
    [[noreturn]] void __stack_chk_fail()
    {
        TerminateProcess(GetCurrentProcess(), static_cast<UINT>(STATUS_STACK_BUFFER_OVERRUN));
        __builtin_trap();
    }
}

namespace
{

[[gnu::constructor(101), gnu::no_stack_protector]] void SeedStackGuard()
{
    __stack_chk_guard = reinterpret_cast<void*>(MixedClocksAndIds());
}

} // namespace
