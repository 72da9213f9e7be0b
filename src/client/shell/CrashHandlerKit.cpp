#include "client/shell/CrashHandlerKit.h"
#include "foundation/LibrarySearch.h"

#include <dbghelp.h>

#include <atomic>
#include <cwchar>
#include <iterator>
#include <utility>

namespace
{
constexpr size_t kTextLength = 512;
constexpr int kMaxFrames = 128;
constexpr int kParameterCount = 4;
constexpr DWORD kCppExceptionCode = 0xE06D7363;

// The kit's state lives in fixed storage: the heap may be what broke.
struct StackWalk
{
    bool active = false;
    int depth = 0;
    CONTEXT context{};
    STACKFRAME64 frame{};
};

struct DbgHelp
{
    using SymSetOptionsFunction = DWORD(WINAPI*)(DWORD);
    using SymInitializeFunction = BOOL(WINAPI*)(HANDLE, PCSTR, BOOL);
    using StackWalk64Function = BOOL(WINAPI*)(DWORD, HANDLE, HANDLE, LPSTACKFRAME64, PVOID,
                                              PREAD_PROCESS_MEMORY_ROUTINE64, PFUNCTION_TABLE_ACCESS_ROUTINE64,
                                              PGET_MODULE_BASE_ROUTINE64, PTRANSLATE_ADDRESS_ROUTINE64);
    using SymFromAddrFunction = BOOL(WINAPI*)(HANDLE, DWORD64, PDWORD64, PSYMBOL_INFO);

