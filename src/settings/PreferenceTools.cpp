#include "settings/PreferenceTools.h"

#include "settings/Registry.h"

namespace
{
std::shared_ptr<IPreferenceTools>& BackEnd()
{
    static std::shared_ptr<IPreferenceTools> backEnd = std::make_shared<CPreferenceToolsImpl>();
    return backEnd;
}

HKEY RootOf(bool perUser)
{
    return perUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}
} // namespace

std::shared_ptr<IPreferenceTools> GetPreferenceTools()
{
    return BackEnd();
}

bool CPreferenceToolsImpl::ValueExists(bool perUser, const std::wstring& key, const std::wstring& name)
{
    return RegValueExists(RootOf(perUser), key, name);
}

LONG CPreferenceToolsImpl::WriteBool(bool perUser, const std::wstring& key, const std::wstring& name, bool value)
{
    return WriteDWORD(perUser, key, name, value ? 1 : 0);
}

bool CPreferenceToolsImpl::ReadBool(bool perUser, const std::wstring& key, const std::wstring& name)
{
    return ReadDWORD(perUser, key, name) != 0;
}

LONG CPreferenceToolsImpl::WriteString(bool perUser, const std::wstring& key, const std::wstring& name,
                                       const std::wstring& text)
{
    return RegWriteString(RootOf(perUser), key, name, text);
}

std::wstring CPreferenceToolsImpl::ReadString(bool perUser, const std::wstring& key, const std::wstring& name)
{
    std::wstring text;
    RegReadString(RootOf(perUser), key, name, text);
    return text;
}

LONG CPreferenceToolsImpl::WriteDWORD(bool perUser, const std::wstring& key, const std::wstring& name, DWORD number)
{
    return RegWriteDWORD(RootOf(perUser), key, name, number);
}

DWORD CPreferenceToolsImpl::ReadDWORD(bool perUser, const std::wstring& key, const std::wstring& name)
{
    DWORD number = 0;
    RegReadDWORD(RootOf(perUser), key, name, number);
    return number;
}
