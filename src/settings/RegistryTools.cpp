#include "settings/RegistryTools.h"

#include "settings/Registry.h"

namespace
{
std::unique_ptr<IRegistryTools>& Instance()
{
    static std::unique_ptr<IRegistryTools> instance = std::make_unique<CRegistryToolsImpl>();
    return instance;
}
} // namespace

void SetRegistryTools(std::unique_ptr<IRegistryTools> tools)
{
    if (tools)
        Instance() = std::move(tools);
}

void ResetRegistryTools()
{
    Instance() = std::make_unique<CRegistryToolsImpl>();
}

bool CRegistryToolsImpl::KeyExists(HKEY root, const std::wstring& key)
{
    return RegKeyExists(root, key);
}

bool CRegistryToolsImpl::ValueExists(HKEY root, const std::wstring& key, const std::wstring& name)
{
    return RegValueExists(root, key, name);
}

LONG CRegistryToolsImpl::OpenKeyForWrite(HKEY root, const std::wstring& key, HKEY& handle)
{
    return RegOpenKeyForWrite(root, key, handle);
}

LONG CRegistryToolsImpl::CreateKey(HKEY root, const std::wstring& key)
{
    return RegCreateKeyPath(root, key);
}

LONG CRegistryToolsImpl::DeleteKeyTree(HKEY root, const std::wstring& key)
{
    return RegDeleteKeyTree(root, key);
}

LONG CRegistryToolsImpl::DeleteValue(HKEY root, const std::wstring& key, const std::wstring& name)
{
    return RegDeleteNamedValue(root, key, name);
}

LONG CRegistryToolsImpl::ReadString(HKEY root, const std::wstring& key, const std::wstring& name, std::wstring& text)
{
    return RegReadString(root, key, name, text);
}

LONG CRegistryToolsImpl::ReadDWORD(HKEY root, const std::wstring& key, const std::wstring& name, DWORD& number)
{
    return RegReadDWORD(root, key, name, number);
}

LONG CRegistryToolsImpl::WriteString(HKEY root, const std::wstring& key, const std::wstring& name,
                                     const std::wstring& text)
{
    return RegWriteString(root, key, name, text);
}

LONG CRegistryToolsImpl::WriteDWORD(HKEY root, const std::wstring& key, const std::wstring& name, DWORD number)
{
    return RegWriteDWORD(root, key, name, number);
}

bool CRegistryTools::KeyExists(HKEY root, const std::wstring& key)
{
    return Instance()->KeyExists(root, key);
}

bool CRegistryTools::ValueExists(HKEY root, const std::wstring& key, const std::wstring& name)
{
    return Instance()->ValueExists(root, key, name);
}

LONG CRegistryTools::OpenKeyForWrite(HKEY root, const std::wstring& key, HKEY& handle)
{
    return Instance()->OpenKeyForWrite(root, key, handle);
}

LONG CRegistryTools::CreateKey(HKEY root, const std::wstring& key)
{
    return Instance()->CreateKey(root, key);
}

LONG CRegistryTools::DeleteKeyTree(HKEY root, const std::wstring& key)
{
    return Instance()->DeleteKeyTree(root, key);
}

LONG CRegistryTools::DeleteValue(HKEY root, const std::wstring& key, const std::wstring& name)
{
    return Instance()->DeleteValue(root, key, name);
}

LONG CRegistryTools::ReadString(HKEY root, const std::wstring& key, const std::wstring& name, std::wstring& text)
{
    return Instance()->ReadString(root, key, name, text);
}

LONG CRegistryTools::ReadDWORD(HKEY root, const std::wstring& key, const std::wstring& name, DWORD& number)
{
    return Instance()->ReadDWORD(root, key, name, number);
}

LONG CRegistryTools::WriteString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& text)
{
    return Instance()->WriteString(root, key, name, text);
}

LONG CRegistryTools::WriteDWORD(HKEY root, const std::wstring& key, const std::wstring& name, DWORD number)
{
    return Instance()->WriteDWORD(root, key, name, number);
}
