// The replaceable back end through which preferences reach the registry. User-interface thread.
#pragma once

#include "framework/Win32.h"

#include <memory>
#include <string>

// Values for the perUser arguments.
inline constexpr bool kPerUser = true;
inline constexpr bool kMachineWide = false;

// A missing value reads as empty, 0 or false. The writes return Win32 error codes.
class IPreferenceTools
{
public:
    virtual ~IPreferenceTools() = default;

    virtual bool ValueExists(bool perUser, const std::wstring& key, const std::wstring& name) = 0;
    virtual LONG WriteBool(bool perUser, const std::wstring& key, const std::wstring& name, bool value) = 0;
    virtual bool ReadBool(bool perUser, const std::wstring& key, const std::wstring& name) = 0;
    virtual LONG WriteString(bool perUser, const std::wstring& key, const std::wstring& name,
                             const std::wstring& text) = 0;
    virtual std::wstring ReadString(bool perUser, const std::wstring& key, const std::wstring& name) = 0;
    virtual LONG WriteDWORD(bool perUser, const std::wstring& key, const std::wstring& name, DWORD number) = 0;
    virtual DWORD ReadDWORD(bool perUser, const std::wstring& key, const std::wstring& name) = 0;
};

// Keeps per-user values under HKEY_CURRENT_USER and the others under HKEY_LOCAL_MACHINE.
class CPreferenceToolsImpl : public IPreferenceTools
{
public:
    bool ValueExists(bool perUser, const std::wstring& key, const std::wstring& name) override;
    LONG WriteBool(bool perUser, const std::wstring& key, const std::wstring& name, bool value) override;
    bool ReadBool(bool perUser, const std::wstring& key, const std::wstring& name) override;
    LONG WriteString(bool perUser, const std::wstring& key, const std::wstring& name,
                     const std::wstring& text) override;
    std::wstring ReadString(bool perUser, const std::wstring& key, const std::wstring& name) override;
    LONG WriteDWORD(bool perUser, const std::wstring& key, const std::wstring& name, DWORD number) override;
    DWORD ReadDWORD(bool perUser, const std::wstring& key, const std::wstring& name) override;
};

// Never null.
std::shared_ptr<IPreferenceTools> GetPreferenceTools();
