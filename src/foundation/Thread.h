// The base of the worker threads. The owner calls Start(); the thread ends when Run() returns.
//
// A subclass has its own stop signal. Its destructor must raise it and call WaitForExit(), because Run() uses members
// that are gone by the time the base destructor waits.
#pragma once

#include "framework/Handles.h"
#include "framework/Win32.h"

class CThread
{
public:
    static constexpr DWORD kDefaultStopTimeoutMs = 10000;

    // `name` is shown by debuggers. It is not copied: pass a literal.
    explicit CThread(const char* name) : m_name(name) {}
    // Waits for the thread for at most the stop time-out.
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // False when the thread cannot be created, or is still running from an earlier call.
    bool Start();
    // True when the thread ends within the time, which may be INFINITE; false when it was never started.
    bool WaitForExit(DWORD milliseconds) const;

    // Null and 0 before Start(). The handle stays owned by this object.
    HANDLE GetHandle() const { return m_handle; }
    DWORD GetId() const { return m_id; }

protected:
    // The thread's body.
    virtual void Run() {}

private:
    static unsigned __stdcall ThreadEntry(void* thread) noexcept;

    CHandle m_handle;
    DWORD m_id = 0;
    const char* m_name;
};

// Names a thread for an attached debugger; does nothing without one.
void SetThreadName(DWORD threadId, const char* name);
