// Texts of the shapes that are costly to show, as a hostile server or peer might send them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace CorvaneServer
{

// A text of `length` characters: "plain" words, one "unbroken" word, "scripts" that change at every character among
// five, "cjk", "rtl" words of Arabic and Hebrew, or "broken" UTF-16 with lone halves of characters and control
// characters. Nothing for another shape.
std::optional<std::wstring> MakeCostlyText(std::wstring_view shape, std::size_t length);

} // namespace CorvaneServer
