// Reads files that another process may still hold. A file that does not open is tried again for about two seconds,
// during which the calling thread sleeps.
#pragma once

#include "foundation/Files.h"

class CFileReader
{
public:
    static bool OpenFile(const std::wstring& path, StdioFile& file);
    static bool GetFileSize(const std::wstring& path, int& size);
    // Reads the bytes from start up to but not including end, or as many of them as the file has.
    static bool ReadFile(const std::wstring& path, int start, int end, std::vector<uint8_t>& buffer);
};
