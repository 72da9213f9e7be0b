#include "foundation/LibrarySearch.h"

// The hook that binds delayed imports loads what a function is forwarded to from the system folder, as the loader
// would otherwise look for it by name. Wine forwards some of advapi32's functions to kernel32.
TEST(LibrarySearch, FindsTheLibraryThatAnExportIsForwardedTo)
{
    const HMODULE advapi = LoadSystemLibrary(L"advapi32.dll");
    ASSERT_TRUE(advapi);
    EXPECT_EQ(GetForwardedLibrary(advapi, "CreateProcessAsUserW"), L"kernel32.dll");
    EXPECT_EQ(GetForwardedLibrary(advapi, "RegOpenKeyExW"), L"");
    EXPECT_EQ(GetForwardedLibrary(advapi, "NoSuchFunction"), L"");
    EXPECT_EQ(GetForwardedLibrary(nullptr, "RegOpenKeyExW"), L"");
}
