#include "settings/NamedPreferences.h"

#include "foundation/StringUtils.h"
#include "registrations/RegistryNames.h"

namespace
{
std::wstring ZorbelKey(bool perUser)
{
    return CPreferenceZorbelPreferenceKey(perUser).Get();
}

CIntPreference ChooseBoardLanguage()
{
    for (const wchar_t* key : {RegistryKey::kBoardLanguageSetup, RegistryKey::kInkwoldLanguageSetup})
    {
        if (const CIntPreference language(kPerUser, key, RegistryValue::kLanguageID); language.Get() != 0)
            return language;
    }
    return {kMachineWide, RegistryKey::kLanguage, RegistryValue::kLanguageID};
}
} // namespace

CPreferenceInkwoldInstallDir::CPreferenceInkwoldInstallDir()
    : CStringPreference(kMachineWide, RegistryKey::kInkwoldInstallInformation, RegistryValue::kInkwoldExePath)
{
}

CPreferenceInkwoldSEInstallDir::CPreferenceInkwoldSEInstallDir()
    : CStringPreference(kMachineWide, RegistryKey::kInkwoldSEInstallInformation, RegistryValue::kInkwoldSEExePath)
{
}

CPreferenceBoardInstallDir::CPreferenceBoardInstallDir()
    : CStringPreference(kMachineWide, RegistryKey::kBoardDriversInstallInformation, RegistryValue::kDriversDirectory)
{
}

CPreferenceBoardLanguage::CPreferenceBoardLanguage() : CLanguagePreference(ChooseBoardLanguage()) {}

CPreferenceZorbelLanguage::CPreferenceZorbelLanguage()
    : CLanguagePreference(CIntPreference(kPerUser, RegistryKey::kZorbelLanguageSetup, RegistryValue::kLanguageID))
{
}

CPreferenceZorbelCurrentVersion::CPreferenceZorbelCurrentVersion(bool perUser)
    : CStringPreference(perUser, RegistryKey::kZorbel, RegistryValue::kCurrentVersion)
{
}

std::wstring CPreferenceZorbelPreferenceKey::Get() const
{
    const CPreferenceZorbelCurrentVersion version(m_perUser);
    return version.Exists() ? RegistryKey::kZorbel + version.Get() + L'\\' : std::wstring();
}

CVersion CPreferenceZorbelVersion::ReadVersion(bool perUser)
{
    for (const std::wstring& word : Tokenize(CPreferenceZorbelCurrentVersion(perUser).Get(), L" "))
    {
        if (const CVersion version(word); version != CVersion())
            return version;
    }
    return {};
}

CPreferenceZorbelInstallDir::CPreferenceZorbelInstallDir(bool perUser)
    : CStringPreference(perUser, ZorbelKey(perUser) + RegistryKey::kZorbelInstallInformationSubkey,
                        RegistryValue::kInkwoldExePath)
{
}

CPreferenceZorbelEnableVirtualBoards::CPreferenceZorbelEnableVirtualBoards()
    : CBoolPreference(kMachineWide, ZorbelKey(kMachineWide), RegistryValue::kEnableVirtualBoards)
{
}

CPreferenceZorbelRoomName::CPreferenceZorbelRoomName(bool perUser)
    : CStringPreference(perUser, ZorbelKey(perUser), RegistryValue::kZorbelRoomName)
{
}

CPreferenceZorbelCorvaneServer::CPreferenceZorbelCorvaneServer(bool perUser)
    : CStringPreference(perUser, ZorbelKey(perUser), RegistryValue::kZorbelCorvaneServer)
{
}

CPreferenceZorbelCorvaneAccessPassword::CPreferenceZorbelCorvaneAccessPassword(bool perUser)
    : CPasswordPreference(perUser, ZorbelKey(perUser), RegistryValue::kZorbelCorvaneViewPass)
{
}

CPreferenceZorbelCorvaneCreatePassword::CPreferenceZorbelCorvaneCreatePassword(bool perUser)
    : CPasswordPreference(perUser, ZorbelKey(perUser), RegistryValue::kZorbelCorvaneCreatePass)
{
}
