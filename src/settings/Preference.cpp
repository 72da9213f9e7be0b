#include "settings/Preference.h"

#include "settings/ProtectedPassword.h"

std::wstring CStringPreference::Get() const
{
    return GetPreferenceTools()->ReadString(m_perUser, m_key, m_name);
}

void CStringPreference::Set(const std::wstring& value)
{
    GetPreferenceTools()->WriteString(m_perUser, m_key, m_name, value);
}

std::wstring CPasswordPreference::Get() const
{
    return UnprotectPassword(CStringPreference::Get());
}

void CPasswordPreference::Set(const std::wstring& value)
{
    CStringPreference::Set(ProtectPassword(value));
}

int CIntPreference::Get() const
{
    return static_cast<int>(GetPreferenceTools()->ReadDWORD(m_perUser, m_key, m_name));
}

void CIntPreference::Set(const int& value)
{
    GetPreferenceTools()->WriteDWORD(m_perUser, m_key, m_name, static_cast<DWORD>(value));
}

bool CBoolPreference::Get() const
{
    return GetPreferenceTools()->ReadBool(m_perUser, m_key, m_name);
}

void CBoolPreference::Set(const bool& value)
{
    GetPreferenceTools()->WriteBool(m_perUser, m_key, m_name, value);
}
