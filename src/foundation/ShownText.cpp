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

} // namespace

std::wstring BoundShownText(std::wstring_view text, ShownTextBound bound, std::wstring_view what)
{
    const std::size_t kept = KeptLength(text, bound);
    if (kept == text.size())
        return std::wstring(text);
    // A break before the cut would leave the mark alone on a line of its own, or hide it below a single line.
    const std::wstring_view start = text.substr(0, kept);
    std::wstring shown(start.substr(0, start.find_last_not_of(L"\r\n") + 1));
    shown += kCutMark;
    LogWarning(L"Showing %s cut, %u of its %u characters", std::wstring(what), static_cast<unsigned>(shown.size() - 1),
               static_cast<unsigned>(text.size()));
    return shown;
}
