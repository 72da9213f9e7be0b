#include "client/shell/CrashHandlerFunctions.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace CorvaneClient
{
namespace
{
const std::string kImage = "MZ the reporter of this build";

std::span<const std::uint8_t> Bytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(CrashReporterFile, IsTheFileJustWrittenAndNeverOneThatStoodThereBefore)
{
    const CScratchFolder folder;
    const std::wstring usual = folder / L"CorvaneCrashReporter.exe";
    {
        const CrashReporterFile written = WriteCrashReporter(folder.Path() + L"\\", Bytes(kImage));
        EXPECT_EQ(written.path, usual);
        EXPECT_EQ(ReadWholeFile(usual), kImage);
    }

    // Another program holds the file at the usual place, which therefore stays as it was.
    folder.Write(L"CorvaneCrashReporter.exe", "MZ a stale or planted program");
    const CHandle other(CreateFileW(usual.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(other.Get());
    const CrashReporterFile fresh = WriteCrashReporter(folder.Path() + L"\\", Bytes(kImage));
    EXPECT_NE(fresh.path, usual);
    EXPECT_EQ(ReadWholeFile(fresh.path), kImage);
    EXPECT_TRUE(fresh.held) << "kept open, so that nobody replaces it meanwhile";

    EXPECT_EQ(WriteCrashReporter(folder / L"no such folder\\", Bytes(kImage)).path, L"");
}
} // namespace
} // namespace CorvaneClient
