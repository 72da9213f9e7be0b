#include "foundation/ModulePaths.h"
#include "sharing/capture/MonitorServiceInstaller.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

#include <shellapi.h>

namespace CorvaneClient
{
namespace
{

// The installer's arguments as it received them.
std::vector<std::wstring> SplitCommandLine(const std::string& bytes)
{
    // The file holds wide characters as raw bytes, so two bytes make one character on Windows.
    const std::wstring line(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    int count = 0;
    // Splits by the usual Windows quoting rules. The array and its strings are one block, so they
    // are copied before LocalFree releases it.
    wchar_t** arguments = CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::wstring> result(arguments, arguments + count);
    LocalFree(arguments);
    return result;
}

class MonitorService : public testing::Test
{
protected:
    // The members are set up before this body runs, so the placeholder file already exists. FALSE
    // lets the copy replace it.
    MonitorService() { CopyFileW((GetModuleDirectory() + L"\\fake_installer.exe").c_str(), executable.c_str(), FALSE); }

    // Declared first because folder and executable are made from it.
    const CScratchFolder scratch;
    const std::wstring folder = scratch / L"Data Folder\\";
    const std::wstring executable = scratch.Write(L"Data Folder\\monitorservice.exe");
};

TEST_F(MonitorService, RunsTheInstallerFromAFolderWithSpacesAndHeedsItsExitCode)
{
    const struct
    {
        const char* exitCode;
        bool installed;
    } cases[] = {{"0", true}, {"3", false}};
    for (const auto& [exitCode, installed] : cases)
    {
        scratch.Write(L"Data Folder\\exitcode.txt", exitCode);
        const CLogCapture log;
        EXPECT_EQ(InstallMonitorService(true, folder), installed) << exitCode;
        EXPECT_EQ(log.Contains(L"Mirror Driver Monitor Service installed successfully"), installed);
        // The path comes back as one argument despite its space, which shows that it was quoted.
        // Without quotes it would split at "Data Folder".
        EXPECT_EQ(SplitCommandLine(ReadWholeFile(scratch / L"Data Folder\\arguments.txt")),
                  (std::vector<std::wstring>{executable, L"-i"}));
    }
}

TEST_F(MonitorService, FailsWithoutTheExecutableAndCountsAnAbsentServiceAsUninstalled)
{
    DeleteFileW(executable.c_str());
    const CLogCapture log;
    EXPECT_FALSE(InstallMonitorService(true, folder));
    EXPECT_TRUE(log.Contains(L"couldn't find the monitorservice.exe file"));
    EXPECT_TRUE(InstallMonitorService(false, folder));
    EXPECT_TRUE(log.Contains(L"Mirror Driver Monitor Service already uninstalled"));
}

} // namespace
} // namespace CorvaneClient
