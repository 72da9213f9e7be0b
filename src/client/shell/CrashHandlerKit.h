// The crash-handler kit: the process's last-chance exception filter, the wording of the fault and a walk of the stack
// that faulted. The executable exports these functions, so that a tool or a component can reach them by name.
//
// They run while the process is falling over: they allocate nothing on the heap and take no lock of the client's.
// Only one thread at a time walks a stack; another thread that faults meanwhile is held until the process ends.
#pragma once

#include "framework/Win32.h"

extern "C"
{
    // Called, on the thread that faulted, for an exception that nothing handled.
    using CrashHandlerCallback = LONG(WINAPI*)(EXCEPTION_POINTERS* exception);

    // Replaces the process's unhandled-exception filter with one that calls `callback`.
    __declspec(dllexport) BOOL SetCrashHandlerFilter(CrashHandlerCallback callback);

    // "ACCESS_VIOLATION reading address 0x00000010 at Corvane.exe+0x1a2b3" and the like. Valid until the next call.
    __declspec(dllexport) const wchar_t* GetFaultReason(EXCEPTION_POINTERS* exception);

    // One frame of the stack that faulted, innermost first: "Corvane.exe+0x1a2b3 CClass::Method+0x12". The offset is
    // from the module's start, so addr2line finds the line at the module's preferred base plus that offset. Null once
    // the walk is over, and when "dbghelp.dll" cannot be had. `options` is a set of kStackTrace flags.
    __declspec(dllexport) const wchar_t* GetFirstStackTraceString(DWORD options, EXCEPTION_POINTERS* exception);
    __declspec(dllexport) const wchar_t* GetNextStackTraceString(DWORD options, EXCEPTION_POINTERS* exception);
}

// Flags of the stack-trace calls; the crash log asks for all of them.
inline constexpr DWORD kStackTraceModule = 0x1;     // the module and the offset in it
inline constexpr DWORD kStackTraceSymbol = 0x2;     // the nearest symbol that the debugging library knows
inline constexpr DWORD kStackTraceAddress = 0x4;    // the address in this process
inline constexpr DWORD kStackTraceParameters = 0x8; // the first four words above the frame
inline constexpr DWORD kStackTraceEverything =
    kStackTraceModule | kStackTraceSymbol | kStackTraceAddress | kStackTraceParameters;
