/*
 * Drives the download of the sharing components from a fake server into the client's data folder,
 * with the real signature check but with counters in place of both installations. A test offers
 * files, runs the download to its end, and then looks at the counters and at the files left in the
 * folder. The finished state says only that the work is over, not that anything was accepted. The
 * last test checks which files are asked for at all.
 */
#include "capture/CaptureFakes.h"
#include "controllers/files/FileTransferController.h"
#include "controllers/sharing/SharingSettingsController.h"
#include "foundation/ModulePaths.h"
#include "foundation/PublisherSignature.h"
#include "foundation/UserFolders.h"
#include "settings/Version.h"
#include "sharing/capture/MirrorDriverController.h"
#include "sharing/capture/MirrorDriverNames.h"
#include "sharing/capture/SharingDownloadController.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"
#include "support/Waiting.h"
#include "support/controllers/TestClient.h"

namespace CorvaneClient
{
namespace
{

// Installs nothing, and counts what it is asked to do.
struct CCountingDriver : IMirrorDriver
{
    // The count lives in the fixture, because the driver object is made by a factory and belongs
    // to the controller under test.
    explicit CCountingDriver(int& installs) : installs(installs) {}
    bool Connect() override { return false; }
    void Disconnect() override {}
    bool IsConnected() const override { return false; }
    bool IsInstalled() override { return true; }
    // An empty version is older than the 1.0 that the fixture sets as the server's, so the driver
    // counts as out of date although IsInstalled says it is there.
    FileVersion GetDriverVersion() override { return {}; }
    std::optional<MirrorDriverChange> GetNextChange() override { return std::nullopt; }
    HBITMAP GetCaptureBitmap() const override { return nullptr; }
    const BITMAPINFO* GetCaptureBitmapInfo() const override { return nullptr; }
    void* GetCaptureBits() const override { return nullptr; }
    void Refresh() override {}
    MirrorDriverInstallResult InstallMirrorDriver(const std::wstring&) override
    {
        ++installs;
        return MirrorDriverInstallResult::Installed;
    }

    int& installs;
};

std::string SignedSample(const wchar_t* name)
{
    return ReadWholeFile(GetModuleDirectory() + L"\\signed\\" + name + L".exe");
}

class SharingDownload : public testing::Test
{
protected:
    SharingDownload()
    {
        // Version 5.1 is Windows XP, the one system in the table of the last test for which the
        // driver and the monitor service are listed.
        machine.version = {VER_PLATFORM_WIN32_NT, 5, 1, 2600};
        driver.GetModel().SetDriverVersion({1, 0}); // the server wants a driver that is newer than none
        // Sets dataFolder, to which file names are appended directly, so it has to end with a
        // separator.
        EnsureVersionDataFolder(dataFolder, kClientVersion);
    }

    // The folder belongs to the client's version and not to one test, so files left behind would
    // be found by InDataFolder in the next test.
    ~SharingDownload() override
    {
        DeleteFileW((dataFolder + L"redrawhooks.dll").c_str());
        DeleteFileW((dataFolder + MirrorDriverNames::kMonitorServiceFile).c_str());
        CleanupMirrorDriverFiles(dataFolder);
    }

    // The five code files all get the same bytes, so one signed sample decides the outcome for all
    // of them. The other two files are plain text without a signature of their own.
    void OfferAll(const std::string& code)
    {
        for (const wchar_t* file :
             {L"redrawhooks.dll", L"monitorservice.exe", L"qulmdrv.dll", L"qulmexp.dll", L"qulmdrv.sys"})
            client.downloads.Offer(file, code);
        client.downloads.Offer(L"qulmdrv.inf", "[Version]");
        client.downloads.Offer(L"quelmmirror.cat", "catalogue");
    }

    // Also returns true when files were refused, cut off or never offered, so a caller has to
    // check the results separately.
    [[nodiscard]] bool Download()
    {
        downloads.StartComponentDownload();
        return WaitUntil(
            [&] { return downloads.GetSharingDownloadModel().GetDownloadState() == SharingDownloadState::Finished; });
    }

