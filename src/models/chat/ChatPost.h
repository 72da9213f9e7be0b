// What one chat post may hold. A peer can send any text, and a hostile server some ten million characters in one
// post; a page lays a long paragraph out at a cost that grows faster than its length, so neither the client's own
// posts nor what it shows of others' go past a bound.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace CorvaneClient
{

// Characters, that is UTF-16 units. Under Wine the time and the memory that a page spends on a paragraph grow with the
// square of its length: on the narrow page of the conference window, a post of this many costs some 45 ms and 1.5 MB,
// one of 4,000 some 430 ms and 21 MB, which a flood of them would never give back.
inline constexpr size_t kLongestChatPost = 1000;

// What the user typed, in posts of kLongestChatPost characters at most, which put together give the text again. A
// post ends after a space or a line break where one is near its end, and never inside a character's two halves.
std::vector<std::wstring> SplitChatPost(std::wstring_view text);

struct SShownChatPost
{
    std::wstring text;
    size_t leftOut = 0; // characters of the post not shown
};

// A received post as it is shown and kept: at most kLongestChatPost characters of it, then a translated mark that
// says how much was left out. Half a character, a null and the other control characters but tab and line breaks
// show as the replacement character, so that nothing in the text can cut it short or hide within it.
SShownChatPost MakeShownChatPost(std::wstring_view text);

} // namespace CorvaneClient
