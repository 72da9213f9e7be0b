/*
 * Gives tests a temporary folder to fill with language files and undoes their effects on process
 * and registry. UseLanguage writes a strings file and then makes that language current; Install
 * writes any other file. TearDown clears registry keys, resource manager and folder, so tests can
 * run in any order.
 */
#pragma once
// A folder for language files, and the return to English and to unset language settings after each test.

#include "localisation/LocaleNames.h"
#include "localisation/ResourceManager.h"
#include "registrations/RegistryNames.h"
#include "settings/Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

inline constexpr LANGID kGerman = 1031;
inline constexpr LANGID kFrench = 1036;
inline constexpr LANGID kJapanese = 1041;

// Little-endian, with a byte-order mark.
inline std::vector<uint8_t> EncodeUtf16(std::wstring_view text)
{
    // Each unit goes low byte first, so U+00E9 becomes E9 00.
    std::vector<uint8_t> bytes = {0xFF, 0xFE};
    for (const wchar_t unit : text)
        bytes.insert(bytes.end(), {LOBYTE(unit), HIBYTE(unit)});
    return bytes;
}

class LanguageFixture : public testing::Test
{
protected:
    void TearDown() override
    {
        RegDeleteKeyTree(HKEY_CURRENT_USER, RegistryKey::kLanguage);
        RegDeleteKeyTree(HKEY_CURRENT_USER, RegistryKey::kLanguageSetup);
        RegDeleteKeyTree(HKEY_LOCAL_MACHINE, RegistryKey::kLanguageSetup);
        // The language is reset before the folder that it was set from is deleted.
        ReleaseResourceManager();
        SetResourceManagerLanguage(0, L"", L"");
        std::filesystem::remove_all(m_folder);
    }

    template <class Bytes>
    void Install(const std::wstring& relativePath, const Bytes& content) const
    {
        // Missing folders are made, and an existing file is replaced. The size counts elements, so
        // the content must consist of single bytes.
        const std::filesystem::path path = std::filesystem::path(m_folder) / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(content.data()), content.size());
    }

    void UseLanguage(LANGID language, std::wstring_view strings) const
    {
        // The file has to be in place before the language is set, as the manager is pointed at
        // this folder.
        Install(GetLocaleNameFromLcid(language) + L"\\Localizable.strings", EncodeUtf16(strings));
        ASSERT_TRUE(SetResourceManagerLanguage(language, m_folder, L"Localizable"));
    }

    const std::wstring m_folder = (std::filesystem::temp_directory_path() / L"sprachen-\u8A9E").wstring();
};
