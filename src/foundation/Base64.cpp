#include "foundation/Base64.h"

#include "foundation/FileStreams.h"

#include <algorithm>
#include <array>

namespace
{
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kSkippedPrefix = "+ ";
constexpr char kPadding = '=';
constexpr size_t kGroupBytes = 3;
constexpr size_t kGroupCharacters = 4;
constexpr int kCharacterBits = 6;
constexpr int kInvalid = -1;

constexpr auto kValues = [] {
    std::array<int8_t, 128> values;
    values.fill(kInvalid);
    for (size_t i = 0; i < kAlphabet.size(); ++i)
        values[kAlphabet[i]] = static_cast<int8_t>(i);
    return values;
}();

void EncodeGroup(std::span<const uint8_t> bytes, std::string& text)
{
    uint32_t bits = 0;
    for (size_t i = 0; i < kGroupBytes; ++i)
        bits = bits << CHAR_BIT | (i < bytes.size() ? bytes[i] : 0);
    for (size_t i = 0; i < kGroupCharacters; ++i)
    {
        const uint32_t value = (bits >> (kGroupCharacters - 1 - i) * kCharacterBits) % kAlphabet.size();
        text += i <= bytes.size() ? kAlphabet[value] : kPadding;
    }
}

bool DecodeGroup(std::string_view group, std::vector<uint8_t>& bytes)
{
    uint32_t bits = 0;
    for (const char character : group)
    {
        const int value = character == kPadding ? 0 : Base64DecodeChar(character);
        if (value == kInvalid)
            return false;
        bits = bits << kCharacterBits | value;
    }

    // It takes two characters to make the first byte, and one more for each further byte.
    const size_t used = std::min(group.find(kPadding), kGroupCharacters);
    for (size_t i = 1; i < used; ++i)
        bytes.push_back(static_cast<uint8_t>(bits >> (kGroupBytes - i) * CHAR_BIT));
    return used >= 2;
}

std::string_view WithoutSkippedPrefix(std::string_view text)
{
    return text.starts_with(kSkippedPrefix) ? text.substr(kSkippedPrefix.size()) : text;
}

std::optional<std::vector<uint8_t>> DecodeGroups(std::string_view text)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / kGroupCharacters * kGroupBytes);
    for (; text.size() >= kGroupCharacters; text.remove_prefix(kGroupCharacters))
    {
        if (!DecodeGroup(text.substr(0, kGroupCharacters), bytes))
            return std::nullopt;
    }
    return bytes;
}
} // namespace

std::string Base64Encode(std::span<const uint8_t> bytes)
{
    return Base64EncodeWithPrefix(bytes, {});
}

std::string Base64EncodeWithPrefix(std::span<const uint8_t> bytes, std::string_view prefix)
{
    std::string text(prefix);
    text.reserve(prefix.size() + (bytes.size() + kGroupBytes - 1) / kGroupBytes * kGroupCharacters);
    for (size_t start = 0; start < bytes.size(); start += kGroupBytes)
        EncodeGroup(bytes.subspan(start, std::min(kGroupBytes, bytes.size() - start)), text);
    return text;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text)
{
    text = WithoutSkippedPrefix(text);
    if (text.empty() || text.front() == '\0')
        return std::nullopt;
    return DecodeGroups(text);
}

int Base64DecodeChar(int character)
{
    return character >= 0 && character < std::ssize(kValues) ? kValues[character] : kInvalid;
}

HRESULT Base64DecodeToFile(const std::wstring& path, std::string_view text)
{
    CComPtr<IStream> file = CreateWritableFileStream(path);
    if (!file)
        return E_INVALIDARG;

    const auto bytes = DecodeGroups(WithoutSkippedPrefix(text));
    if (bytes && SUCCEEDED(file->Write(bytes->data(), bytes->size(), nullptr)))
        return S_OK;

    file.Reset();
    DeleteFileW(path.c_str());
    return E_FAIL;
}

HRESULT ReadFileAsBase64(const std::wstring& path, std::string& text, std::string_view prefix)
{
    std::vector<uint8_t> bytes;
    const HRESULT result = ReadWholeFile(path, bytes);
    if (SUCCEEDED(result))
        text = Base64EncodeWithPrefix(bytes, prefix);
    return result;
}
