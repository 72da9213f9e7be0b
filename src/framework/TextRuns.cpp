#include "framework/TextRuns.h"

#include "framework/Gdi.h"

#include <usp10.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace TextRuns
{
namespace
{

using FaceFallback::SFaceRun;

constexpr UINT kOtherLayouts =
    DT_EXPANDTABS | DT_TABSTOP | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS | DT_EXTERNALLEADING | DT_INTERNAL;
constexpr std::wstring_view kEllipsis = L"...";
constexpr std::wstring_view kLineBreaks = L"\r\n";

// The marks that open and close directions: the analysis takes them, and nothing draws them.
bool IsDirectionMark(wchar_t c)
{
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// A line: its characters, and the font of each (null: the font selected into the device context).
struct SLine
{
    std::wstring text;
    std::vector<HFONT> fonts;
};

// A piece of a line in one font and at one level of the bidirectional analysis.
struct SPiece
{
    size_t first = 0;
    size_t count = 0;
    HFONT font = nullptr;
    BYTE level = 0;
    int width = 0;
    SCRIPT_ANALYSIS analysis{};
};

class CLayout
{
public:
    CLayout(HDC dc, std::wstring_view text, std::span<const SFaceRun> runs, UINT format)
        : m_dc(dc), m_format(format), m_text(text), m_fonts(text.size(), nullptr)
    {
        for (const SFaceRun& run : runs)
        {
            const size_t last = std::min(run.first + run.count, text.size());
            for (size_t i = std::min(run.first, last); i < last; ++i)
                m_fonts[i] = run.font;
        }
        MeasureLine();
    }

    int GetLineHeight() const { return m_ascent + m_descent; }

    std::vector<SLine> MakeLines(int width) const
    {
        std::vector<SLine> lines;
        if (m_format & DT_SINGLELINE)
        {
            lines.push_back(Slice(0, m_text.size()));
        }
        else
        {
            for (size_t start = 0;;)
            {
                const size_t end = std::min(m_text.find_first_of(kLineBreaks, start), m_text.size());
                BreakParagraph(start, end, width, lines);
                if (end == m_text.size())
                    break;
                start = end + (m_text.substr(end, 2) == L"\r\n" ? 2 : 1);
            }
        }
        if ((m_format & DT_END_ELLIPSIS) && width > 0)
        {
            for (SLine& line : lines)
                Shorten(line, width);
        }
        return lines;
    }

    // In visual order, left to right.
    std::vector<SPiece> LayOut(const SLine& line) const
    {
        std::vector<SPiece> pieces;
        const int length = static_cast<int>(line.text.size());
        if (length == 0)
            return pieces;
        std::vector<SCRIPT_ITEM> items(line.text.size() + 2);
        const SCRIPT_CONTROL control{};
        SCRIPT_STATE state{};
        state.uBidiLevel = (m_format & DT_RTLREADING) ? 1 : 0;
        int count = 0;
        if (::ScriptItemize(line.text.c_str(), length, length + 1, &control, &state, items.data(), &count) != S_OK)
        {
            count = 1;
            items[0] = {};
            items[0].a.s.uBidiLevel = state.uBidiLevel;
            items[1].iCharPos = length;
        }
        for (int item = 0; item < count; ++item)
        {
            const auto level = static_cast<BYTE>(items[item].a.s.uBidiLevel);
            for (int at = items[item].iCharPos; at < items[item + 1].iCharPos; ++at)
            {
                const auto index = static_cast<size_t>(at);
                if (IsDirectionMark(line.text[index]))
                    continue;
                const bool joins = !pieces.empty() && pieces.back().first + pieces.back().count == index &&
                                   pieces.back().font == line.fonts[index] && pieces.back().level == level;
                if (joins)
                    ++pieces.back().count;
                else
                    pieces.push_back({index, 1, line.fonts[index], level, 0, items[item].a});
            }
        }
        std::vector<BYTE> levels;
        for (const SPiece& piece : pieces)
            levels.push_back(piece.level);
        std::vector<int> visualToLogical(pieces.size());
        if (pieces.empty() ||
            ::ScriptLayout(static_cast<int>(pieces.size()), levels.data(), visualToLogical.data(), nullptr) != S_OK)
        {
            for (size_t i = 0; i < visualToLogical.size(); ++i)
                visualToLogical[i] = static_cast<int>(i);
        }
        std::vector<SPiece> visual;
        for (const int logical : visualToLogical)
        {
            SPiece piece = pieces[static_cast<size_t>(logical)];
            const std::wstring_view text = std::wstring_view(line.text).substr(piece.first, piece.count);
            piece.width = (piece.level & 1) ? ShapedExtent(piece.font, text, piece.analysis) : Extent(piece.font, text);
            visual.push_back(piece);
        }
        return visual;
    }

    static int WidthOf(const std::vector<SPiece>& pieces)
    {
        int width = 0;
        for (const SPiece& piece : pieces)
            width += piece.width;
        return width;
    }

    // The pieces in order from `x`, their tops at `top` less their ascent under the line's.
    void Draw(const SLine& line, const std::vector<SPiece>& pieces, int x, int top, const CRect* clip) const
    {
        for (const SPiece& piece : pieces)
        {
            const CAutoSelectObject font(m_dc, piece.font);
            const UINT options = (clip ? ETO_CLIPPED : 0) | ((piece.level & 1) ? ETO_RTLREADING : 0);
            ::ExtTextOutW(m_dc, x, top + m_ascent - Metrics(piece.font).tmAscent, options, clip,
                          line.text.c_str() + piece.first, static_cast<UINT>(piece.count), nullptr);
            x += piece.width;
        }
    }

private:
    SLine Slice(size_t first, size_t last) const
    {
        return {std::wstring(m_text.substr(first, last - first)),
                std::vector<HFONT>(m_fonts.begin() + static_cast<std::ptrdiff_t>(first),
                                   m_fonts.begin() + static_cast<std::ptrdiff_t>(last))};
    }

    // The width of characters `first` to `last` of the text, each font's characters measured together.
    int Width(size_t first, size_t last) const
    {
        int width = 0;
        for (size_t at = first; at < last;)
        {
            size_t end = at;
            std::wstring drawn;
            for (; end < last && m_fonts[end] == m_fonts[at]; ++end)
            {
                if (!IsDirectionMark(m_text[end]))
                    drawn += m_text[end];
            }
            width += Extent(m_fonts[at], drawn);
            at = end;
        }
        return width;
    }

    // At spaces; a word that no line holds stays whole, or with DT_EDITCONTROL breaks where the line ends.
    void BreakParagraph(size_t start, size_t end, int width, std::vector<SLine>& lines) const
    {
        if (!(m_format & DT_WORDBREAK) || start == end)
        {
            lines.push_back(Slice(start, end));
            return;
        }
        for (size_t at = start; at < end;)
        {
            size_t lineEnd = at;
            while (lineEnd < end)
            {
                size_t wordEnd = lineEnd;
                while (wordEnd < end && m_text[wordEnd] == L' ')
                    ++wordEnd;
                while (wordEnd < end && m_text[wordEnd] != L' ')
                    ++wordEnd;
                if (Width(at, wordEnd) <= width)
                {
                    lineEnd = wordEnd;
                    continue;
                }
                if (lineEnd == at)
                    lineEnd = (m_format & DT_EDITCONTROL) ? LongestFit(at, wordEnd, width) : wordEnd;
                break;
            }
            lines.push_back(Slice(at, lineEnd));
            // A wrapped line starts at its word; spaces that end the paragraph make no line.
            at = lineEnd;
            while (at < end && m_text[at] == L' ')
                ++at;
        }
    }

    // The end of the longest start of `first` to `last` that `width` holds; at least one character. The width grows
    // with the characters taken, so halving finds it in a few measures, not one per character.
    size_t LongestFit(size_t first, size_t last, int width) const
    {
        // Every end that keeps the two halves of a character beyond the first plane together.
        std::vector<size_t> ends;
        for (size_t at = first; at < last;)
        {
            at += at + 1 < last && IS_HIGH_SURROGATE(m_text[at]) && IS_LOW_SURROGATE(m_text[at + 1]) ? 2 : 1;
            ends.push_back(std::min(at, last));
        }
        if (ends.empty())
            return last;
        size_t low = 0;
        size_t high = ends.size() - 1;
        while (low < high)
        {
            const size_t middle = low + (high - low + 1) / 2;
            if (Width(first, ends[middle]) <= width)
                low = middle;
            else
                high = middle - 1;
        }
        return ends[low];
    }

    // As DT_END_ELLIPSIS: a line too wide loses characters at its end for "...", which the font draws. The width grows
    // with what is kept, so halving finds the longest start that holds in a few layouts, not one per character.
    void Shorten(SLine& line, int width) const
    {
        if (WidthOf(LayOut(line)) <= width)
            return;
        const SLine whole = line;
        const auto shortened = [&whole](size_t kept) {
            SLine start;
            start.text = whole.text.substr(0, kept);
            start.text += kEllipsis;
            start.fonts.assign(whole.fonts.begin(), whole.fonts.begin() + static_cast<std::ptrdiff_t>(kept));
            start.fonts.resize(start.text.size(), nullptr);
            return start;
        };
        // The two halves of a character beyond the first plane stay together.
        const auto wholeCharacters = [&whole](size_t kept) {
            return kept > 0 && IS_LOW_SURROGATE(whole.text[kept]) && IS_HIGH_SURROGATE(whole.text[kept - 1]) ? kept - 1
                                                                                                             : kept;
        };
        size_t low = 0;
        size_t high = whole.text.size() - 1;
        while (low < high)
        {
            const size_t middle = low + (high - low + 1) / 2;
            if (WidthOf(LayOut(shortened(wholeCharacters(middle)))) <= width)
                low = middle;
            else
                high = middle - 1;
        }
        line = shortened(wholeCharacters(low));
    }

    int Extent(HFONT font, std::wstring_view text) const
    {
        if (text.empty())
            return 0;
        const CAutoSelectObject selection(m_dc, font);
        SIZE extent{};
        ::GetTextExtentPoint32W(m_dc, text.data(), static_cast<int>(text.size()), &extent);
        return extent.cx;
    }

    // The scripts written right to left join and shape their letters as they are drawn, which the plain extent of
    // their characters does not: the width of the shaped glyphs.
    int ShapedExtent(HFONT font, std::wstring_view text, SCRIPT_ANALYSIS analysis) const
    {
        const CAutoSelectObject selection(m_dc, font);
        const int count = static_cast<int>(text.size());
        std::vector<WORD> glyphs(text.size() * 3 / 2 + 16);
        std::vector<WORD> clusters(text.size());
        std::vector<SCRIPT_VISATTR> attributes(glyphs.size());
        SCRIPT_CACHE cache = nullptr;
        int made = 0;
        int width = -1;
        if (::ScriptShape(m_dc, &cache, text.data(), count, static_cast<int>(glyphs.size()), &analysis, glyphs.data(),
                          clusters.data(), attributes.data(), &made) == S_OK)
        {
            std::vector<int> advances(static_cast<size_t>(made));
            std::vector<GOFFSET> offsets(static_cast<size_t>(made));
            ABC abc{};
            if (::ScriptPlace(m_dc, &cache, glyphs.data(), made, attributes.data(), &analysis, advances.data(),
                              offsets.data(), &abc) == S_OK)
                width = abc.abcA + static_cast<int>(abc.abcB) + abc.abcC;
        }
        ::ScriptFreeCache(&cache);
        return width >= 0 ? width : Extent(font, text);
    }

    const TEXTMETRICW& Metrics(HFONT font) const
    {
        auto found = m_metrics.find(font);
        if (found == m_metrics.end())
        {
            TEXTMETRICW metrics{};
            const CAutoSelectObject selection(m_dc, font);
            ::GetTextMetricsW(m_dc, &metrics);
            found = m_metrics.emplace(font, metrics).first;
        }
        return found->second;
    }

    // One line holds the tallest of the fonts above and below one base line.
    void MeasureLine()
    {
        for (const HFONT font : m_fonts)
        {
            const TEXTMETRICW& metrics = Metrics(font);
            m_ascent = std::max<int>(m_ascent, metrics.tmAscent);
            m_descent = std::max<int>(m_descent, metrics.tmHeight - metrics.tmAscent);
        }
        const TEXTMETRICW& own = Metrics(nullptr);
        m_ascent = std::max<int>(m_ascent, own.tmAscent);
        m_descent = std::max<int>(m_descent, own.tmHeight - own.tmAscent);
    }

    HDC m_dc;
    UINT m_format;
    std::wstring_view m_text;
    std::vector<HFONT> m_fonts;
    mutable std::map<HFONT, TEXTMETRICW> m_metrics;
    int m_ascent = 0;
    int m_descent = 0;
};

} // namespace

bool TakesFormat(UINT format)
{
    return (format & DT_NOPREFIX) && !(format & kOtherLayouts);
}

int Draw(HDC dc, std::wstring_view text, std::span<const SFaceRun> runs, CRect rect, UINT format)
{
    const CLayout layout(dc, text, runs, format);
    const std::vector<SLine> lines = layout.MakeLines(rect.Width());
    const int lineHeight = layout.GetLineHeight();
    int top = rect.top;
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        top = rect.top + (rect.Height() - lineHeight) / 2;
    else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        top = rect.bottom - lineHeight;
    const UINT previousAlign = ::SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    for (const SLine& line : lines)
    {
        const std::vector<SPiece> pieces = layout.LayOut(line);
        const int width = CLayout::WidthOf(pieces);
        int x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (rect.Width() - width) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - width;
        layout.Draw(line, pieces, x, top, (format & DT_NOCLIP) ? nullptr : &rect);
        top += lineHeight;
    }
    ::SetTextAlign(dc, previousAlign);
    return top - rect.top;
}

CSize Measure(HDC dc, std::wstring_view text, std::span<const SFaceRun> runs, int width, UINT format)
{
    const CLayout layout(dc, text, runs, format);
    const std::vector<SLine> lines = layout.MakeLines(width);
    CSize size(0, layout.GetLineHeight() * static_cast<int>(lines.size()));
    for (const SLine& line : lines)
        size.cx = std::max<LONG>(size.cx, CLayout::WidthOf(layout.LayOut(line)));
    return size;
}

} // namespace TextRuns
