#include "client/shell/GdiplusLibrary.h"
#include "support/LogCapture.h"

namespace CorvaneClient
{
namespace
{
const HMODULE kLoaded = reinterpret_cast<HMODULE>(0x10000000);
// Loaded from the system folder first, whether or not the system has it, so that its imports come from there too.
constexpr wchar_t kCodecs[] = L"windowscodecs.dll";

TEST(GdiplusLibrary, FallsBackToTheDataFolderOnlyWhenTheSystemLacksItAndOnlyToATrustedCopy)
{
    const std::wstring folder = L"C:\\Users\\u\\Application Data\\Corvane\\4.6\\";
    const std::wstring copy = folder + L"gdiplus.dll";
    const struct
    {
        std::vector<std::wstring> present; // what loads
        bool trusted;                      // the copy in the data folder
        HMODULE expected;
        std::vector<std::wstring> tried;
        std::vector<std::wstring> discarded;
    } cases[] = {
        {{L"gdiplus.dll", copy}, false, kLoaded, {kCodecs, L"gdiplus.dll"}, {}},
        {{copy}, true, kLoaded, {kCodecs, L"gdiplus.dll", copy}, {}},
        {{copy}, false, nullptr, {kCodecs, L"gdiplus.dll"}, {copy}},
        {{}, true, nullptr, {kCodecs, L"gdiplus.dll"}, {copy}},
    };
    for (const auto& [present, trusted, expected, tried, discarded] : cases)
    {
        const CLogCapture log;
        std::vector<std::wstring> attempts;
        std::vector<std::wstring> discards;
        const GdiplusSources sources{
            .load =
                [&](const std::wstring& nameOrPath) {
                    attempts.push_back(nameOrPath);
                    return std::ranges::count(present, nameOrPath) ? kLoaded : nullptr;
                },
            .dataFolder = [&] { return folder; },
            .isTrusted = [&](const std::wstring& path) { return std::ranges::count(present, path) && trusted; },
            .discard = [&](const std::wstring& path) { discards.push_back(path); }};

        EXPECT_EQ(LoadGdiplusLibrary(sources), expected);
        EXPECT_EQ(attempts, tried);
        EXPECT_EQ(discards, discarded);
        EXPECT_TRUE(log.Contains(L"about to loadlibrary for gdiplus"));
        EXPECT_EQ(log.Contains(L"base load failed; retrying from temp dir " + copy),
                  !std::ranges::count(present, L"gdiplus.dll"));
        EXPECT_TRUE(log.Contains(expected ? L"final: 268435456" : L"final: 0"));
    }
}
} // namespace
} // namespace CorvaneClient
