// crash_probe.exe main|worker|timer [forced]: installs the client's crash handler, logs a line that the crash log must
// show, and then faults on the user-interface thread, on a worker thread, or by an exception in a timer callback.
#include "client/shell/CrashHandlerFunctions.h"
#include "foundation/Log.h"
#include "foundation/Timerable.h"

#include <string>

using namespace CorvaneClient;

namespace
{
constexpr int kTimerId = 1;
constexpr UINT kTimerMs = 10;

// Volatile, so that the compiler cannot know that it is null and drop the write.
int* volatile g_nowhere = nullptr;

// Not inlined, so that the crash log's first frame names it. The checked build would trap the write before the
// processor faults on it.
[[gnu::noinline, gnu::no_sanitize("null")]] void WriteThroughNull(int value)
{
    *g_nowhere = value;
}

DWORD WINAPI FaultingWorker(void*)
{
    WriteThroughNull(1);
    return 0;
}

class CFaultingTimer : public CTimerable
{
public:
    void OnTimer(int) override { throw std::runtime_error("a timer callback failed"); }
};

void RunMessageLoop()
{
    for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;)
        DispatchMessageW(&message);
}
} // namespace

int wmain(int count, wchar_t* arguments[])
{
    InstallCrashHandler();
    const std::wstring where = count > 1 ? arguments[1] : L"main";
    if (count > 2 && std::wstring(arguments[2]) == L"forced")
        SetForcedCrash();
    LogTrace(L"The probe is about to fault: %s", where);

    if (where == L"worker")
    {
        CreateThread(nullptr, 0, FaultingWorker, nullptr, 0, nullptr);
        RunMessageLoop();
    }
    else if (where == L"timer")
    {
        CFaultingTimer timer;
        timer.StartTimer(kTimerId, kTimerMs, false);
        RunMessageLoop();
    }
    WriteThroughNull(2);
    return 0;
}
