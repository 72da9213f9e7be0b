// Lets any thread have a handler run on the thread that created the signal, which must run a message loop.
// Signals raised before the handler starts are answered by one call. None arrives after destruction.
#pragma once

#include <functional>
#include <memory>

class CThreadSignal
{
public:
    explicit CThreadSignal(std::function<void()> handler);
    ~CThreadSignal();

    void Raise();

private:
    class CReceiver;

    std::unique_ptr<CReceiver> m_receiver;
};
