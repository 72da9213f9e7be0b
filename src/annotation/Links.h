// The links that an annotation may carry as its shortcut.
#pragma once

#include <optional>
#include <string_view>

enum class LinkKind
{
    Web = 0,
    File = 1,
    FirstPage = 2,
    LastPage = 3,
    PreviousPage = 4,
    NextPage = 5,
    Page = 6,
};

// Nothing for a text that is no link.
std::optional<LinkKind> ClassifyLink(std::wstring_view text);
