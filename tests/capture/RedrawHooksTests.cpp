#include "components/redrawhooks/RedrawHooks.h"
#include "foundation/ModulePaths.h"
#include "framework/Handles.h"
#include "sharing/capture/RedrawHooksWrapper.h"
#include "support/Waiting.h"

#include <cstring>
#include <gtest/gtest.h>

namespace CorvaneClient
{
namespace
{

// ---- The library itself, in another program's window

struct NotepadWindow
{
    // An EnumWindows callback. Returning FALSE stops the enumeration and makes EnumWindows itself
    // return FALSE, which StartNotepad negates to learn that the window was found. GetParent also
    // returns the owner of an owned popup, so such windows are passed over as well.
    static BOOL CALLBACK FindWindowOfProcess(HWND window, LPARAM self)
    {
        auto& notepad = *reinterpret_cast<NotepadWindow*>(self);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process != notepad.processId || !IsWindowVisible(window) || GetParent(window))
            return TRUE;
        notepad.window = window;
        return FALSE;
    }

    DWORD processId = 0;
    HWND window = nullptr;
};

class RedrawHooksLibrary : public testing::Test
{
protected:
    RedrawHooksLibrary()
    {
        m_library.Reset(LoadLibraryW((GetModuleDirectory() + L"\\..\\dist\\redrawhooks.dll").c_str()));
        // These are decorated C++ names, which encode the parameter types: a changed signature in
        // the library makes the lookup fail, and the pointer stays null. The tests therefore
        // assert the pointers before calling through them.
        install = Bind<RedrawHooksExports::Install>("?InstallHooks@@YAHHHHH@Z");
        uninstall = Bind<RedrawHooksExports::Uninstall>("?UninstallHooks@@YAXXZ");
        getNextUpdate = Bind<RedrawHooksExports::NextUpdate>("?GetNextUpdate@@YAHPAPAEPAH@Z");
    }

    // The body runs before the members are destroyed, so the hooks are removed while m_library
    // still holds the module. A test may have called uninstall already; it is then called a second
    // time here.
    ~RedrawHooksLibrary() override
    {
        if (uninstall)
            uninstall();
        if (m_process.Get())
            TerminateProcess(m_process.Get(), 0);
    }

    template <class Function>
    Function Bind(const char* name)
    {
        return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(m_library.Get(), name)));
    }

    // Returns null when the process can't be started or shows no window within the waiting time.
    // The process handle is kept so that the destructor can end Notepad.
    HWND StartNotepad()
    {
        STARTUPINFOW startup{sizeof startup};
        PROCESS_INFORMATION process{};
        // CreateProcessW may write to the command line it is given, so it has to be a modifiable
        // buffer and not a literal.
        std::wstring command = L"notepad.exe";
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            return nullptr;
        m_process.Reset(process.hProcess);
        CloseHandle(process.hThread);
        NotepadWindow notepad{process.dwProcessId};
        (void)WaitUntil(
            [&] { return !EnumWindows(NotepadWindow::FindWindowOfProcess, reinterpret_cast<LPARAM>(&notepad)); });
        return notepad.window;
    }

    // Everything queued since the last call.
    std::vector<RedrawRecord> TakeRecords()
    {
        std::uint8_t* block = nullptr;
        int count = 0;
        if (!getNextUpdate(&block, &count))
            return {};
        std::vector<RedrawRecord> records(count);
        std::memcpy(records.data(), block, count * sizeof(RedrawRecord));
        // The block belongs to the caller once it is handed over, and the records have been copied
        // out by now.
        GlobalFree(block);
        return records;
    }

    // One record alone must contain the whole rectangle; several that cover it together don't
    // count. For an expected (10, 10, 60, 40), a record (0, 0, 50, 50) gives the intersection (10,
    // 10, 50, 40), which differs, so the answer is no.
    static bool Covers(const std::vector<RedrawRecord>& records, const CRect& expected)
    {
        return std::ranges::any_of(records, [&](const RedrawRecord& record) {
            const CRect rect(record.left, record.top, record.right, record.bottom);
            return (rect & expected) == expected;
        });
    }

    // Takes records until one covers the screen rectangle.
    bool WaitForRecordCovering(const CRect& expected)
    {
        // Kept outside the lambda because each poll empties the queue: a record that matched once
        // will not come again.
        bool seen = false;
        return WaitUntil([&] { return seen = seen || Covers(TakeRecords(), expected); });
    }

    // On a busy machine the window manager can confirm an earlier place of the other program's window after a later
    // one was asked for, which puts the window back there: the window is placed again until it stands where asked.
    static bool PlaceUntilItStands(HWND window, const CRect& place)
    {
        // A poll that had to place the window reports false, so success always rests on a fresh
        // reading of where the window stands.
        return WaitUntil([&] {
            CRect now;
            GetWindowRect(window, &now);
            if (now == place)
                return true;
            SetWindowPos(window, nullptr, place.left, place.top, place.Width(), place.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return false;
        });
    }

    // Takes the records until the window has painted all that it had to: it paints what is invalid at once.
    bool WaitUntilPainted(HWND window)
    {
        const CRect invalid(10, 10, 20, 20);
        CRect expected = invalid;
        // Records are in screen coordinates, while InvalidateRect takes client ones. The rectangle
        // is mapped as its two corner points.
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&expected), 2);
        bool seen = false;
        return WaitUntil([&] {
            InvalidateRect(window, &invalid, TRUE);
            return seen = seen || Covers(TakeRecords(), expected);
        });
    }

    RedrawHooksExports::Install install = nullptr;
    RedrawHooksExports::Uninstall uninstall = nullptr;
    RedrawHooksExports::NextUpdate getNextUpdate = nullptr;

