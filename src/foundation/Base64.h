// Base64 as in RFC 4648, section 4, without line breaks.
//
// Peers rely on a lenient decoder: it skips a leading "+ ", ignores up to three characters after the last whole group,
// and accepts padding in any group. Any other stray character, white space included, is an error.
#pragma once

#include "framework/Win32.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

std::string Base64Encode(std::span<const uint8_t> bytes);
std::string Base64EncodeWithPrefix(std::span<const uint8_t> bytes, std::string_view prefix);

// Nothing for an empty or malformed text.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

// The six bits that a character stands for, or -1.
int Base64DecodeChar(int character);

// E_INVALIDARG when the file cannot be created. After E_FAIL (malformed text, full disk) there is no file.
HRESULT Base64DecodeToFile(const std::wstring& path, std::string_view text);

// E_INVALIDARG when the file cannot be opened; `text` changes only on success.
HRESULT ReadFileAsBase64(const std::wstring& path, std::string& text, std::string_view prefix);
