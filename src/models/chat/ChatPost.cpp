#include "models/chat/ChatPost.h"

#include "localisation/LocalizedString.h"

namespace CorvaneClient
{
namespace
{

constexpr wchar_t kReplacement = 0xFFFD;
// A post ends at a space or a line break in its last part of this many characters, else where the bound falls.
constexpr size_t kBreakSearch = kLongestChatPost / 4;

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
    if (text.size() <= most)
        return text.size();
    return IsHighSurrogate(text[most - 1]) && IsLowSurrogate(text[most]) ? most - 1 : most;
}

std::wstring Cleaned(std::wstring_view text)
{
    std::wstring cleaned(text);
    for (size_t i = 0; i < cleaned.size(); ++i)
    {
        const wchar_t c = cleaned[i];
        if (IsHighSurrogate(c) && i + 1 < cleaned.size() && IsLowSurrogate(cleaned[i + 1]))
            ++i;
        else if (IsHighSurrogate(c) || IsLowSurrogate(c) || (c < 0x20 && c != L'\t' && c != L'\n' && c != L'\r'))
            cleaned[i] = kReplacement;
    }
    return cleaned;
}

} // namespace

std::vector<std::wstring> SplitChatPost(std::wstring_view text)
{
    std::vector<std::wstring> posts;
    while (!text.empty())
    {
        size_t length = CutAt(text, kLongestChatPost);
        if (length < text.size())
        {
            const size_t space = text.substr(0, length).find_last_of(L" \t\r\n");
            if (space != std::wstring_view::npos && space + 1 >= length - kBreakSearch)
                length = space + 1;
            // A line break of two characters stays whole.
            if (length > 1 && text[length - 1] == L'\r' && text[length] == L'\n')
                --length;
        }
        posts.emplace_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return posts;
}

SShownChatPost MakeShownChatPost(std::wstring_view text)
{
    const size_t kept = CutAt(text, kLongestChatPost);
    SShownChatPost shown{Cleaned(text.substr(0, kept)), text.size() - kept};
    if (shown.leftOut > 0)
        shown.text += L"\u2026\n" + FormatLocalized(L"[%d more characters of this message are not shown]",
                                                    static_cast<int>(shown.leftOut));
    return shown;
}

} // namespace CorvaneClient
