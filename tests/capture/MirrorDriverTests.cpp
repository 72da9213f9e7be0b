/*
 * Drives the mirror driver wrapper from connecting to disconnecting, and through installation,
 * against a fake driver and fake installation steps. A test paints into the driver's frame and
 * queues changed rectangles, then checks which pixels arrived on the wrapper's own surface and
 * what was written to the registry and the display settings. Connect copies the whole frame, while
 * GetNextChange copies only the rows of one change. Failures are told apart by their log lines, so
 * a log capture has to exist before the call it watches.
 */
#include "capture/FakeMirrorDriver.h"
#include "sharing/capture/MirrorDriverNames.h"
#include "sharing/capture/MirrorDriverWrapper.h"
#include "support/LogCapture.h"
#include "support/Waiting.h"

#include <atomic>

namespace CorvaneClient
{
namespace
{

// The blue byte is the lowest of the 32 bits, the green one the next.
constexpr std::uint32_t kBlue = 0x000000FF;
constexpr std::uint32_t kGreen = 0x0000FF00;

// Steps of an installation, as the test wants them to go.
struct CFakeSetup : IMirrorDriverSetup
{
    bool Prepare(const std::wstring& path) override
    {
        infPath = path;
        return true;
    }
    bool FindDevice() override { return deviceExists; }
    bool UpdateDriver(const std::wstring&) override
    {
        // Keeps the installation busy for as long as the test wants. The test clears hold from its
        // own thread, which is why it is atomic.
        while (hold)
            Sleep(10);
        return updates;
    }
    bool CreateDevice() override { return ++created, true; }
    void RemoveCreatedDevice() override { ++removed; }
    bool GrantLocalUsersAccess() override { return ++granted, true; }

    std::wstring infPath;
    bool deviceExists = false;
    bool updates = true;
    std::atomic<bool> hold = false;
    // The counters are atomic because a timed-out installation still changes them on its own
    // thread while the test reads them.
    std::atomic<int> created = 0;
    std::atomic<int> removed = 0;
    std::atomic<int> granted = 0;
};

class MirrorDriver : public testing::Test
{
protected:
    // Uses the same bottom-up layout as CFakeMirrorDriver::FramePixel, but the wrapper's surface
    // has no header before the pixels. The wrapper must be connected, as its bits are null
    // otherwise.
    std::uint32_t SurfacePixel(int x, int y) const
    {
        const auto* bits = static_cast<const std::uint8_t*>(wrapper.GetCaptureBits());
        std::uint32_t colour;
        std::memcpy(&colour, bits + ((CFakeMirrorDriver::kHeight - 1 - y) * CFakeMirrorDriver::kWidth + x) * 4,
                    sizeof colour);
        return colour;
    }

    // The wrapper is built from driver and setup, so it has to stay declared after them; it is
    // then also destroyed first.
    CFakeMirrorDriver driver;
    // Shared, so an installation that outlives its call can keep the steps alive.
    std::shared_ptr<CFakeSetup> setup = std::make_shared<CFakeSetup>();
    // The last argument limits how long InstallMirrorDriver waits for the installation.
    CMirrorDriverWrapper wrapper{driver, [this] { return setup; }, std::chrono::milliseconds(400)};
};

TEST_F(MirrorDriver, AttachesCopiesTheFrameReportsChangesAndDetaches)
{
    driver.Paint(5, 5, kBlue);
    ASSERT_TRUE(wrapper.Connect());
    EXPECT_EQ(driver.AttachValue(std::wstring(MirrorDriverNames::kServicesKey) + L"\\DEVICE0"), 1u);
    EXPECT_EQ(driver.AttachValue(std::wstring(MirrorDriverNames::kVideoKey) + L"\\{1234-ABCD}\\0000"), 1u);
    // The mode is set twice: first with the flag that stores it in the registry, then with no
    // flags.
    ASSERT_EQ(driver.settingsApplied.size(), 2u);
    EXPECT_EQ(driver.settingsApplied[0].first, static_cast<DWORD>(CDS_UPDATEREGISTRY));
    EXPECT_EQ(driver.settingsApplied[1].first, 0u);
    EXPECT_EQ(driver.mappedFor, static_cast<std::uint32_t>(CFakeMirrorDriver::kAssignedClientId));
    EXPECT_EQ(driver.refreshes, 1);
    EXPECT_EQ(SurfacePixel(5, 5), kBlue); // the first frame, whole

    // A change copies its rows and the one above, and nothing else.
    driver.Paint(10, 19, kGreen);
    driver.Paint(12, 20, kGreen);
    driver.Paint(30, 30, kGreen);
    // The rectangle covers rows 20 to 23. Row 19 is copied as well because it is the one above,
    // while (30, 30) lies outside and keeps its old colour on the surface although the driver has
    // drawn it.
    driver.changes.push_back({8, 20, 16, 24});
    const std::optional<MirrorDriverChange> change = wrapper.GetNextChange();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->rect, CRect(8, 20, 16, 24));
    EXPECT_EQ(change->bitmap, wrapper.GetCaptureBitmap());
    EXPECT_EQ(SurfacePixel(12, 20), kGreen);
    EXPECT_EQ(SurfacePixel(10, 19), kGreen);
    EXPECT_NE(SurfacePixel(30, 30), kGreen);
    // The single queued change has been taken, so there is nothing more to report.
    EXPECT_FALSE(wrapper.GetNextChange());

