#include "framework/Format.h"
#include "framework/Win32.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace
{
COLORREF PixelOfBitmap(const wchar_t* name, int x, int y)
{
    const HBITMAP bitmap = LoadBitmap(GetModuleHandle(nullptr), name);
    const HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    const COLORREF colour = GetPixel(dc, x, y);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return colour;
}
// How wide the dark pixels reach that a window of that class draws for the text, in the default GUI font.
int InkWidth(const wchar_t* className, const std::wstring& text)
{
    constexpr int kWidth = 200;
    constexpr int kHeight = 30;
    constexpr int kDark = 128;
    const HWND window = CreateWindowExW(0, className, text.c_str(), WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                        nullptr, nullptr, nullptr, nullptr);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    UpdateWindow(window);
    const HDC screen = GetDC(window);
    const HDC copy = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, kWidth, kHeight, screen, 0, 0, SRCCOPY);
    int left = kWidth;
    int right = 0;
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            const COLORREF pixel = GetPixel(copy, x, y);
            if (GetRValue(pixel) < kDark && GetGValue(pixel) < kDark && GetBValue(pixel) < kDark)
                left = std::min(left, x), right = std::max(right, x + 1);
        }
    }
    DeleteDC(copy);
    DeleteObject(bitmap);
    ReleaseDC(window, screen);
    DestroyWindow(window);
    return std::max(right - left, 0);
}
} // namespace

TEST(Art, IsRenderedInEachFormatAndVariant)
{
    EXPECT_EQ(PixelOfBitmap(L"PLAIN", 2, 2), RGB(0, 0, 255));
    EXPECT_EQ(PixelOfBitmap(L"HOVER", 2, 2), RGB(255, 0, 0));
    EXPECT_EQ(PixelOfBitmap(L"HOVER", 30, 30), RGB(255, 255, 255));

    const HMODULE module = GetModuleHandle(nullptr);
    ICONINFO cursor{};
    ASSERT_TRUE(GetIconInfo(LoadCursor(module, L"SQUARE"), &cursor));
    EXPECT_EQ(cursor.xHotspot, 3u);
    EXPECT_EQ(cursor.yHotspot, 4u);
    EXPECT_TRUE(LoadIcon(module, L"SQUARE"));
    EXPECT_TRUE(FindResource(module, L"SQUARE", L"PNG"));
    EXPECT_TRUE(FindResource(module, L"SQUARE", L"GIF"));
    const HRSRC large = FindResource(module, L"SQUARE", L"PNG2X");
    ASSERT_TRUE(large);
    // A PNG's size stands in its header, after the signature and the chunk's length and type.
    const auto* png = static_cast<const BYTE*>(LockResource(LoadResource(module, large)));
    const auto bigEndian = [](const BYTE* bytes) { return bytes[0] << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3]; };
    EXPECT_EQ(bigEndian(png + 16), 64);
    EXPECT_EQ(bigEndian(png + 20), 64);
    EXPECT_TRUE(FindResource(module, MAKEINTRESOURCE(VS_VERSION_INFO), RT_VERSION));
}

TEST(Format, ReadsStringConversionsAsMicrosoftDoes)
{
    enum class Colour
    {
        Red = 7
    };
    EXPECT_EQ(Format(L"%s %s %S %hs %d %.1f %I64d", std::wstring(L"wide\u03a9"), L"literal", "narrow",
                     std::string("too"), Colour::Red, 1.5f, 1LL << 40),
              L"wide\u03a9 literal narrow too 7 1.5 1099511627776");
    EXPECT_EQ(FormatNarrow("%s %S", "narrow", L"wide"), "narrow wide");
    EXPECT_EQ(Format(L"%s", std::wstring(100000, L'x')).size(), 100000u);
}

// Windows draws a character that the dialog font lacks with a font that has it: the static controls through the font's
// links, the edit controls through Uniscribe's fallback, and so both alike. Under Wine that needs the desktop's fonts
// to stand for what Windows has (scripts/lib/wine.sh); its rich edit control draws only with its own font. The dialog
// font's empty boxes are a third as wide as the characters.
TEST(Text, ChineseInAnEditControlIsAsWideAsInAStaticControl)
{
    constexpr int kTolerance = 3;
    const std::wstring name = L"Li \u674e\u5c0f\u9f8d";
    const int inStatic = InkWidth(L"Static", name);
    EXPECT_GT(inStatic, InkWidth(L"Static", L"Li"));
    EXPECT_NEAR(InkWidth(L"Edit", name), inStatic, kTolerance);
}
