/*
 * Runs a subclass's Run on a Windows thread and lets the owner start, stop and await it. Start
 * launches ThreadProc, Stop signals the stop event that the body watches, and ThreadProc signals
 * the finished event that WaitForStop waits on.
 */
#include "boardsdk/ThreadBase.h"

#include "boardsdk/Exceptions.h"

CThreadBase::~CThreadBase()
{
    if (m_bRunning)
    {
        CThreadBase::Stop();
        CThreadBase::WaitForStop();
    }
}

void CThreadBase::Start()
{
    if (m_bRunning)
        return;
    // A restart needs both events cleared: a stop event left set would end the new body at once,
    // and a finished event left set would release WaitForStop early.
    if (m_thread)
    {
        // The previous body has ended, or the running flag would still be set.
        ::WaitForSingleObject(m_thread, INFINITE);
        m_thread.Reset();
        m_stopEvent.Reset();
        m_finishedEvent.Reset();
    }
    // Created suspended, so that the running flag and the priority are set before the body
    // executes its first instruction.
    m_thread.Reset(::CreateThread(nullptr, 0, &CThreadBase::ThreadProc, this, CREATE_SUSPENDED, nullptr));
    m_bRunning = bool(m_thread);
    if (!m_bRunning)
        throw CSocketLibException(0);
    ::SetThreadPriority(m_thread, m_priority);
    ::ResumeThread(m_thread);
}

void CThreadBase::Stop()
{
    if (m_bRunning)
        m_stopEvent.Set();
}

void CThreadBase::WaitForStop()
{
    if (m_bRunning && m_thread)
        ::WaitForSingleObject(m_finishedEvent.GetHandle(), INFINITE);
}

void CThreadBase::SetPriority(int priority)
{
    m_priority = priority;
    if (m_thread)
        ::SetThreadPriority(m_thread, priority);
}

int32_t CThreadBase::WaitForEvents(const HANDLE* handles, int32_t count, DWORD timeOutMs)
{
    if (count < 1 || count > MAXIMUM_WAIT_OBJECTS)
        return kWaitFailed;
    const DWORD result = ::WaitForMultipleObjects(static_cast<DWORD>(count), handles, FALSE, timeOutMs);
    if (result == WAIT_TIMEOUT)
        return kWaitTimedOut;
    // When several handles are signalled the lowest index is answered, so a stop event placed
    // first wins.
    if (result < WAIT_OBJECT_0 + static_cast<DWORD>(count))
        return static_cast<int32_t>(result - WAIT_OBJECT_0);
    return kWaitFailed; // WAIT_FAILED, or an abandoned mutex, which the bus never waits on.
}

DWORD WINAPI CThreadBase::ThreadProc(void* argument)
{
    auto* thread = static_cast<CThreadBase*>(argument);
    try
    {
        thread->Run();
    }
    catch (const CExceptionBase& exception)
    {
        exception.Print();
    }
    catch (const std::exception&)
    {
        // A failed allocation, say: the thread ends as if its body had returned.
    }
    // Reached after a normal return and after either catch, so a throwing body still releases
    // WaitForStop.
    thread->m_finishedEvent.Set();
    return 0;
}