    wrapper.Disconnect();
    EXPECT_FALSE(wrapper.IsConnected());
    EXPECT_EQ(driver.clients, 0);
    EXPECT_EQ(driver.openDCs, 0);
    EXPECT_EQ(driver.AttachValue(MirrorDriverNames::kServicesKey), 0u);
    EXPECT_EQ(driver.settingsApplied.back().second, 0u); // an empty mode takes the device off the desktop
    EXPECT_EQ(wrapper.GetCaptureBits(), nullptr);
}

TEST_F(MirrorDriver, ClipsAChangeThatReachesOffTheScreenAndCopiesFromTheTopRow)
{
    ASSERT_TRUE(wrapper.Connect());
    driver.Paint(0, 0, kGreen);
    driver.Paint(63, 47, kGreen);
    // Reaches over the left, right and bottom edges and is cut to the 64 by 48 screen. It starts
    // at row 0, which has no row above it, so the copy must not step back one row here.
    driver.changes.push_back({-5, 0, 100, 60});
    const CLogCapture log;
    const auto change = wrapper.GetNextChange();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->rect, CRect(0, 0, 64, 48));
    EXPECT_TRUE(log.Contains(L"out of the bound of screen"));
    EXPECT_EQ(SurfacePixel(0, 0), kGreen);
    EXPECT_EQ(SurfacePixel(63, 47), kGreen);
}

TEST_F(MirrorDriver, LeavesTheDriverAttachedWhileAnotherProgramUsesIt)
{
    // Another program is registered already, so connecting makes 2 clients. The driver then says
    // that this is not the last one, and disconnecting gives back its own registration but leaves
    // the attach value at 1.
    driver.clients = 1;
    ASSERT_TRUE(wrapper.Connect());
    const CLogCapture log;
    wrapper.Disconnect();
    EXPECT_EQ(driver.clients, 1);
    EXPECT_EQ(driver.AttachValue(MirrorDriverNames::kServicesKey), 1u);
    EXPECT_TRUE(log.Contains(L"This is not the last app using the driver"));
}

TEST_F(MirrorDriver, AnOldDriverThatServesOneClientRefusesASecondAndIsDetachedAgain)
{
    driver.clients = 1;
    // The fake now answers 0 when asked whether it supports several clients. With the other
    // program registered, Connect fails on both of its tries.
    driver.multipleClients = false;
    const CLogCapture log;
    EXPECT_FALSE(wrapper.Connect());
    EXPECT_TRUE(log.Contains(L"does not support multiple clients"));
    EXPECT_TRUE(log.Contains(L"Second try to connect to mirror driver failed"));
    EXPECT_EQ(driver.clients, 1); // each try released its registration
    EXPECT_EQ(driver.openDCs, 0);
    EXPECT_EQ(driver.AttachValue(MirrorDriverNames::kServicesKey), 0u);
    EXPECT_EQ(wrapper.GetCaptureBits(), nullptr);
}

