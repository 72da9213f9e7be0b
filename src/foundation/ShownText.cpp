#include "foundation/ShownText.h"

#include "foundation/Log.h"

#include <algorithm>

namespace
{

bool IsHighSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// Where the kept part ends: before the line break that passes the bound's lines, and within its characters less the
// mark, moved back so as not to leave the first half of a surrogate pair.
std::size_t KeptLength(std::wstring_view text, ShownTextBound bound)
{
    std::size_t end = std::min(text.size(), bound.characters);
    std::size_t breaks = 0;
    for (std::size_t index = 0; index < end; ++index)
    {
        if (text[index] == L'\n' && ++breaks >= bound.lines)
        {
            end = index;
            break;
        }
    }
    if (end == text.size())
        return end;
    end = std::min(end, bound.characters - 1);
    if (end > 0 && IsHighSurrogate(text[end - 1]))
        --end;
    return end;
}

constexpr wchar_t kPopDirectionalFormatting = L'\u202C';
constexpr wchar_t kPopDirectionalIsolate = L'\u2069';

bool OpensEmbedding(wchar_t unit)
{
    return unit == L'\u202A' || unit == L'\u202B' || unit == L'\u202D' || unit == L'\u202E';
}

bool OpensIsolate(wchar_t unit)
{
    return unit >= L'\u2066' && unit <= L'\u2068';
}

bool IsDirectionControl(wchar_t unit)
{
    return OpensEmbedding(unit) || OpensIsolate(unit) || unit == kPopDirectionalFormatting ||
           unit == kPopDirectionalIsolate;
}

bool EndsParagraph(wchar_t unit)
{
    return unit == L'\n' || unit == L'\r' || unit == L'\u0085' || unit == L'\u2029' || (unit >= 0x1C && unit <= 0x1E);
}

// Each embedding, override and isolate that the text opens is closed where its paragraph ends, and a close that
// matches nothing is left out, so that no direction the text sets reaches what a window puts after it ("Name:", a
// format's rest, the next name of a list). Isolates are closed by a PDI, which systems older than the isolates do
// not know; so the embeddings inside one are closed by their own PDFs first.
std::wstring CloseDirectionControls(std::wstring text)
{
    if (std::ranges::none_of(text, IsDirectionControl))
        return text;
    std::wstring closed;
    closed.reserve(text.size());
    std::wstring open; // the openers not yet closed, innermost last
    const auto closeTo = [&](std::size_t depth) {
        for (; open.size() > depth; open.pop_back())
            closed += OpensIsolate(open.back()) ? kPopDirectionalIsolate : kPopDirectionalFormatting;
    };
    for (const wchar_t unit : text)
    {
        if (OpensEmbedding(unit) || OpensIsolate(unit))
            open += unit;
        else if (unit == kPopDirectionalFormatting)
        {
            if (open.empty() || OpensIsolate(open.back()))
                continue;
            open.pop_back();
        }
        else if (unit == kPopDirectionalIsolate)
        {
            const std::size_t isolate = open.find_last_of(L"\u2066\u2067\u2068");
            if (isolate == std::wstring::npos)
                continue;
            closeTo(isolate + 1);
            open.pop_back();
        }
        else if (EndsParagraph(unit))
            closeTo(0);
        closed += unit;
    }
    closeTo(0);
    return closed;
}

} // namespace

std::wstring BoundShownText(std::wstring_view text, ShownTextBound bound, std::wstring_view what)
{
    const std::size_t kept = KeptLength(text, bound);
    if (kept == text.size())
        return CloseDirectionControls(std::wstring(text));
    // A break before the cut would leave the mark alone on a line of its own, or hide it below a single line.
    const std::wstring_view start = text.substr(0, kept);
    const std::wstring_view shown = start.substr(0, start.find_last_not_of(L"\r\n") + 1);
    LogWarning(L"Showing %s cut, %u of its %u characters", std::wstring(what), static_cast<unsigned>(shown.size()),
               static_cast<unsigned>(text.size()));
    return CloseDirectionControls(std::wstring(shown)) + kCutMark;
}
