// Runs a test on the real registry, and removes the company's keys after it.
#pragma once

#include "settings/Registry.h"

#include <gtest/gtest.h>

inline const std::wstring kCompanyKey = L"Software\\Quelm Technologies";
inline const std::wstring kTestKey = kCompanyKey + L"\\Test";

class SettingsFixture : public testing::Test
{
protected:
    void TearDown() override
    {
        RegDeleteKeyTree(HKEY_CURRENT_USER, kCompanyKey);
        RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kCompanyKey);
    }

    static std::wstring StoredText(HKEY root, const std::wstring& key, const std::wstring& name)
    {
        std::wstring text = L"(missing)";
        RegReadString(root, key, name, text);
        return text;
    }
};
