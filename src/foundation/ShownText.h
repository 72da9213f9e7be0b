// How much of a text that a server, a peer or another program sent a window takes. A text that no person would write
// costs a window time to lay out, at least in proportion to its length, and Wine's controls and GDI more than
// Windows': so windows show a bounded part of it. That is its start, cut where no character is split, with an
// ellipsis that says it was cut, and a log line that names what was cut. Models and stored values keep the whole
// text; only what is shown is cut. A shown text also closes every embedding, override and isolate that it opens, so
// that a name's direction controls cannot turn the text that a window puts after it.
//
// Any thread may call.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct ShownTextBound
{
    std::size_t characters; // UTF-16 code units, the ellipsis included, the closes of direction controls not
    std::size_t lines;      // line breaks count; a cut at the last one ends the text there
};

// A name: of a participant, an owner, a meeting, a field, a telephone bridge. The client's own entries take 64
// characters, four times fewer, so a name that a person gave is shown whole.
inline constexpr ShownTextBound kShownName = {256, 1};
// A line that a person adds to a request, such as a knock's message. The client's entry takes 140 characters.
inline constexpr ShownTextBound kShownNote = {280, 4};
// A message that a person wrote for others to read: an administrator's, a reason, the details of a participant, and
// any message box that holds a server's or a peer's text. Some 30 lines of a box, which a screen of 768 pixels holds;
// a real message is a few lines.
inline constexpr ShownTextBound kShownMessage = {2048, 30};

inline constexpr wchar_t kCutMark = L'\u2026';

// The text whole when it is within the bound; else its start and kCutMark, and a warning in the log that names `what`
// and the text's length. Either way with its direction controls closed. `what` is short and fixed ("a participant's
// name"), never the text.
std::wstring BoundShownText(std::wstring_view text, ShownTextBound bound, std::wstring_view what);
