// A path in the temporary folder, unique and outside the ANSI code page. The file is deleted with the object.
#pragma once

#include "framework/Format.h"
#include "framework/Win32.h"

#include <atomic>
#include <filesystem>
#include <fstream>

class CScratchFile
{
public:
    // Creates no file.
    CScratchFile() : m_path(std::filesystem::temp_directory_path() / UniqueName()) {}
    explicit CScratchFile(std::string_view content) : CScratchFile()
    {
        std::ofstream(m_path, std::ios::binary) << content;
    }
    CScratchFile(const CScratchFile&) = delete;
    CScratchFile& operator=(const CScratchFile&) = delete;
    ~CScratchFile() { DeleteFileW(m_path.c_str()); }

    const std::wstring& Path() const { return m_path.native(); }
    bool Exists() const { return std::filesystem::exists(m_path); }

    std::string Content() const
    {
        std::ifstream file(m_path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

private:
    static std::wstring UniqueName()
    {
        static std::atomic<int> count = 0;
        return Format(L"Scratch\u65E5-%u-%d.tmp", GetCurrentProcessId(), ++count);
    }

    std::filesystem::path m_path;
};