TEST_F(MirrorDriver, WithoutTheDeviceNothingConnectsAndNoVersionIsReported)
{
    driver.installed = false;
    // The file has a version, but without the device an empty one is reported. Connect must also
    // stop before it sends an escape or writes to the registry.
    driver.driverVersion = FileVersion{1, 2};
    EXPECT_FALSE(wrapper.IsInstalled());
    EXPECT_EQ(wrapper.GetDriverVersion(), FileVersion{});
    EXPECT_FALSE(wrapper.Connect());
    EXPECT_TRUE(driver.escapes.empty());
    EXPECT_TRUE(driver.values.empty());

    // The earlier failure is not remembered: the device is found as soon as it appears.
    driver.installed = true;
    EXPECT_TRUE(wrapper.IsInstalled());
    EXPECT_EQ(wrapper.GetDriverVersion(), (FileVersion{1, 2}));
}

TEST_F(MirrorDriver, AChangedScreenModeHasTheNextConnectLookForTheDriverAgain)
{
    // Uses the back end without the wrapper, as IsInfoFound is checked directly.
    CWinMirrorDriver backEnd(driver);
    ASSERT_TRUE(backEnd.ConnectWithQuelmMirrorDriver());
    driver.screen.width = 1024;
    backEnd.Disconnect();
    EXPECT_FALSE(backEnd.IsInfoFound());

    // The fake counts every enumeration since the start, so only a rise after this point shows a
    // new search.
    const int before = driver.enumerations;
    driver.screen.width = CFakeMirrorDriver::kWidth;
    ASSERT_TRUE(backEnd.ConnectWithQuelmMirrorDriver());
    EXPECT_GT(driver.enumerations, before);
}

TEST_F(MirrorDriver, RefusesAScreenOfFewerThan256Colours)
{
    // Four bits give 16 colours. The refusal comes before any escape is sent.
    driver.screen.bitsPerPixel = 4;
    const CLogCapture log;
    EXPECT_FALSE(wrapper.IsInstalled());
    EXPECT_FALSE(wrapper.Connect());
    EXPECT_TRUE(log.Contains(L"only supports higher than 8 bit system color depth"));
    EXPECT_TRUE(driver.escapes.empty());
}

TEST_F(MirrorDriver, InstallsANewDeviceAndRemovesItWhenItsDriverFails)
{
    EXPECT_EQ(wrapper.InstallMirrorDriver(L"C:\\data\\"), MirrorDriverInstallResult::Installed);
    EXPECT_EQ(setup->infPath, L"C:\\data\\qulmdrv.inf");
    EXPECT_EQ(setup->created, 1);
    EXPECT_EQ(setup->granted, 1);

    // The fake still reports no device, so a second one is created. Its driver update fails, and
    // the device just created is removed again.
    setup->updates = false;
    EXPECT_EQ(wrapper.InstallMirrorDriver(L"C:\\data\\"), MirrorDriverInstallResult::Failed);
    EXPECT_EQ(setup->removed, 1);

    // With a device already present the update fails too, but created stays at 2 because no new
    // one was made.
    setup->deviceExists = true; // only its driver is updated
    EXPECT_EQ(wrapper.InstallMirrorDriver(L"C:\\data\\"), MirrorDriverInstallResult::Failed);
    EXPECT_EQ(setup->created, 2);
}

TEST_F(MirrorDriver, AnInstallationThatTakesTooLongTimesOutAndFinishesOnItsOwn)
{
    // UpdateDriver now loops past the wrapper's limit of 400 milliseconds, so the call returns
    // while the installation is still under way.
    setup->hold = true;
    const CLogCapture log;
    EXPECT_EQ(wrapper.InstallMirrorDriver(L"C:\\data\\"), MirrorDriverInstallResult::TimedOut);
    EXPECT_TRUE(log.Contains(L"setting thread to auto delete"));
    setup->hold = false;
    // The installation goes on in its own thread once hold is cleared, so its last effect has to
    // be waited for and not checked at once.
    EXPECT_TRUE(WaitUntil([&] { return setup->granted == 1; }));
}

} // namespace
} // namespace CorvaneClient