    bool tried = false;
    bool ready = false;
    SymSetOptionsFunction symSetOptions = nullptr;
    SymInitializeFunction symInitialize = nullptr;
    StackWalk64Function stackWalk = nullptr;
    PFUNCTION_TABLE_ACCESS_ROUTINE64 functionTableAccess = nullptr;
    PGET_MODULE_BASE_ROUTINE64 getModuleBase = nullptr;
    SymFromAddrFunction symFromAddr = nullptr;
};

constinit CrashHandlerCallback g_callback = nullptr;
constinit std::atomic<DWORD> g_faultingThread = 0;
constinit DbgHelp g_dbgHelp;
constinit StackWalk g_walk;
constinit wchar_t g_reason[kTextLength] = {};
constinit wchar_t g_frameText[kTextLength] = {};

template <class Function>
void Bind(HMODULE library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// Loaded on the first walk and kept for the rest of the process, which is short by then.
bool LoadDbgHelp()
{
    DbgHelp& help = g_dbgHelp;
    if (std::exchange(help.tried, true))
        return help.ready;
    const HMODULE library = LoadSystemLibrary(L"dbghelp.dll");
    if (!library)
        return false;
    Bind(library, "SymSetOptions", help.symSetOptions);
    Bind(library, "SymInitialize", help.symInitialize);
    Bind(library, "StackWalk64", help.stackWalk);
    Bind(library, "SymFunctionTableAccess64", help.functionTableAccess);
    Bind(library, "SymGetModuleBase64", help.getModuleBase);
    Bind(library, "SymFromAddr", help.symFromAddr);
    if (!help.symInitialize || !help.stackWalk || !help.functionTableAccess || !help.getModuleBase)
        return false;
    if (help.symSetOptions)
        help.symSetOptions(SYMOPT_UNDNAME | SYMOPT_DEFERRED_LOADS | SYMOPT_FAIL_CRITICAL_ERRORS);
    help.ready = help.symInitialize(GetCurrentProcess(), nullptr, TRUE) != FALSE;
    return help.ready;
}

struct ModuleOffset
{
    const wchar_t* name = L"?"; // points into the caller's buffer
    uintptr_t offset = 0;
};

// The module that holds the address, found from the memory itself, which needs no lock of the loader's.
ModuleOffset FindModule(uintptr_t address, wchar_t (&path)[MAX_PATH])
{
    MEMORY_BASIC_INFORMATION memory{};
    if (!VirtualQuery(reinterpret_cast<const void*>(address), &memory, sizeof(memory)) || !memory.AllocationBase)
        return {L"?", address};
    const auto module = static_cast<HMODULE>(memory.AllocationBase);
    if (!GetModuleFileNameW(module, path, MAX_PATH))
        return {L"?", address};
    const wchar_t* slash = std::wcsrchr(path, L'\\');
    return {slash ? slash + 1 : path, address - reinterpret_cast<uintptr_t>(module)};
}

const wchar_t* DescribeExceptionCode(DWORD code)
{
    struct Name
    {
        DWORD code;
        const wchar_t* text;
    };
    static constexpr Name kNames[] = {
        {EXCEPTION_ACCESS_VIOLATION, L"ACCESS_VIOLATION"},
        {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, L"ARRAY_BOUNDS_EXCEEDED"},
        {EXCEPTION_BREAKPOINT, L"BREAKPOINT"},
        {kCppExceptionCode, L"CPP_EXCEPTION"},
        {EXCEPTION_DATATYPE_MISALIGNMENT, L"DATATYPE_MISALIGNMENT"},
        {EXCEPTION_FLT_DENORMAL_OPERAND, L"FLT_DENORMAL_OPERAND"},
        {EXCEPTION_FLT_DIVIDE_BY_ZERO, L"FLT_DIVIDE_BY_ZERO"},
        {EXCEPTION_FLT_INEXACT_RESULT, L"FLT_INEXACT_RESULT"},
        {EXCEPTION_FLT_INVALID_OPERATION, L"FLT_INVALID_OPERATION"},
        {EXCEPTION_FLT_OVERFLOW, L"FLT_OVERFLOW"},
        {EXCEPTION_FLT_STACK_CHECK, L"FLT_STACK_CHECK"},
        {EXCEPTION_FLT_UNDERFLOW, L"FLT_UNDERFLOW"},
        {EXCEPTION_ILLEGAL_INSTRUCTION, L"ILLEGAL_INSTRUCTION"},
        {EXCEPTION_IN_PAGE_ERROR, L"IN_PAGE_ERROR"},
        {EXCEPTION_INT_DIVIDE_BY_ZERO, L"INT_DIVIDE_BY_ZERO"},
        {EXCEPTION_INT_OVERFLOW, L"INT_OVERFLOW"},
        {EXCEPTION_INVALID_DISPOSITION, L"INVALID_DISPOSITION"},
        {EXCEPTION_NONCONTINUABLE_EXCEPTION, L"NONCONTINUABLE_EXCEPTION"},
        {EXCEPTION_PRIV_INSTRUCTION, L"PRIV_INSTRUCTION"},
        {EXCEPTION_SINGLE_STEP, L"SINGLE_STEP"},
        {EXCEPTION_STACK_OVERFLOW, L"STACK_OVERFLOW"},
    };
    for (const Name& name : kNames)
    {
        if (name.code == code)
            return name.text;
    }
    return nullptr;
}

const wchar_t* DescribeAccess(ULONG_PTR kind)
{
    constexpr ULONG_PTR kWrite = 1;
    constexpr ULONG_PTR kExecute = 8;
    return kind == kWrite ? L"writing" : kind == kExecute ? L"executing" : L"reading";
}

void StartWalk(const EXCEPTION_POINTERS& exception)
{
    g_walk = {};
    g_walk.active = true;
    g_walk.context = *exception.ContextRecord;
    STACKFRAME64& frame = g_walk.frame;
    frame.AddrPC.Mode = frame.AddrFrame.Mode = frame.AddrStack.Mode = AddrModeFlat;
#if defined(_M_X64) || defined(__x86_64__)
    frame.AddrPC.Offset = g_walk.context.Rip;
    frame.AddrFrame.Offset = g_walk.context.Rbp;
    frame.AddrStack.Offset = g_walk.context.Rsp;
#else
    frame.AddrPC.Offset = g_walk.context.Eip;
    frame.AddrFrame.Offset = g_walk.context.Ebp;
    frame.AddrStack.Offset = g_walk.context.Esp;
#endif
}

DWORD MachineType()
{
#if defined(_M_X64) || defined(__x86_64__)
    return IMAGE_FILE_MACHINE_AMD64;
#else
    return IMAGE_FILE_MACHINE_I386;
#endif
}

bool StepWalk()
{
    if (!g_walk.active || g_walk.depth >= kMaxFrames)
        return g_walk.active = false;
    const DbgHelp& help = g_dbgHelp;
    const DWORD64 previous = g_walk.frame.AddrPC.Offset;
    const BOOL stepped =
        help.stackWalk(MachineType(), GetCurrentProcess(), GetCurrentThread(), &g_walk.frame, &g_walk.context, nullptr,
                       help.functionTableAccess, help.getModuleBase, nullptr);
    const bool stuck = g_walk.depth > 0 && g_walk.frame.AddrPC.Offset == previous;
    if (!stepped || g_walk.frame.AddrPC.Offset == 0 || stuck)
        return g_walk.active = false;
    ++g_walk.depth;
    return true;
}

// Appends to the frame text, cutting what does not fit.
template <class... Arguments>
void Append(size_t& used, const wchar_t* format, Arguments... arguments)
{
    if (used >= kTextLength - 1)
        return;
    const int written = _snwprintf(g_frameText + used, kTextLength - 1 - used, format, arguments...);
    used = written < 0 ? kTextLength - 1 : used + static_cast<size_t>(written);
    g_frameText[used] = 0;
}

void AppendSymbol(size_t& used, DWORD64 address)
{
    if (!g_dbgHelp.symFromAddr)
        return;
    constexpr size_t kMaxName = 256;
    alignas(SYMBOL_INFO) static char storage[sizeof(SYMBOL_INFO) + kMaxName];
    auto* symbol = reinterpret_cast<SYMBOL_INFO*>(storage);
    *symbol = {};
    symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
    symbol->MaxNameLen = kMaxName;
    DWORD64 displacement = 0;
    if (g_dbgHelp.symFromAddr(GetCurrentProcess(), address, &displacement, symbol))
        Append(used, L" %S+0x%x", symbol->Name, static_cast<unsigned>(displacement));
}

const wchar_t* DescribeFrame(DWORD options)
{
    const DWORD64 address = g_walk.frame.AddrPC.Offset;
    g_frameText[0] = 0;
    size_t used = 0;
    if (options & kStackTraceModule)
    {
        wchar_t path[MAX_PATH];
        const ModuleOffset module = FindModule(static_cast<uintptr_t>(address), path);
        Append(used, L"%s+0x%x", module.name, static_cast<unsigned>(module.offset));
    }
    if (options & kStackTraceAddress)
        Append(used, L" [%p]", reinterpret_cast<void*>(static_cast<uintptr_t>(address)));
    if (options & kStackTraceSymbol)
        AppendSymbol(used, address);
    if (options & kStackTraceParameters)
    {
        Append(used, L" (");
        for (int index = 0; index < kParameterCount; ++index)
            Append(used, index ? L" %08I64x" : L"%08I64x", g_walk.frame.Params[index]);
        Append(used, L")");
    }
    return g_frameText;
}

LONG WINAPI KitFilter(EXCEPTION_POINTERS* exception)
{
    // A second thread that faults while the first is being reported waits for the end of the process.
    DWORD expected = 0;
    if (!g_faultingThread.compare_exchange_strong(expected, GetCurrentThreadId()) && expected != GetCurrentThreadId())
        Sleep(INFINITE);
    return g_callback ? g_callback(exception) : EXCEPTION_CONTINUE_SEARCH;
}
} // namespace

BOOL SetCrashHandlerFilter(CrashHandlerCallback callback)
{
    g_callback = callback;
    SetUnhandledExceptionFilter(callback ? KitFilter : nullptr);
    return TRUE;
}

const wchar_t* GetFaultReason(EXCEPTION_POINTERS* exception)
{
    if (!exception || !exception->ExceptionRecord)
        return L"unknown fault";
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    wchar_t path[MAX_PATH];
    const ModuleOffset module = FindModule(reinterpret_cast<uintptr_t>(record.ExceptionAddress), path);
    const wchar_t* name = DescribeExceptionCode(record.ExceptionCode);
    constexpr DWORD kAccessParameters = 2;
    if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= kAccessParameters)
    {
        _snwprintf(g_reason, std::size(g_reason) - 1, L"%s %s address %p at %s+0x%x", name,
                   DescribeAccess(record.ExceptionInformation[0]),
                   reinterpret_cast<void*>(record.ExceptionInformation[1]), module.name,
                   static_cast<unsigned>(module.offset));
    }
    else if (name)
    {
        _snwprintf(g_reason, std::size(g_reason) - 1, L"%s at %s+0x%x", name, module.name,
                   static_cast<unsigned>(module.offset));
    }
    else
    {
        _snwprintf(g_reason, std::size(g_reason) - 1, L"exception 0x%08x at %s+0x%x",
                   static_cast<unsigned>(record.ExceptionCode), module.name, static_cast<unsigned>(module.offset));
    }
    return g_reason;
}

const wchar_t* GetFirstStackTraceString(DWORD options, EXCEPTION_POINTERS* exception)
{
    if (!exception || !exception->ContextRecord || !LoadDbgHelp())
        return nullptr;
    StartWalk(*exception);
    return StepWalk() ? DescribeFrame(options) : nullptr;
}

const wchar_t* GetNextStackTraceString(DWORD options, EXCEPTION_POINTERS* /*exception*/)
{
    return StepWalk() ? DescribeFrame(options) : nullptr;
}
