#include "framework/FaceFallback.h"
#include "framework/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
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

namespace
{

// Texts that no installed face has whole: Chinese beside Hebrew or Arabic.
const struct
{
    const char* scripts;
    std::wstring text;
    std::vector<std::wstring> parts; // its words, each of one script
} kTextsOfTwoFaces[] = {
    {"Chinese, Hebrew", L"\u674e\u5c0f\u9f8d \u05db\u05d4\u05df", {L"\u674e\u5c0f\u9f8d", L"\u05db\u05d4\u05df"}},
    {"Chinese, Arabic",
     L"\u5c71\u7530 \u0639\u0628\u062f \u0627\u0644\u0631\u062d\u0645\u0646",
     {L"\u5c71\u7530", L"\u0639\u0628\u062f", L"\u0627\u0644\u0631\u062d\u0645\u0646"}},
    {"Latin, Chinese, Arabic, Hebrew, Cyrillic",
     L"a \u4f60 \u0645\u0634 \u05e9\u05dc\u05d5\u05dd \u0416",
     {L"a", L"\u4f60", L"\u0645\u0634", L"\u05e9\u05dc\u05d5\u05dd", L"\u0416"}},
};

// A picture on white of what CDC draws in the controls' font.
class CInk
{
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 120;

    CInk() : m_dc(m_screen), m_bitmap(MakeBitmap()), m_picture(m_dc, m_bitmap.Get()), m_font(m_dc, GetDefaultGuiFont())
    {
    }

    CDC dc() const { return m_dc; }

    // The pixels that are not white, counted after drawing, and the rectangle that holds them.
    int Draw(std::wstring_view text, CRect room, UINT format)
    {
        m_dc.FillSolidRect({0, 0, kWidth, kHeight}, RGB(255, 255, 255));
        m_dc.DrawText(text, room, format);
        ::GdiFlush();
        int count = 0;
        m_bounds = {};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if ((m_bits[y * kWidth + x] & 0xffffff) != 0xffffff)
                {
                    ++count;
                    m_bounds = m_bounds.IsRectEmpty() ? CRect(x, y, x + 1, y + 1)
                                                      : CRect(std::min<int>(m_bounds.left, x), m_bounds.top,
                                                              std::max<int>(m_bounds.right, x + 1), y + 1);
                }
        return count;
    }
    CRect bounds() const { return m_bounds; }

private:
    HBITMAP MakeBitmap()
    {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB};
        void* bits = nullptr;
        const HBITMAP bitmap = ::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<const DWORD*>(bits);
        return bitmap;
    }

    const CAutoScreenDC m_screen;
    const CAutoCompatibleDC m_dc;
    const DWORD* m_bits = nullptr;
    const CBitmap m_bitmap;
    const CAutoSelectObject m_picture;
    const CAutoSelectObject m_font;
    CRect m_bounds;
};

} // namespace

// Each piece of such a text is drawn in a face that has all its letters.
TEST(FaceFallback, ATextThatNoFaceHasWholeIsCutIntoRunsEachInAFaceThatHasItsLetters)
{
    const CAutoCompatibleDC dc;
    const CAutoSelectObject selection(dc, GetDefaultGuiFont());
    for (const auto& [scripts, text, parts] : kTextsOfTwoFaces)
    {
        SCOPED_TRACE(scripts);
        const FaceFallback::SFontsForText fonts = FaceFallback::FindFontsForText(dc, text);
        ASSERT_FALSE(fonts.runs.empty());
        size_t covered = 0;
        int missing = 0;
        for (const FaceFallback::SFaceRun& run : fonts.runs)
        {
            EXPECT_EQ(run.first, covered);
            covered += run.count;
            const CAutoSelectObject face(dc, run.font);
            missing += static_cast<int>(
                std::ranges::count(FaceFallback::FindMissing(dc, text.substr(run.first, run.count)), true));
        }
        EXPECT_EQ(covered, text.size());
        EXPECT_EQ(missing, 0);
    }
}

// A text that changes its face letter by letter, as no person's name or sentence does, is drawn in the one face that
// has the most of it: laid out run by run, a few hundred runs made each measure of a cell cost milliseconds.
TEST(FaceFallback, ATextThatChangesFaceAtEveryLetterIsDrawnInOneFace)
{
    const CAutoCompatibleDC dc;
    const CAutoSelectObject selection(dc, GetDefaultGuiFont());
    std::wstring text;
    while (text.size() < 256)
        text += L"a\u4f60\u0645\u05e9\u0416";
    const FaceFallback::SFontsForText fonts = FaceFallback::FindFontsForText(dc, text);
    EXPECT_TRUE(fonts.runs.empty()) << fonts.runs.size() << " runs";
    EXPECT_NE(fonts.font, nullptr);
}

// Drawn on one line or wrapped word by word, such a text has the letters of its words drawn alone, each in the face
// that has its script, and keeps to the size that it is measured at.
TEST(CDC, DrawsATextThatNeedsTwoFacesWithTheLettersOfItsWordsInsideItsMeasure)
{
    CInk ink;
    const CRect room(4, 4, CInk::kWidth - 4, CInk::kHeight - 4);
    for (const auto& [scripts, text, parts] : kTextsOfTwoFaces)
    {
        SCOPED_TRACE(scripts);
        int partsInk = 0;
        std::vector<CRect> partBounds;
        for (const std::wstring& part : parts)
        {
            partsInk += ink.Draw(part, room, DT_SINGLELINE | DT_NOPREFIX);
            partBounds.push_back(ink.bounds());
        }
        EXPECT_EQ(ink.Draw(text, room, DT_SINGLELINE | DT_NOPREFIX), partsInk);
        const CSize extent = ink.dc().GetTextExtent(text);
        EXPECT_LE(ink.bounds().right, room.left + extent.cx + 1);
        EXPECT_LE(ink.bounds().bottom, room.top + extent.cy);

        // As wide as its widest word: lines of whole words.
        int widest = 0;
        for (const std::wstring& part : parts)
            widest = std::max<int>(widest, ink.dc().GetTextExtent(part).cx);
        const CSize wrapped = ink.dc().MeasureText(text, widest, DT_WORDBREAK | DT_NOPREFIX);
        EXPECT_GT(wrapped.cy, extent.cy);
        EXPECT_EQ(wrapped.cy % extent.cy, 0);
        EXPECT_EQ(ink.Draw(text, {room.TopLeft(), wrapped}, DT_WORDBREAK | DT_NOPREFIX), partsInk);
        EXPECT_LE(ink.bounds().bottom, room.top + wrapped.cy);
    }
}
