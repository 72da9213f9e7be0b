// A preference is one typed value in the registry. Make one on the stack, read or write it and drop it: nothing is
// cached. A missing value reads as empty, 0 or false, and a failed write is not reported. User-interface thread.
#pragma once

#include "settings/PreferenceTools.h"

#include <string>
#include <utility>

template <class T>
class IPreference
{
public:
    virtual ~IPreference() = default;

    virtual T Get() const = 0;
    virtual void Set(const T& value) = 0;
};

template <class T>
class CStoredPreference : public IPreference<T>
{
public:
    CStoredPreference() = default;
    CStoredPreference(bool perUser, std::wstring key, std::wstring name)
        : m_perUser(perUser), m_key(std::move(key)), m_name(std::move(name))
    {
    }

    bool Exists() const { return GetPreferenceTools()->ValueExists(m_perUser, m_key, m_name); }

protected:
    bool m_perUser = kMachineWide;
    std::wstring m_key;
    std::wstring m_name;
};

class CStringPreference : public CStoredPreference<std::wstring>
{
public:
    using CStoredPreference::CStoredPreference;

    std::wstring Get() const override;
    void Set(const std::wstring& value) override;
};

// A text that is stored in the form of ProtectedPassword.h. One that was stored as plain text is still read.
class CPasswordPreference : public CStringPreference
{
public:
    using CStringPreference::CStringPreference;

    std::wstring Get() const override;
    void Set(const std::wstring& value) override;
};

class CIntPreference : public CStoredPreference<int>
{
public:
    using CStoredPreference::CStoredPreference;

    int Get() const override;
    void Set(const int& value) override;
};

class CBoolPreference : public CStoredPreference<bool>
{
public:
    using CStoredPreference::CStoredPreference;

    bool Get() const override;
    void Set(const bool& value) override;
};

// The language that another product has chosen; it is never written.
class CLanguagePreference : public IPreference<LANGID>
{
public:
    explicit CLanguagePreference(CIntPreference stored = {}) : m_stored(std::move(stored)) {}

    LANGID Get() const override { return static_cast<LANGID>(m_stored.Get()); }
    void Set(const LANGID&) override {}

private:
    CIntPreference m_stored;
};
