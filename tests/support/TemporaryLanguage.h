// A language whose ".strings" file the test writes, in use for the life of the object. Then English again, and no
// stored language settings. For suites that link the localisation library.
#pragma once

#include "localisation/LocaleNames.h"
#include "localisation/ResourceManager.h"
#include "registrations/RegistryNames.h"
#include "settings/Registry.h"

#include <filesystem>
#include <fstream>
#include <string_view>

class CTemporaryLanguage
{
public:
    // The pairs as a ".strings" file holds them, e.g. L"\"%d px\" = \"%d Pixel\";".
    explicit CTemporaryLanguage(std::wstring_view pairs, LANGID language = kGerman)
    {
        const std::filesystem::path file =
            std::filesystem::path(m_folder) / GetLocaleNameFromLcid(language) / L"Localizable.strings";
        std::filesystem::create_directories(file.parent_path());
        std::wstring text = L"\xFEFF";
        text += pairs;
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(text.data()), text.size() * 2);
        m_inUse = SetResourceManagerLanguage(language, m_folder, L"Localizable");
    }
    CTemporaryLanguage(const CTemporaryLanguage&) = delete;
    CTemporaryLanguage& operator=(const CTemporaryLanguage&) = delete;
    ~CTemporaryLanguage()
    {
        RegDeleteKeyTree(HKEY_CURRENT_USER, RegistryKey::kLanguage);
        RegDeleteKeyTree(HKEY_CURRENT_USER, RegistryKey::kLanguageSetup);
        ReleaseResourceManager();
        SetResourceManagerLanguage(0, L"", L"");
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    bool IsInUse() const { return m_inUse; }

private:
    static constexpr LANGID kGerman = 1031;

    const std::wstring m_folder = (std::filesystem::temp_directory_path() / L"corvane-language").wstring();
    bool m_inUse = false;
};
