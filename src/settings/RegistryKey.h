// An open registry key. Operations return Win32 error codes and leave their outputs alone when they fail.
#pragma once

#include "framework/Handles.h"

#include <string>
#include <vector>

class CRegistryKey
{
public:
    LONG Open(HKEY root, const std::wstring& path, REGSAM access);
    // Opens the key for reading and writing, creating it and the keys above it where they are missing.
    LONG Create(HKEY root, const std::wstring& path);

    HKEY Get() const { return m_key.Get(); }
    HKEY Release() { return m_key.Release(); }

    // The stored size in bytes.
    LONG GetValueSize(const std::wstring& name, DWORD& size) const;
    // The reads do not check the stored type.
    LONG ReadString(const std::wstring& name, std::wstring& text) const;
    LONG ReadDWORD(const std::wstring& name, DWORD& number) const;
    LONG WriteString(const std::wstring& name, const std::wstring& text) const;
    LONG WriteDWORD(const std::wstring& name, DWORD number) const;
    LONG DeleteValue(const std::wstring& name) const;
    std::vector<std::wstring> GetSubkeyNames() const;

private:
    CKeyHandle m_key;
};
