/*
 * Runs this thread's message queue by hand, so that windows can work while a test waits; the
 * dispatchers differ only in which waiting messages they take.
 */
#include "support/Waiting.h"

#include "framework/WinApp.h"

#include <climits>
#include <utility>

void PumpMessages()
{
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchQueuedMessage(message);
}

void DispatchPostedMessages()
{
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE))
        DispatchQueuedMessage(message);
}

void DispatchPostedMessagesButTimers()
{
    MSG message;
    bool dispatched = true;
    // Handling a message may post another in the range already emptied, so both ranges are tried
    // again until a whole pass finds nothing.
    while (std::exchange(dispatched, false))
    {
        for (const auto& [first, last] : {std::pair<UINT, UINT>(0, WM_TIMER - 1), {WM_TIMER + 1, UINT_MAX}})
        {
            while (PeekMessage(&message, nullptr, first, last, PM_REMOVE | PM_QS_POSTMESSAGE))
            {
                DispatchQueuedMessage(message);
                dispatched = true;
            }
        }
    }
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    constexpr DWORD kPollMs = 5;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (PumpMessages(); !condition(); PumpMessages())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // A message ends this wait early. The 5 ms are for conditions that another thread fulfils
        // without sending one.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
    }
    return true;
}
