#pragma once
// The reader of ".strings" files: UTF-16 text of pairs, usually one a line, as in
//     "English text" = "Translation"; // comment

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct StringsFile
{
    struct Entry
    {
        std::wstring key;
        std::wstring value;
    };

    std::vector<Entry> entries; // in file order
    bool truncated = false;     // the data stops inside a pair, a comment or a character
};

// The data begins with a byte-order mark, for either order. A token keeps its first 1023 characters.
StringsFile ParseStringsFile(std::span<const uint8_t> data);
