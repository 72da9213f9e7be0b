/*
 * Paints a framed box with six letter pairs and a cosine wave across them, in the pen last set.
 * The setters store values and, except for SetValues, ask for a repaint; DrawItem then paints
 * everything anew from what is stored. It works out one left offset for both DrawLetters and
 * DrawWave, and the letters come first so that a transparent wave can mix with them.
 */
#include "client/conference/SampleStatic.h"

#include "framework/Gdi.h"
#include "localisation/LocalizedString.h"

#include <cmath>

namespace CorvaneClient
{
namespace
{

constexpr ScaledMetric kFrameWidth{1};
constexpr ScaledMetric kSampleWidth{180}; // of the six letter pairs, centred in the control
constexpr ScaledMetric kLetterPitch{30};
constexpr ScaledMetric kWaveStep{1};
constexpr ScaledMetric kWaveLength{170};
constexpr ScaledMetric kWaveBaseline{24};
constexpr int kFontDesignHeight = 20;
constexpr double kWaveAmplitude = 7.0;
constexpr double kWavePeriodScale = 11.5;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Behind a white pen, which would vanish on white.
constexpr COLORREF kBackgroundForWhitePen = RGB(241, 236, 228);

struct Letters
{
    const wchar_t* text;
    COLORREF color;
};

constexpr Letters kLetters[] = {{L"Aa ", kBlack},         {L"Bb ", RGB(255, 0, 0)}, {L"Cc ", kBlack},
                                {L"Dd ", RGB(0, 255, 0)}, {L"Ee ", kBlack},         {L"Ff", RGB(0, 0, 255)}};

CFont CreateSampleFont()
{
    LOGFONTW font{};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    // Follows the screen's resolution: at one and a half times kDesignDpi, 20 becomes 30.
    font.lfHeight = kFontDesignHeight * GetScreenDpi().y / kDesignDpi;
    font.lfWidth = 0;
    font.lfWeight = FW_BOLD;
    return CFont(::CreateFontIndirectW(&font));
}

int WaveY(int x, double rounding)
{
    // The cast truncates, so a rounding of 0.5 gives the nearest pixel, y being positive: with a
    // baseline of 24, x = 10 gives about 28.52, hence 29 with the rounding and 28 without.
    return static_cast<int>(kWaveAmplitude * std::cos(x / kWavePeriodScale) + kWaveBaseline + rounding);
}

} // namespace

void CSampleStatic::SetValues(int width, bool transparent, COLORREF color)
{
    m_width = width;
    m_transparent = transparent;
    m_color = color;
}

void CSampleStatic::SetWidth(int width)
{
    m_width = width;
    Invalidate(false);
}

void CSampleStatic::SetTransparent(bool transparent)
{
    m_transparent = transparent;
    Invalidate(false);
}

void CSampleStatic::SetColor(COLORREF color)
{
    m_color = color;
    Invalidate(false);
}

void CSampleStatic::DrawItem(const DRAWITEMSTRUCT& item)
{
    CDC dc(item.hDC);
    CRect inside = item.rcItem;
    {
        CBrush frame(::CreateSolidBrush(kBlack));
        ::FrameRect(dc, &inside, frame);
    }
    inside.DeflateRect(kFrameWidth, kFrameWidth);
    {
        CBrush fill(::CreateSolidBrush(m_color == kWhite ? kBackgroundForWhitePen : kWhite));
        ::FillRect(dc, &inside, fill);
    }

    const CFont font = CreateSampleFont();
    CPen pen(::CreatePen(PS_SOLID, m_width, m_color));
    if (!pen)
        return;
    // Saved only after the pen check, so the early return leaves nothing to restore. RestoreDC
    // takes the font and pen out of the context before their destructors run.
    const int saved = ::SaveDC(dc);
    const int start = (inside.Width() - kSampleWidth) / 2;
    ::SelectObject(dc, font);
    // A transparent wave is ANDed with the pixels already there: blue over white stays blue, while
    // a black letter stays black.
    DrawLetters(dc, inside, start);
    ::SelectObject(dc, pen);
    ::SetROP2(dc, m_transparent ? R2_MASKPEN : R2_COPYPEN);
    DrawWave(dc, start);
    ::RestoreDC(dc, saved);
}

void CSampleStatic::DrawLetters(CDC dc, const CRect& inside, int start) const
{
    ::SetBkMode(dc, TRANSPARENT);
    int x = inside.left + start;
    for (const Letters& letters : kLetters)
    {
        CRect place(x, inside.top, inside.right, inside.bottom);
        ::SetTextColor(dc, letters.color);
        const std::wstring text =
            LoadLocalizedString(letters.text, L"context: Do not translate; just a sample of text we draw");
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        // The pitch is fixed, whatever the width of the text: six steps of 30 make up the 180 of
        // kSampleWidth.
        x += kLetterPitch;
    }
}

void CSampleStatic::DrawWave(CDC dc, int start) const
{
    ::MoveToEx(dc, start, WaveY(start, 0.0), nullptr);
    for (int x = start + kWaveStep; x < start + kWaveLength; x += kWaveStep)
        ::LineTo(dc, x, WaveY(x, 0.5));
}

} // namespace CorvaneClient
