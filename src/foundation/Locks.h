// A critical section, and scoped locks that a block may release early.
// Prefer std::mutex where the lock need not be re-entered by the thread that holds it.
#pragma once

#include "framework/Win32.h"

#include <utility>

class CCriticalSection : public CRITICAL_SECTION
{
public:
    CCriticalSection() { InitializeCriticalSection(this); }
    ~CCriticalSection() { DeleteCriticalSection(this); }
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;
};

class CCriticalSectionLock
{
public:
    explicit CCriticalSectionLock(CRITICAL_SECTION& section) : m_section(&section) { EnterCriticalSection(m_section); }
    ~CCriticalSectionLock() { Unlock(); }
    CCriticalSectionLock(const CCriticalSectionLock&) = delete;
    CCriticalSectionLock& operator=(const CCriticalSectionLock&) = delete;

    // Returns the section that was left, or null when it had been left already.
    CRITICAL_SECTION* Unlock()
    {
        if (m_section)
            LeaveCriticalSection(m_section);
        return std::exchange(m_section, nullptr);
    }

private:
    CRITICAL_SECTION* m_section;
};

// Takes one count of a semaphore, waiting without limit. Does not own the handle.
class CSemaphoreLock
{
public:
    explicit CSemaphoreLock(HANDLE semaphore) : m_semaphore(semaphore) { WaitForSingleObject(m_semaphore, INFINITE); }
    ~CSemaphoreLock() { Unlock(); }
    CSemaphoreLock(const CSemaphoreLock&) = delete;
    CSemaphoreLock& operator=(const CSemaphoreLock&) = delete;

    // False when the count had been given back already.
    bool Unlock() { return m_semaphore && ReleaseSemaphore(std::exchange(m_semaphore, nullptr), 1, nullptr); }

private:
    HANDLE m_semaphore;
};
