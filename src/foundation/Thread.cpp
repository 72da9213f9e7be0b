#include "foundation/Thread.h"

#include <process.h>

namespace
{
constexpr DWORD kThreadNameException = 0x406D1388;
constexpr ULONG_PTR kThreadNameRecordType = 0x1000;

LONG CALLBACK ContinueAfterThreadName(EXCEPTION_POINTERS* exception)
{
    const bool isOurs = exception->ExceptionRecord->ExceptionCode == kThreadNameException;
    return isOurs ? EXCEPTION_CONTINUE_EXECUTION : EXCEPTION_CONTINUE_SEARCH;
}
} // namespace

CThread::~CThread()
{
    if (m_id != GetCurrentThreadId())
        WaitForExit(kDefaultStopTimeoutMs);
}

bool CThread::Start()
{
    if (m_handle && !WaitForExit(0))
        return false;

    unsigned id = 0;
    const auto handle = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &ThreadEntry, this, CREATE_SUSPENDED, &id));
    if (!handle)
        return false;

    // Stored while the thread is suspended, so that Run() sees them.
    m_handle.Reset(handle);
    m_id = id;
    const char* const name = m_name;
    ResumeThread(handle);
    SetThreadName(id, name);
    return true;
}

bool CThread::WaitForExit(DWORD milliseconds) const
{
    return m_handle && WaitForSingleObject(GetHandle(), milliseconds) == WAIT_OBJECT_0;
}

unsigned __stdcall CThread::ThreadEntry(void* thread) noexcept
{
    static_cast<CThread*>(thread)->Run();
    return 0;
}

void SetThreadName(DWORD threadId, const char* name)
{
    if (!IsDebuggerPresent())
        return;

    // The handler catches the exception when the debugger passes it on.
    void* const handler = AddVectoredExceptionHandler(TRUE, &ContinueAfterThreadName);
    if (!handler)
        return;
    const ULONG_PTR record[] = {kThreadNameRecordType, reinterpret_cast<ULONG_PTR>(name), threadId, 0};
    RaiseException(kThreadNameException, 0, std::size(record), record);
    RemoveVectoredExceptionHandler(handler);
}