    bool InDataFolder(const std::wstring& file) const
    {
        return GetFileAttributesW((dataFolder + file).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    CTestClient client;
    CFakeCaptureMachine machine;
    int driverInstalls = 0;
    int serviceInstalls = 0;
    std::wstring dataFolder;
    // Declared after the counters that the lambdas use and before the download controller, which
    // is given this driver.
    CMirrorDriverController driver{client.manager,
                                   [this] { return std::make_unique<CCountingDriver>(driverInstalls); }};
    CSharingDownloadController downloads{
        client.manager, driver, {machine, [this] { return ++serviceInstalls, true; }, VerifyPublisherSignature}};
};

TEST_F(SharingDownload, InstallsAndKeepsOnlyWhatIsSignedByThePublisher)
{
    OfferAll(SignedSample(L"product"));
    ASSERT_TRUE(Download());
    EXPECT_EQ(serviceInstalls, 1);
    // The driver's files lead to a single installation, not one for each file.
    EXPECT_EQ(driverInstalls, 1);
    EXPECT_TRUE(InDataFolder(L"redrawhooks.dll"));
    EXPECT_TRUE(InDataFolder(L"qulmdrv.sys"));
}

TEST_F(SharingDownload, DeletesWhatAnotherPublisherSignedAndInstallsNothingOfIt)
{
    OfferAll(SignedSample(L"impostor"));
    const CLogCapture log;
    ASSERT_TRUE(Download());
    EXPECT_EQ(serviceInstalls, 0);
    EXPECT_EQ(driverInstalls, 0);
    EXPECT_TRUE(log.Contains(L"is not signed by the publisher"));
    // The list includes qulmdrv.inf, which is plain text: it goes together with the driver files
    // whose signature failed.
    for (const std::wstring file : {L"redrawhooks.dll", L"monitorservice.exe", L"qulmdrv.inf", L"qulmdrv.sys"})
        EXPECT_FALSE(InDataFolder(file)) << file;
}

TEST_F(SharingDownload, InstallsNothingOfADownloadThatWasCutOff)
{
    const std::string code = SignedSample(L"product");
    OfferAll(code);
    // Half of the bytes under the full announced size: the download ends early, and the service
    // must not be installed from what did arrive.
    client.downloads.Offer(L"monitorservice.exe", code.substr(0, code.size() / 2)).announcedSize =
        static_cast<std::uint32_t>(code.size());
    client.downloads.Offer(L"qulmdrv.sys", code.substr(0, 100)).announcedSize = 200;
    ASSERT_TRUE(Download());
    EXPECT_EQ(serviceInstalls, 0);
    EXPECT_EQ(driverInstalls, 0);
    EXPECT_TRUE(InDataFolder(L"redrawhooks.dll"));
    // This file came whole and correctly signed, but the driver is kept or dropped as a set, and
    // qulmdrv.sys was cut off. The hooks library depends on no other file and stays.
    EXPECT_FALSE(InDataFolder(L"qulmdrv.dll"));
}

TEST_F(SharingDownload, ListsOnlyWhatTheSystemAndTheUserCanUse)
{
    const WindowsVersion xp{VER_PLATFORM_WIN32_NT, 5, 1, 2600};
    const WindowsVersion vista{VER_PLATFORM_WIN32_NT, 6, 0, 6000};
    const WindowsVersion me{VER_PLATFORM_WIN32_WINDOWS, 4, 90, 3000};
    // The service and driver files need Windows XP, an administrator and an enabled driver all at
    // once; the three rows after the first take away one condition each. The order of the names
    // counts too, as the lists are compared as vectors.
    const struct
    {
        WindowsVersion version;
        bool administrator;
        MirrorDriverUse driverUse;
        std::vector<std::wstring> files;
    } cases[] = {
        {xp,
         true,
         MirrorDriverUse::Enabled,
         {L"redrawhooks.dll", L"monitorservice.exe", L"qulmdrv.dll", L"qulmexp.dll", L"qulmdrv.inf", L"qulmdrv.sys",
          L"quelmmirror.cat"}},
        {vista, true, MirrorDriverUse::Enabled, {L"redrawhooks.dll"}},
        {xp, false, MirrorDriverUse::Enabled, {L"redrawhooks.dll"}},
        {xp, true, MirrorDriverUse::Disabled, {L"redrawhooks.dll"}},
        {me, true, MirrorDriverUse::Enabled, {L"redrawhooks.dll", L"Hook16.dll", L"QuelmHook32.dll"}},
    };
    for (const auto& [version, administrator, driverUse, files] : cases)
    {
        machine.version = version;
        machine.administrator = administrator;
        client.manager.GetSharingSettingsController()->SetMirrorDriverState(driverUse);
        downloads.StartComponentDownload();
        std::vector<std::wstring> listed;
        for (const FileTransferEntry& entry : downloads.GetDownloadList())
            listed.push_back(entry.remoteFile);
        // A failure prints the major version and the flag side by side: 61 is version 6 with an
        // administrator.
        EXPECT_EQ(listed, files) << version.major << administrator;
        // The same controller serves every row, so each download has to end before the next row
        // starts one.
        ASSERT_TRUE(WaitUntil([&] {
            return downloads.GetSharingDownloadModel().GetDownloadState() == SharingDownloadState::Finished;
        })); // none of them is to be had
    }
}

} // namespace
} // namespace CorvaneClient
