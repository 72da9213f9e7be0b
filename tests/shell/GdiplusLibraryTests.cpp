#include "client/shell/GdiplusLibrary.h"
#include "support/LogCapture.h"

namespace CorvaneClient
{
namespace
{
const HMODULE kLoaded = reinterpret_cast<HMODULE>(0x10000000);

TEST(GdiplusLibrary, FallsBackToTheDataFolderOnlyWhenTheSystemLacksIt)
{
    const std::wstring folder = L"C:\\Users\\u\\Application Data\\Corvane\\4.6\\";
    const struct
    {
        std::vector<std::wstring> present; // what loads
        HMODULE expected;
        std::vector<std::wstring> tried;
    } cases[] = {
        {{L"gdiplus.dll", folder + L"gdiplus.dll"}, kLoaded, {L"gdiplus.dll"}},
        {{folder + L"gdiplus.dll"}, kLoaded, {L"gdiplus.dll", folder + L"gdiplus.dll"}},
        {{}, nullptr, {L"gdiplus.dll", folder + L"gdiplus.dll"}},
    };
    for (const auto& [present, expected, tried] : cases)
    {
        const CLogCapture log;
        std::vector<std::wstring> attempts;
        const GdiplusSources sources{.load =
                                         [&](const std::wstring& nameOrPath) {
                                             attempts.push_back(nameOrPath);
                                             return std::ranges::count(present, nameOrPath) ? kLoaded : nullptr;
                                         },
                                     .dataFolder = [&] { return folder; }};

        EXPECT_EQ(LoadGdiplusLibrary(sources), expected);
        EXPECT_EQ(attempts, tried);
        EXPECT_TRUE(log.Contains(L"about to loadlibrary for gdiplus"));
        EXPECT_EQ(log.Contains(L"base load failed; retrying from temp dir " + folder + L"gdiplus.dll"),
                  tried.size() == 2);
        EXPECT_TRUE(log.Contains(expected ? L"final: 268435456" : L"final: 0"));
    }
}
} // namespace
} // namespace CorvaneClient
