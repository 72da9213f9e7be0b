#include "framework/FaceFallback.h"
#include "framework/Gdi.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

// The picture of one character drawn by CDC in the controls' font, on white.
std::vector<DWORD> DrawAlone(wchar_t character)
{
    constexpr int kSide = 40;
    const CAutoScreenDC screen;
    const CAutoCompatibleDC dc(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kSide, -kSide, 1, 32, BI_RGB};
    void* bits = nullptr;
    const CBitmap bitmap(::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const CAutoSelectObject picture(dc, bitmap.Get());
    const CAutoSelectObject font(dc, GetDefaultGuiFont());
    dc.FillSolidRect({0, 0, kSide, kSide}, RGB(255, 255, 255));
    dc.DrawText(std::wstring(1, character), {0, 0, kSide, kSide}, DT_SINGLELINE | DT_NOPREFIX);
    ::GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    return {pixels, pixels + kSide * kSide};
}

} // namespace

// A font draws every character that it lacks as the same box; the letters of a script that it lacks, drawn in a face
// that has them, look each unlike the others.
TEST(CDC, DrawsLettersThatItsFontLacksInAFaceThatHasThem)
{
    const struct
    {
        const char* script;
        std::wstring letters;
    } cases[] = {{"Hebrew", L"\u05d0\u05d1\u05d2\u05d3\u05e9"},
                 {"Thai", L"\u0e01\u0e02\u0e04\u0e07\u0e2a"},
                 {"Arabic", L"\u0627\u0628\u062c\u062f\u0633"},
                 {"Korean", L"\uac00\ub098\ub2e4\ub77c\ub9c8"}};
    for (const auto& [script, letters] : cases)
    {
        SCOPED_TRACE(script);
        std::set<std::vector<DWORD>> pictures;
        for (const wchar_t letter : letters)
            pictures.insert(DrawAlone(letter));
        EXPECT_EQ(pictures.size(), letters.size());
    }
}

// A font asked for by the height of its cell: the face that draws what it lacks has letters of its size, however tall
// that face's lines are.
TEST(FaceFallback, AFontGivenByItsCellHeightHasItsLettersSizeInTheFaceThatDrawsWhatItLacks)
{
    LOGFONTW description = GetLogFont(nullptr);
    description.lfHeight = 30;
    description.lfWeight = FW_BOLD;
    const CFont font(::CreateFontIndirectW(&description));
    const CAutoCompatibleDC dc;
    const CAutoSelectObject selection(dc, font.Get());
    const auto letterHeight = [&] {
        TEXTMETRICW metrics{};
        EXPECT_TRUE(::GetTextMetricsW(dc, &metrics));
        return metrics.tmHeight - metrics.tmInternalLeading;
    };
    const int own = letterHeight();
    int fallbacks = 0;
    const struct
    {
        const char* script;
        std::wstring text;
    } cases[] = {{"Thai", L"\u0e1b\u0e23\u0e30\u0e0a\u0e38\u0e21 Thai"},
                 {"Hebrew", L"\u05e9\u05dc\u05d5\u05dd Hebrew"},
                 {"Arabic", L"\u0645\u0631\u062d\u0628\u0627 Arabic"},
                 {"Korean", L"\uac00\ub098 Korean"}};
    for (const auto& [script, text] : cases)
    {
        SCOPED_TRACE(script);
        const HFONT fallback = FaceFallback::FindFontForText(dc, text);
        if (!fallback)
            continue; // the font has the script
        ++fallbacks;
        const CAutoSelectObject other(dc, fallback);
        EXPECT_NEAR(letterHeight(), own, 1);
    }
    EXPECT_GT(fallbacks, 0);
}

// A list's row is as tall as the line of its font. A text of a script that the font lacks, drawn on one line into such
// a row, keeps its marks and tails within the row, although the face that has the script has a taller line.
TEST(CDC, OneLineInAFaceWithATallerLineKeepsItsMarksAndTailsWithinItsRoom)
{
    constexpr int kWidth = 240;
    constexpr int kHeight = 80;
    const CAutoScreenDC screen;
    const CAutoCompatibleDC dc(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB};
    void* bits = nullptr;
    const CBitmap bitmap(::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const CAutoSelectObject picture(dc, bitmap.Get());
    const CAutoSelectObject font(dc, GetDefaultGuiFont());
    TEXTMETRICW metrics{};
    ASSERT_TRUE(::GetTextMetricsW(dc, &metrics));
    const CRect row(10, 30, kWidth - 10, 30 + metrics.tmHeight);

    const struct
    {
        const char* script;
        std::wstring text;
    } cases[] = {
        {"Thai, marks above and tails below", L"Board \u0e0e\u0e0f\u0e24\u0e26\u0e0d\u0e38\u0e39\u0e4a\u0e49\u0e35"},
        {"Arabic",
         L"Board \u0627\u062c\u062a\u0645\u0627\u0639 \u0639\u0628\u062f \u0627\u0644\u0631\u062d\u0645\u0646"},
        {"Chinese", L"Board \u674e\u5c0f\u9f8d"}};
    for (const auto& [script, text] : cases)
    {
        SCOPED_TRACE(script);
        dc.FillSolidRect({0, 0, kWidth, kHeight}, RGB(255, 255, 255));
        // Unclipped, so that what would be cut off shows outside the row.
        dc.DrawText(text, row, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
        ::GdiFlush();
        const auto* pixels = static_cast<const DWORD*>(bits);
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if ((pixels[y * kWidth + x] & 0xffffff) != 0xffffff)
                    ++(y >= row.top && y < row.bottom ? inside : outside);
        EXPECT_GT(inside, 0);
        EXPECT_EQ(outside, 0);
    }
}
