#include "foundation/EventLog.h"
#include "foundation/FileVersionInfo.h"
#include "foundation/Identifiers.h"
#include "foundation/StringUtils.h"
#include "foundation/WindowsVersion.h"
#include "settings/Registry.h"
#include "support/ScratchFile.h"

#include <gtest/gtest.h>

namespace
{
template <class... Predicates>
std::string Answers(const WindowsVersion& version, Predicates... predicates)
{
    return {(predicates(version) ? 'y' : '-')...};
}
} // namespace

TEST(WindowsVersion, OrdersTheNTFamily)
{
    constexpr DWORD kNT = VER_PLATFORM_WIN32_NT;
    const std::pair<WindowsVersion, const char*> cases[] = {
        {{kNT, 4, 0, 1381, L"Service Pack 5"}, "y-------"},
        {{kNT, 4, 0, 1381, L"Service Pack 6a"}, "yy------"},
        {{kNT, 5, 0, 2195, L"Service Pack 4"}, "-yy-----"},
        {{kNT, 5, 1, 2600, L"Service Pack 1"}, "-yyy----"},
        {{kNT, 5, 1, 2600, L"Service Pack 3"}, "-yyyy---"},
        {{kNT, 5, 2, 3790}, "-yyy----"},
        {{kNT, 6, 0, 6000}, "-yyyyy--"},
        {{kNT, 6, 1, 7601}, "-yyyyyy-"},
        {{kNT, 10, 0, 19045}, "-yyyyyy-"},
        {{}, "--------"},
    };
    for (const auto& [version, expected] : cases)
        EXPECT_EQ(Answers(version, IsWindowsNT4, IsWindowsNT4SP6OrLater, IsWindows2000OrLater, IsWindowsXPOrLater,
                          IsWindowsXPSP2OrLater, IsWindowsVistaOrLater, IsWindows7OrLater, IsWindows9xFamily),
                  expected)
            << version.major << '.' << version.minor;
    EXPECT_TRUE(IsWindowsXPOrLater());
}

TEST(WindowsVersion, OrdersThe95Family)
{
    constexpr DWORD k95 = VER_PLATFORM_WIN32_WINDOWS;
    const std::pair<WindowsVersion, const char*> cases[] = {
        {{k95, 4, 0, 950}, "y----"},
        {{k95, 4, 10, 0x040A0000 + 1998}, "-y---"},
        {{k95, 4, 10, 0x040A0000 + 2222}, "-yy--"},
        {{k95, 4, 90, 0}, "-yyy-"},
    };
    for (const auto& [version, expected] : cases)
        EXPECT_EQ(Answers(version, IsWindows95, IsWindows98OrLater, IsWindows98SEOrLater, IsWindowsMeOrLater,
                          IsWindowsNT4OrLater),
                  expected);
}

TEST(FileVersionInfo, ReadsAVersionResource)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    EXPECT_EQ(GetFileProductVersion(path), (FileVersion{4 << 16 | 6, 206 << 16}));

    GetModuleFileNameW(GetModuleHandleW(L"kernel32"), path, MAX_PATH);
    const std::wstring description = GetFileDescription(path).value_or(L"");
    EXPECT_FALSE(description.empty());
    EXPECT_EQ(description.size(), wcslen(description.c_str()));
}

TEST(FileVersionInfo, DescribesAFileWithoutOneByItsName)
{
    const CScratchFile file("12345");
    const auto info = GetComponentFileInfo(file.Path());
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->description.starts_with(L"scratch"));
    EXPECT_EQ(info->version, FileVersion());
    EXPECT_EQ(info->size, 5u);
    EXPECT_FALSE(GetComponentFileInfo(CScratchFile().Path()));
}

TEST(Identifiers, ShortIdsAreLittleEndianBase58)
{
    EXPECT_EQ(EncodeShortId(L"01000000000000000000000000000000"), L"B");
    EXPECT_EQ(EncodeShortId(L"3A000000000000000001000000000000"), L"ABaE"); // 58, then 256 = 24 + 4 * 58.

    std::wstring first, second, error;
    ASSERT_TRUE(CreateUuidString(first, error) && CreateUuidString(second, error));
    EXPECT_NE(first, second);
}

TEST(Identifiers, TheMacAddressIsTwelveHexadecimalDigitsOrEmpty)
{
    const std::wstring address = CIPHelper::GetMacAddress();
    EXPECT_TRUE(address.empty() || (address.size() == 12 && Trim(address, L"0123456789ABCDEF").empty()));
}

TEST(RegistryString, IsReadOnlyWhenItIsAShortString)
{
    const std::wstring key = L"Software\\CorvaneTests\\RegistryString";
    RegWriteString(HKEY_CURRENT_USER, key, L"", std::wstring(1023, L'x'));
    RegWriteString(HKEY_CURRENT_USER, key, L"long", std::wstring(1024, L'x'));
    RegWriteDWORD(HKEY_CURRENT_USER, key, L"number", 'x');

    std::wstring text;
    EXPECT_TRUE(ReadRegistryStringValue(HKEY_CURRENT_USER, key, L"", text));
    for (const wchar_t* name : {L"long", L"number", L"missing"})
        EXPECT_FALSE(ReadRegistryStringValue(HKEY_CURRENT_USER, key, name, text)) << name;
    EXPECT_EQ(text.size(), 1023u);
    RegDeleteKeyTree(HKEY_CURRENT_USER, key);
}

TEST(EventLog, NamesTheProgramAsTheMessageFileOfASource)
{
    const std::wstring key = L"SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\CorvaneTests";
    ASSERT_TRUE(RegisterEventLogSource(L"CorvaneTests"));
    std::wstring program;
    RegReadString(HKEY_LOCAL_MACHINE, key, L"EventMessageFile", program);
    EXPECT_TRUE(program.ends_with(L"\\foundation_tests.exe"));
    RegDeleteKeyTree(HKEY_LOCAL_MACHINE, key);
}
