// The functions of Registry.h behind an interface, for callers whose registry access must be replaceable.
#pragma once

#include "framework/Win32.h"

#include <memory>
#include <string>

class IRegistryTools
{
public:
    virtual ~IRegistryTools() = default;

    virtual bool KeyExists(HKEY root, const std::wstring& key) = 0;
    virtual bool ValueExists(HKEY root, const std::wstring& key, const std::wstring& name) = 0;
    virtual LONG OpenKeyForWrite(HKEY root, const std::wstring& key, HKEY& handle) = 0;
    virtual LONG CreateKey(HKEY root, const std::wstring& key) = 0;
    virtual LONG DeleteKeyTree(HKEY root, const std::wstring& key) = 0;
    virtual LONG DeleteValue(HKEY root, const std::wstring& key, const std::wstring& name) = 0;
    virtual LONG ReadString(HKEY root, const std::wstring& key, const std::wstring& name, std::wstring& text) = 0;
    virtual LONG ReadDWORD(HKEY root, const std::wstring& key, const std::wstring& name, DWORD& number) = 0;
    virtual LONG WriteString(HKEY root, const std::wstring& key, const std::wstring& name,
                             const std::wstring& text) = 0;
    virtual LONG WriteDWORD(HKEY root, const std::wstring& key, const std::wstring& name, DWORD number) = 0;
};

// The Windows registry.
class CRegistryToolsImpl : public IRegistryTools
{
public:
    bool KeyExists(HKEY root, const std::wstring& key) override;
    bool ValueExists(HKEY root, const std::wstring& key, const std::wstring& name) override;
    LONG OpenKeyForWrite(HKEY root, const std::wstring& key, HKEY& handle) override;
    LONG CreateKey(HKEY root, const std::wstring& key) override;
    LONG DeleteKeyTree(HKEY root, const std::wstring& key) override;
    LONG DeleteValue(HKEY root, const std::wstring& key, const std::wstring& name) override;
    LONG ReadString(HKEY root, const std::wstring& key, const std::wstring& name, std::wstring& text) override;
    LONG ReadDWORD(HKEY root, const std::wstring& key, const std::wstring& name, DWORD& number) override;
    LONG WriteString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& text) override;
    LONG WriteDWORD(HKEY root, const std::wstring& key, const std::wstring& name, DWORD number) override;
};

// Forwards to the process-wide instance, which is the Windows registry until it is replaced.
class CRegistryTools : public IRegistryTools
{
public:
    bool KeyExists(HKEY root, const std::wstring& key) override;
    bool ValueExists(HKEY root, const std::wstring& key, const std::wstring& name) override;
    LONG OpenKeyForWrite(HKEY root, const std::wstring& key, HKEY& handle) override;
    LONG CreateKey(HKEY root, const std::wstring& key) override;
    LONG DeleteKeyTree(HKEY root, const std::wstring& key) override;
    LONG DeleteValue(HKEY root, const std::wstring& key, const std::wstring& name) override;
    LONG ReadString(HKEY root, const std::wstring& key, const std::wstring& name, std::wstring& text) override;
    LONG ReadDWORD(HKEY root, const std::wstring& key, const std::wstring& name, DWORD& number) override;
    LONG WriteString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& text) override;
    LONG WriteDWORD(HKEY root, const std::wstring& key, const std::wstring& name, DWORD number) override;
};

// These replace the process-wide instance without a lock: call them while no other thread uses it. Null is ignored.
void SetRegistryTools(std::unique_ptr<IRegistryTools> tools);
void ResetRegistryTools();
