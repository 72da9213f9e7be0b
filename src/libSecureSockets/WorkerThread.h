// The thread and the event that the library's workers are made of.
#pragma once

#include "foundation/Thread.h"
#include "framework/Handles.h"
#include "libSecureSockets/SocketCrypto.h"

#include <functional>

namespace libSecureSockets
{

// Runs one function. The destructor waits for it without limit, so the owner first tells the function to return, and
// declares this member after everything that the function uses.
class CWorkerThread final : public CThread
{
public:
    CWorkerThread(const char* name, std::function<void()> body) : CThread(name), m_body(std::move(body)) {}
    ~CWorkerThread() override { WaitForExit(INFINITE); }

private:
    void Run() override
    {
        m_body();
        ReleaseSSLThreadState();
    }

    const std::function<void()> m_body;
};

// An unnamed Windows event, initially clear. Any thread may call.
class CSignal
{
public:
    enum class Reset
    {
        Automatic, // By the wait that it ends.
        Never,
    };

    explicit CSignal(Reset reset = Reset::Automatic)
        : m_event(::CreateEventW(nullptr, reset == Reset::Never, FALSE, nullptr))
    {
    }

    void Set() const { ::SetEvent(m_event); }
    // False when the time runs out.
    bool Wait(DWORD milliseconds) const { return ::WaitForSingleObject(m_event, milliseconds) == WAIT_OBJECT_0; }
    HANDLE GetHandle() const { return m_event; }

private:
    CHandle m_event;
};

} // namespace libSecureSockets
