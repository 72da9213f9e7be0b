// How much of a text that a server, a peer or another program sent a window takes. A text no person would write
// costs a window's layout time in proportion to its length (Wine's controls and GDI more than Windows'), so windows
// show a bounded part of it: the start, cut where no character is split, with an ellipsis that says it was cut, and a
// log line that names what was cut. Models and stored values keep the whole text; only what is shown is cut.
//
// Any thread may call.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct ShownTextBound
{
    std::size_t characters; // UTF-16 code units, the ellipsis included
    std::size_t lines;      // line breaks count; a cut at the last one ends the text there
};

// A name: of a participant, an owner, a meeting, a server, a board, a file. The client's own entries take 64
// characters, as do those of the web pages that start meetings, so no real name comes near it.
inline constexpr ShownTextBound kShownName = {256, 1};
// A line that a person adds to a request, such as a knock's message. The client's entry takes 140 characters.
inline constexpr ShownTextBound kShownNote = {280, 4};
// A message that a person wrote for others to read: an administrator's, a reason, the details of a participant, and
// any message box that holds a server's or a peer's text. About what a box of 1024 pixels' height holds at 96 dpi,
// in unbroken text; a real message is a few lines.
inline constexpr ShownTextBound kShownMessage = {2048, 30};

inline constexpr wchar_t kCutMark = L'\u2026';

// The text whole when it is within the bound; else its start and kCutMark, and a warning in the log that names `what`
// and the text's length. `what` is short and fixed ("a participant's name"), never the text.
std::wstring BoundShownText(std::wstring_view text, ShownTextBound bound, std::wstring_view what);
