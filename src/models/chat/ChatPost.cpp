/*
 * Bounds, cleans and lays out the text of chat posts, without keeping any state. MakeShownChatPost
 * cuts a post to its bound, replaces what may not be shown and adds the mark for the rest;
 * BreakLongParagraphs works apart from it and puts line breaks into whatever text it is given.
 * Both cut through CutAt, so that a surrogate pair stays whole.
 */
#include "models/chat/ChatPost.h"

#include "localisation/LocalizedString.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{

constexpr wchar_t kReplacement = 0xFFFD;
// A paragraph is broken after a space in its last part of this many characters, else where the bound falls.
constexpr size_t kBreakSearch = kLongestChatParagraph / 4;

bool IsHighSurrogate(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The length of the first part of `text` that holds at most `most` characters and ends between two characters.
size_t CutAt(std::wstring_view text, size_t most)
{
    // Past this test text[most] exists. For a text that is not empty, `most` must be at least 1,
    // as text[most - 1] is read.
    if (text.size() <= most)
        return text.size();
    // With `most` 1000 and a pair at indexes 999 and 1000, the cut falls at 999 and the pair goes
    // to the next part.
    return IsHighSurrogate(text[most - 1]) && IsLowSurrogate(text[most]) ? most - 1 : most;
}

std::wstring Cleaned(std::wstring_view text)
{
    std::wstring cleaned(text);
    for (size_t i = 0; i < cleaned.size(); ++i)
    {
        const wchar_t c = cleaned[i];
        // A whole pair is kept: this steps over its low half, which would otherwise look like a
        // stray one on the next pass.
        if (IsHighSurrogate(c) && i + 1 < cleaned.size() && IsLowSurrogate(cleaned[i + 1]))
            ++i;
        else if (IsHighSurrogate(c) || IsLowSurrogate(c) || (c < 0x20 && c != L'\t' && c != L'\n' && c != L'\r'))
            cleaned[i] = kReplacement;
    }
    return cleaned;
}

} // namespace

std::wstring BreakLongParagraphs(std::wstring_view text)
{
    std::wstring broken;
    broken.reserve(text.size() + text.size() / kLongestChatParagraph);
    while (!text.empty())
    {
        const size_t lineEnd = text.find_first_of(L"\r\n");
        const size_t lineLength = lineEnd == std::wstring_view::npos ? text.size() : lineEnd;
        // An empty line must not reach CutAt with a bound of 0. For a line within the bound CutAt
        // gives its full length, as a line break follows it or the text ends.
        size_t length = lineLength == 0 ? 0 : CutAt(text, std::min(lineLength, kLongestChatParagraph));
        const bool endsLine = length == lineLength;
        if (!endsLine)
        {
            const size_t space = text.substr(0, length).find_last_of(L" \t");
            // The length is 1000 or 999 here, so the subtraction cannot wrap. With 1000, a space
            // at index 749 or later is taken; it stays at the end of its part.
            if (space != std::wstring_view::npos && space + 1 >= length - kBreakSearch)
                length = space + 1;
        }
        broken += text.substr(0, length);
        text.remove_prefix(length);
        if (!endsLine)
            broken += L'\n';
        else if (!text.empty())
        {
            // The line break itself, of one character or two.
            const size_t breakLength = text.starts_with(L"\r\n") ? 2 : 1;
            broken += text.substr(0, breakLength);
            text.remove_prefix(breakLength);
        }
    }
    return broken;
}

SShownChatPost MakeShownChatPost(std::wstring_view text)
{
    // Of 40,000 characters 32,767 are kept and 7,233 left out, or one more when the bound would
    // split a pair. Cutting before cleaning bounds the copy that Cleaned makes.
    const size_t kept = CutAt(text, kLongestChatPost);
    SShownChatPost shown{Cleaned(text.substr(0, kept)), text.size() - kept};
    // The mark comes on top of kLongestChatPost, so the shown text can be longer than that bound.
    if (shown.leftOut > 0)
        shown.text += L"\u2026\n" + FormatLocalized(L"[%d more characters of this message are not shown]",
                                                    static_cast<int>(shown.leftOut));
    return shown;
}

} // namespace CorvaneClient
