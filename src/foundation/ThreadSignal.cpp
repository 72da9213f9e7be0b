#include "foundation/ThreadSignal.h"

#include "foundation/Log.h"
#include "framework/Wnd.h"

#include <atomic>

class CThreadSignal::CReceiver : public CWnd
{
public:
    explicit CReceiver(std::function<void()> handler)
    {
        OnMessage(kSignalMessage, [this, handler = std::move(handler)] {
            m_raised = false;
            handler();
        });
        if (!CreateEx(0, nullptr, {}, 0, {}, HWND_MESSAGE))
            LogError(L"Could not create the window of a thread signal (error %u)", GetLastError());
    }

    void Raise()
    {
        if (!m_raised.exchange(true) && !PostMessageW(*this, kSignalMessage, 0, 0))
            m_raised = false;
    }

private:
    static constexpr UINT kSignalMessage = WM_USER;

    std::atomic<bool> m_raised = false;
};

CThreadSignal::CThreadSignal(std::function<void()> handler)
    : m_receiver(std::make_unique<CReceiver>(std::move(handler)))
{
}

CThreadSignal::~CThreadSignal() = default;

void CThreadSignal::Raise()
{
    m_receiver->Raise();
}
