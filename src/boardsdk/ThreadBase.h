// The base of every worker thread of the board bus.
//
// The owner calls Start, Stop and WaitForStop; Run is the body, on the new thread. Every body waits on the stop event
// as its first handle and ends when it is signalled. A thread may be started again once its body has ended.
#pragma once

#include "boardsdk/Locks.h"
#include "framework/Handles.h"

#include <cstdint>

class CThreadBase
{
public:
    // What WaitForEvents answers besides the index of a signalled handle.
    static constexpr int32_t kWaitFailed = -1;
    static constexpr int32_t kWaitTimedOut = -2;
    static constexpr DWORD kNoTimeOut = INFINITE;

    CThreadBase() = default;
    CThreadBase(const CThreadBase&) = delete;
    CThreadBase& operator=(const CThreadBase&) = delete;
    // Stops the thread and waits for it, when it runs. A subclass whose body uses its own members stops it first.
    virtual ~CThreadBase();

    // The body. It returns when the stop event is set, or when it has nothing more to do.
    virtual void Run() = 0;
    // Does nothing while running. Throws CSocketLibException when no thread can be created.
    virtual void Start();
    // Asks the body to end; it does not wait.
    virtual void Stop();
    // Waits without limit for the body to end. At once when it has ended or never ran.
    virtual void WaitForStop();

    void SetPriority(int priority);
    bool IsRunning() const { return m_bRunning; }

    // Waits until one of the handles is signalled and answers its index, kWaitTimedOut or kWaitFailed.
    static int32_t WaitForEvents(const HANDLE* handles, int32_t count, DWORD timeOutMs);

protected:
    HANDLE GetStopEvent() const { return m_stopEvent.GetHandle(); }
    // Only a body that may run again after it returned on its own clears it (the server's listening thread).
    void ClearRunning() { m_bRunning = false; }

private:
    static DWORD WINAPI ThreadProc(void* argument);

    CHandle m_thread;
    CWaitEvent m_stopEvent;
    bool m_bRunning = false;
    CWaitEvent m_finishedEvent;
    int m_priority = THREAD_PRIORITY_NORMAL;
};
