// The entry point of every test suite.
#include "framework/Win32.h"

#include <gmock/gmock.h>
#include <shlwapi.h>

#include <cstdio>
#include <cstdlib>

namespace
{
constexpr DWORD kTestTimeLimitMs = 5 * 60 * 1000;
constexpr wchar_t kMakerKey[] = L"SOFTWARE\\Quelm Technologies Inc.";

/// Starts each test without stored settings, and ends the suite when a test hangs.
class CTestIsolation : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override
    {
        SHDeleteKeyW(HKEY_CURRENT_USER, kMakerKey);
        SHDeleteKeyW(HKEY_LOCAL_MACHINE, kMakerKey);
        CreateTimerQueueTimer(&m_watchdog, nullptr, OnHung, nullptr, kTestTimeLimitMs, 0, WT_EXECUTEINTIMERTHREAD);
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        DeleteTimerQueueTimer(nullptr, m_watchdog, INVALID_HANDLE_VALUE);
    }

    static void CALLBACK OnHung(void*, BOOLEAN)
    {
        std::fputs("The test did not end in time.\n", stderr);
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
    }

    HANDLE m_watchdog = nullptr;
};

// A crash fails the suite, whatever the system's debugger would make of the exit code, and says where it was.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* exception)
{
    std::fprintf(stderr, "The suite crashed: exception 0x%08lX at %p.\n", exception->ExceptionRecord->ExceptionCode,
                 exception->ExceptionRecord->ExceptionAddress);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
    return EXCEPTION_EXECUTE_HANDLER;
}
} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("CORVANE_PRIVATE_DESKTOP"))
    {
        std::fputs("The tests erase the product's settings. Run them with scripts/test.\n", stderr);
        return EXIT_FAILURE;
    }
    SetUnhandledExceptionFilter(ReportCrash);
    testing::InitGoogleMock(&argc, argv);
    GTEST_FLAG_SET(color, "no");
    testing::UnitTest::GetInstance()->listeners().Append(std::make_unique<CTestIsolation>().release());
    return RUN_ALL_TESTS();
}
