// The board bus's locks and events. Every lock is recursive; every event is manual-reset. Any thread may use them.
#pragma once

#include "framework/Win32.h"

// A recursive lock over a Windows critical section.
class CSCriticalSection
{
public:
    CSCriticalSection() { ::InitializeCriticalSection(&m_section); }
    CSCriticalSection(const CSCriticalSection&) = delete;
    CSCriticalSection& operator=(const CSCriticalSection&) = delete;
    virtual ~CSCriticalSection() { ::DeleteCriticalSection(&m_section); }

    virtual void Lock() { ::EnterCriticalSection(&m_section); }
    virtual void Unlock() { ::LeaveCriticalSection(&m_section); }

private:
    CRITICAL_SECTION m_section;
};

// Holds a lock for its scope; built from no lock, it holds nothing.
class CCriticalSectionProtectScope
{
public:
    explicit CCriticalSectionProtectScope(CSCriticalSection* section) : m_section(section)
    {
        if (m_section)
            m_section->Lock();
    }
    explicit CCriticalSectionProtectScope(CSCriticalSection& section) : CCriticalSectionProtectScope(&section) {}
    CCriticalSectionProtectScope(const CCriticalSectionProtectScope&) = delete;
    CCriticalSectionProtectScope& operator=(const CCriticalSectionProtectScope&) = delete;
    ~CCriticalSectionProtectScope()
    {
        if (m_section)
            m_section->Unlock();
    }

private:
    CSCriticalSection* m_section;
};

// Holds one event handle, which the subclass creates and the base closes.
class CSEventBase
{
public:
    CSEventBase() = default;
    CSEventBase(const CSEventBase&) = delete;
    CSEventBase& operator=(const CSEventBase&) = delete;
    virtual ~CSEventBase() = default;

    HANDLE GetHandle() const { return m_handle; }

protected:
    HANDLE m_handle = nullptr; // Closed by the subclass, which knows how it was made.
};

// A manual-reset event. Set, Reset and IsSet do nothing (IsSet answers false) when the event could not be created.
class CWaitEvent : public CSEventBase
{
public:
    explicit CWaitEvent(bool initialState = false)
    {
        m_handle = ::CreateEventW(nullptr, TRUE, initialState ? TRUE : FALSE, nullptr);
    }
    ~CWaitEvent() override
    {
        const CCriticalSectionProtectScope hold(m_lock);
        if (m_handle)
            ::CloseHandle(m_handle);
        m_handle = nullptr;
    }

    virtual void Set()
    {
        const CCriticalSectionProtectScope hold(m_lock);
        if (m_handle)
            ::SetEvent(m_handle);
    }
    virtual void Reset()
    {
        const CCriticalSectionProtectScope hold(m_lock);
        if (m_handle)
            ::ResetEvent(m_handle);
    }
    virtual bool IsSet()
    {
        const CCriticalSectionProtectScope hold(m_lock);
        return m_handle && ::WaitForSingleObject(m_handle, 0) == WAIT_OBJECT_0;
    }

private:
    CSCriticalSection m_lock;
};
