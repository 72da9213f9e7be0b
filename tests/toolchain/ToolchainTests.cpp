#include "framework/Format.h"
#include "framework/Win32.h"

#include <gtest/gtest.h>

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
