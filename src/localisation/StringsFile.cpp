/*
 * Turns the bytes of a strings file into pairs of key and value. The bytes are decoded into UTF-16
 * units, TokenReader walks through that text once from front to back, and ParseStringsFile takes
 * its tokens two at a time. Punctuation is not checked: an equals sign, a semicolon and a blank
 * merely separate tokens. A text that breaks off raises no error; the pairs read so far are kept
 * and `truncated` is set.
 */
#include "localisation/StringsFile.h"

#include <optional>
#include <string_view>

using namespace std::literals;

namespace
{

constexpr size_t kUnitSize = 2;
constexpr size_t kMaxTokenLength = 1023;
// The sv suffix is needed: it counts the null character inside the literal, where a conversion
// from a plain literal would stop.
constexpr std::wstring_view kSeparators = L"=; \t\r\n\0"sv;

// The text after the byte-order mark.
std::wstring DecodeUtf16(std::span<const uint8_t> data)
{
    // Any start other than FE FF is read as little-endian, and the first unit is skipped whatever
    // it holds.
    const bool bigEndian = data.size() >= kUnitSize && data[0] == 0xFE && data[1] == 0xFF;
    std::wstring text;
    text.reserve(data.size() / kUnitSize);
    for (size_t offset = kUnitSize; offset + kUnitSize <= data.size(); offset += kUnitSize)
    {
        const int first = data[offset];
        const int second = data[offset + 1];
        // The bytes 01 42 give 0x0142 in big-endian order and 0x4201 in the other.
        text += static_cast<wchar_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    return text;
}

// Anything but a hexadecimal digit counts as 0.
int HexDigitValue(wchar_t digit)
{
    const wchar_t text[] = {digit, L'\0'};
    return digit <= L'f' ? static_cast<int>(std::wcstol(text, nullptr, 16)) : 0;
}

// A token may mix bare and quoted pieces: ab"c d"e is read as abc de. The reader only views the
// text, which must outlive it.
class TokenReader
{
public:
    explicit TokenReader(std::wstring_view text) : m_rest(text) {}

    // Nothing when no token is left, or when the text stops inside its quotes.
    std::optional<std::wstring> ReadStringToken()
    {
        std::optional<std::wstring> token;
        while (!m_rest.empty())
        {
            if (SkipComment())
                continue;
            const wchar_t character = Take();
            if (kSeparators.find(character) != kSeparators.npos)
            {
                if (token)
                    return token;
                continue;
            }
            // Set before the quotes are read, so that "" counts as an empty token and not as none.
            if (!token)
                token.emplace();
            if (character != L'"')
                Append(*token, character);
            else if (!ReadQuoted(*token))
                return std::nullopt;
        }
        // Reached only when the text runs out. A key that ends the text can have no value, which
        // is why ParseStringsFile asks after reading one.
        m_endedInToken = token.has_value();
        return token;
    }

    bool EndedInToken() const { return m_endedInToken; }
    bool EndedUnclosed() const { return m_endedUnclosed; }

private:
    static void Append(std::wstring& token, wchar_t character)
    {
        // Characters beyond the limit are dropped but still consumed, so the next token starts in
        // the right place.
        if (token.size() < kMaxTokenLength)
            token += character;
    }

    // Yields U+0000 at the end of the text.
    wchar_t Take()
    {
        if (m_rest.empty())
            return L'\0';
        const wchar_t character = m_rest.front();
        m_rest.remove_prefix(1);
        return character;
    }

    bool SkipComment()
    {
        const bool isBlock = m_rest.starts_with(L"/*");
        if (!isBlock && !m_rest.starts_with(L"//"))
            return false;

        m_rest.remove_prefix(2);
        const std::wstring_view terminator = isBlock ? L"*/" : L"\n";
        const size_t end = m_rest.find(terminator);
        m_endedUnclosed = isBlock && end == m_rest.npos;
        m_rest.remove_prefix(end == m_rest.npos ? m_rest.size() : end + terminator.size());
        return true;
    }

    bool ReadQuoted(std::wstring& token)
    {
        while (!m_rest.empty())
        {
            const wchar_t character = Take();
            if (character == L'"')
                return true;
            Append(token, character == L'\\' ? ReadEscape() : character);
        }
        m_endedUnclosed = true;
        return false;
    }

    wchar_t ReadEscape()
    {
        switch (const wchar_t character = Take())
        {
        case L'n':
            return L'\n';
        case L'r':
            return L'\r';
        case L't':
            return L'\t';
        case L'u':
            return ReadCodeUnit();
        // Covers the escaped quote and backslash, which stand for themselves. An escaped quote is
        // consumed here and so does not end the token.
        default:
            return character;
        }
    }

    wchar_t ReadCodeUnit()
    {
        constexpr int kDigits = 4;
        int unit = 0;
        for (int digit = 0; digit < kDigits; ++digit)
            unit = unit << 4 | HexDigitValue(Take());
        return static_cast<wchar_t>(unit);
    }

    std::wstring_view m_rest;
    bool m_endedInToken = false;  // no separator followed the last token
    bool m_endedUnclosed = false; // inside quotes or a block comment
};

} // namespace

StringsFile ParseStringsFile(std::span<const uint8_t> data)
{
    const std::wstring text = DecodeUtf16(data);
    TokenReader reader(text);
    StringsFile file;
    while (std::optional<std::wstring> key = reader.ReadStringToken())
    {
        if (reader.EndedInToken())
        {
            file.truncated = true;
            break;
        }
        const std::optional<std::wstring> value = reader.ReadStringToken();
        // Without a value the text is used up, so no later pair can reset the flag. The key is
        // still stored, with an empty value.
        file.truncated = !value;
        file.entries.push_back({std::move(*key), value.value_or(std::wstring())});
    }
    // A key that breaks off inside its quotes also ends the loop; only EndedUnclosed tells that
    // from a regular end.
    file.truncated = file.truncated || reader.EndedUnclosed() || data.size() % kUnitSize != 0;
    return file;
}
