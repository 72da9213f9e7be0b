// A new folder in the temporary folder, with a name outside the ANSI code page. It is deleted with the object.
#pragma once

#include "foundation/Folders.h"
#include "foundation/Paths.h"
#include "foundation/TempFiles.h"

#include <filesystem>
#include <fstream>

class CScratchFolder
{
public:
    CScratchFolder() { CreateFolderRecursive(m_path); }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;
    ~CScratchFolder() { DeleteFolder(m_path); }

    const std::wstring& Path() const { return m_path; }
    std::wstring operator/(const std::wstring& relativePath) const { return m_path + L'\\' + relativePath; }

    // Creates the folders on the way too. Returns the full path.
    std::wstring Write(const std::wstring& relativePath, std::string_view content = {}) const
    {
        const std::wstring path = *this / relativePath;
        CreateFolderRecursive(GetParentFolder(path));
        std::ofstream(std::filesystem::path(path), std::ios::binary) << content;
        return path;
    }

private:
    const std::wstring m_path = GetSystemTempFolder() + MakeUniqueId(L"\\Scratch\u65E5");
};

inline std::string ReadWholeFile(const std::wstring& path)
{
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}
