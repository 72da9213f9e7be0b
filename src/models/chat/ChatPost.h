// What one chat post may hold, and how it is laid out. A peer can send any text, and a hostile server some ten million
// characters in one post; a page lays a long paragraph out at a cost that grows faster than its length, so a post is
// kept up to a bound and shown in paragraphs of a bounded length.
#pragma once

#include <string>
#include <string_view>

namespace CorvaneClient
{

// Characters, that is UTF-16 units. The entry box takes about 30,000, and another client's as many as an edit control
// takes by default, so no person's post reaches this; a longer one can only come from a hostile peer or server.
inline constexpr size_t kLongestChatPost = 32'767;

// Under Wine the time and the memory that a page spends on a paragraph grow with the square of its length: on the
// narrow page of the conference window, 4,000 characters in one paragraph took 410 ms, in four paragraphs of this
// many 42 ms. A longer paragraph is shown as several.
inline constexpr size_t kLongestChatParagraph = 1000;

// The text with a line break put after a space near each kLongestChatParagraph characters of a paragraph that is
// longer, or where the bound falls when no space is near; never inside a line break or a character's two halves.
std::wstring BreakLongParagraphs(std::wstring_view text);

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
