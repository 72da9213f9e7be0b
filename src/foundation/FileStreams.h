// COM streams over files, and reading or writing a file in one go. None of them denies others access to the file.
#pragma once

#include "framework/Com.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Can Read, Seek, CopyTo, Stat and Clone, and holds the file open only during a call. Null when it cannot be opened.
CComPtr<IStream> CreateReadableStreamOnFile(const std::wstring& path, int64_t startPosition = 0);

// Creates or empties the file; can Write, Read and Seek. Null when it cannot be opened.
CComPtr<IStream> CreateWritableFileStream(const std::wstring& path);

// E_INVALIDARG for every failure, and for no bytes.
HRESULT WriteBufferToFile(const std::wstring& path, std::span<const uint8_t> bytes);

// E_INVALIDARG when the file cannot be opened, E_UNEXPECTED when it cannot be read to its end.
HRESULT ReadWholeFile(const std::wstring& path, std::vector<uint8_t>& bytes);
// The text is `prefix` followed by the file, up to its first NUL.
HRESULT ReadWholeFile(const std::wstring& path, std::string& text, std::string_view prefix = {});