private:
    CModuleHandle m_library;
    CHandle m_process;
};

TEST_F(RedrawHooksLibrary, ReportsTheRepaintsOfAnotherProgramsWindow)
{
    ASSERT_TRUE(install && uninstall && getNextUpdate);
    ASSERT_NE(install(0, 0, 0, 0), 0);
    const HWND notepad = StartNotepad();
    ASSERT_NE(notepad, nullptr);
    SetWindowPos(notepad, HWND_TOPMOST, 200, 150, 400, 300, SWP_SHOWWINDOW);

    CRect client;
    GetClientRect(notepad, &client);
    const CRect invalid(10, 10, 60, 40);
    CRect expected = invalid;
    MapWindowPoints(notepad, nullptr, reinterpret_cast<POINT*>(&expected), 2);

    bool seen = false;
    EXPECT_TRUE(WaitUntil([&] {
        // The other program paints when it gets round to it, and the first paints may come before it is placed.
        InvalidateRect(notepad, &invalid, TRUE);
        seen = seen || Covers(TakeRecords(), expected);
        return seen;
    }));

    uninstall();
    // Drops what was queued before the hooks went, so that the last check speaks only of the
    // repaint that follows.
    TakeRecords();
    InvalidateRect(notepad, nullptr, TRUE);
    UpdateWindow(notepad);
    EXPECT_TRUE(TakeRecords().empty());
}

// Below may lie only the display's background, which no window paints: an idle screen must not wait for the periodic
// whole refresh to lose a closed notice.
TEST_F(RedrawHooksLibrary, ReportsThePlaceThatAWindowLeavesWhenItMovesOrHides)
{
    ASSERT_TRUE(install && uninstall && getNextUpdate);
    ASSERT_NE(install(0, 0, 0, 0), 0);
    const HWND notepad = StartNotepad();
    ASSERT_NE(notepad, nullptr);
    // This place and the second one share only (500, 300) to (600, 450), so painting the window at
    // its new place can't produce a record that covers all of the old one.
    const CRect first(200, 150, 600, 450);
    SetWindowPos(notepad, HWND_TOPMOST, first.left, first.top, first.Width(), first.Height(), SWP_SHOWWINDOW);
    ASSERT_TRUE(PlaceUntilItStands(notepad, first));
    // Also takes the records of the first paints, which cover this same place and could be
    // mistaken for the report of the move.
    ASSERT_TRUE(WaitUntilPainted(notepad));

    const CRect second(500, 300, 900, 600);
    ASSERT_TRUE(PlaceUntilItStands(notepad, second));
    EXPECT_TRUE(WaitForRecordCovering(first));

    ASSERT_TRUE(WaitUntilPainted(notepad));
    CRect last;
    // Read afresh rather than taken from the second rectangle, since the window manager may have
    // put the window elsewhere in the meantime.
    GetWindowRect(notepad, &last);
    ShowWindow(notepad, SW_HIDE);
    EXPECT_TRUE(WaitForRecordCovering(last));
}

TEST_F(RedrawHooksLibrary, HandsOverNothingWithoutChangesOrArguments)
{
    ASSERT_TRUE(getNextUpdate);
    // Neither start value is a possible answer, so the checks below prove that the call overwrote
    // both, even though it had nothing to hand over.
    std::uint8_t* block = reinterpret_cast<std::uint8_t*>(1);
    int count = -1;
    EXPECT_EQ(getNextUpdate(&block, &count), 0);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(getNextUpdate(nullptr, nullptr), 0);
}

// ---- The client's wrapper, over a library that hands out prepared records

struct FakeLibrary
{
    // The comma operator counts the call first and then returns the prepared result; 0 plays a
    // failed installation.
    static int Install(int, int, int, int) { return ++installs, installResult; }
    static void Uninstall() { ++uninstalls; }
    static int NextUpdate(std::uint8_t** records, int* count)
    {
        *count = static_cast<int>(queued.size());
        // At least one record's space is allocated, so an empty queue still yields a real block,
        // with a count of 0. The fake never frees it: the receiver owns it.
        auto* block = static_cast<RedrawRecord*>(
            GlobalAlloc(GMEM_FIXED, std::max<std::size_t>(1, queued.size()) * sizeof(RedrawRecord)));
        std::ranges::copy(queued, block);
        *records = reinterpret_cast<std::uint8_t*>(block);
        queued.clear();
        return handOver;
    }

    // The wrapper takes plain function pointers, which carry no object, so the state has to be
    // static. It outlives each test, and the fixture's constructor resets it.
    static inline int installs = 0;
    static inline int uninstalls = 0;
    static inline int installResult = 1;
    static inline int handOver = 1;
    static inline std::vector<RedrawRecord> queued;
};

class RedrawHooksWrapper : public testing::Test
{
protected:
    static constexpr CRect kLeft{0, 0, 100, 100};
    static constexpr CRect kRight{100, 0, 200, 100};

    RedrawHooksWrapper()
    {
        FakeLibrary::installs = FakeLibrary::uninstalls = 0;
        FakeLibrary::installResult = FakeLibrary::handOver = 1;
        FakeLibrary::queued.clear();
    }

    static void Queue(const CRect& rect)
    {
        FakeLibrary::queued.push_back({rect.left, rect.top, rect.right, rect.bottom, 1});
    }

    CRedrawHooksWrapper wrapper{{FakeLibrary::Install, FakeLibrary::Uninstall, FakeLibrary::NextUpdate}};
};

TEST_F(RedrawHooksWrapper, GivesEachDisplayItsPartOfAChangeWidenedByAPixel)
{
    ASSERT_TRUE(wrapper.AddDisplay(kLeft));
    ASSERT_TRUE(wrapper.AddDisplay(kRight));
    EXPECT_EQ(FakeLibrary::installs, 1);
    Queue({90, 10, 110, 20});    // straddles both
    Queue({150, 100, 160, 110}); // touches the right one from below

    CRegion left;
    EXPECT_TRUE(wrapper.GetUpdates(left, kLeft));
    // Widened by a pixel, the first record is (89, 9, 111, 21); the left display ends at 100,
    // which cuts it to (89, 9, 100, 21).
    EXPECT_EQ(left.GetBoundingBox(), CRect(89, 9, 100, 21));

    // The call for the left display drained the queue into the right one as well.
    CRegion right;
    EXPECT_TRUE(wrapper.GetUpdates(right, kRight));
    EXPECT_TRUE(right.ContainsPoint(105, 15));
    // The second record starts at row 100, just below the display, whose last row is 99. Widening
    // moves its top to 99, so that one row belongs to the display.
    EXPECT_TRUE(right.ContainsPoint(155, 99));
    EXPECT_FALSE(right.ContainsPoint(120, 50));

    CRegion again;
    wrapper.GetUpdates(again, kRight);
    EXPECT_TRUE(again.IsEmpty());
}

TEST_F(RedrawHooksWrapper, KeepsTheHooksUntilTheLastDisplayGoes)
{
    wrapper.AddDisplay(kLeft);
    // The same rectangle registered twice counts twice: the first removal leaves the hooks in
    // place, and only the second takes them out.
    wrapper.AddDisplay(kLeft);
    wrapper.RemoveDisplay(kLeft);
    EXPECT_EQ(FakeLibrary::uninstalls, 0);
    EXPECT_TRUE(wrapper.IsConnected());
    wrapper.RemoveDisplay(kRight); // never registered
    EXPECT_EQ(FakeLibrary::uninstalls, 0);
    wrapper.RemoveDisplay(kLeft);
    EXPECT_EQ(FakeLibrary::uninstalls, 1);
    EXPECT_FALSE(wrapper.IsConnected());

    wrapper.AddDisplay(kRight);
    EXPECT_EQ(FakeLibrary::installs, 2);
}

TEST_F(RedrawHooksWrapper, AnEmptyHandOverCountsAndHooksThatFailedReportNothing)
{
    wrapper.AddDisplay(kLeft);
    CRegion region;
    EXPECT_TRUE(wrapper.GetUpdates(region, kRight)); // a block with no records, for a display it does not know
    EXPECT_TRUE(region.IsEmpty());

    // Affects only the second wrapper, as the first has installed its hooks already. The record
    // queued below must not come through, although the fake library would hand it over.
    FakeLibrary::installResult = 0;
    CRedrawHooksWrapper unhooked({FakeLibrary::Install, FakeLibrary::Uninstall, FakeLibrary::NextUpdate});
    EXPECT_FALSE(unhooked.AddDisplay(kLeft));
    Queue(kLeft);
    EXPECT_FALSE(unhooked.GetUpdates(region, kLeft));
    EXPECT_TRUE(region.IsEmpty());
}

} // namespace
} // namespace CorvaneClient
