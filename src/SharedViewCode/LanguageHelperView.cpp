#include "SharedViewCode/LanguageHelperView.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/LanguageController.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/files/FileVersionController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "foundation/Log.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResourceDllHelper.h"
#include "foundation/UserFolders.h"
#include "framework/Handles.h"
#include "localisation/LocaleNames.h"
#include "localisation/LocalizedString.h"
#include "registrations/ProductConstants.h"
#include "settings/NamedPreferences.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{
std::wstring GetLanguagesFolder()
{
    std::wstring folder;
    EnsureVersionDataFolder(folder, kClientVersion);
    return folder;
}

bool FindLanguageFile(LANGID id)
{
    const std::wstring path = GetResourceFilePath(id, GetLanguagesFolder()) + L"\\Localizable.strings";
    LogTrace(L"FindLanguageFileL: %s", path);
    const CHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    return file && GetFileSize(file, nullptr) != 0;
}

const LanguageEntry* FindLanguage(std::wstring_view name)
{
    const auto languages = CLanguageInfo::GetLanguages();
    const auto found = std::ranges::find_if(languages, [&](const LanguageEntry& each) { return each.name == name; });
    return found != languages.end() ? &*found : nullptr;
}

LANGID LogSystemLanguage(LANGID id)
{
    LogTrace(L"system language ID: 0x%04x (%s) HIBYTE: %d LOBYTE: %d", id, GetLocaleText(id, LOCALE_SENGLANGUAGE),
             HIBYTE(id), LOBYTE(id));
    return id;
}
} // namespace

CLanguageHelperView::CLanguageHelperView(CControllerManager& manager)
    : m_manager(manager), m_controller(*manager.GetLanguageController())
{
    m_files.Subscribe(manager.GetFileVersionController());
    m_masterServer.Subscribe(manager.GetMasterServerConnectionController()->GetStateModel());
    m_language.Subscribe(&m_controller, NotifyNow::Yes);
}

void CLanguageHelperView::OnLanguageUpdate(LanguageHint hint)
{
    if (hint == LanguageHint::Subscribed)
        ChooseInitialLanguage();
    else if (hint == LanguageHint::Selected)
        ApplyCurrentLanguage();
    else if (hint == LanguageHint::Chosen)
        SwitchLanguages(m_language->GetStoredLanguageName());
}

void CLanguageHelperView::OnFileVersionUpdate(ComponentFile file)
{
    const LANGID id = m_language->GetLanguageId();
    if (id != 0 && file == LanguageFile(id) && m_files->GetUpToDateStatus(file) == FileStatus::UpToDate)
        LoadLanguageFile(id);
}

// Only now can a missing file be fetched.
void CLanguageHelperView::OnMasterServerStateUpdate()
{
    if (m_masterServer->GetConnectionState() == MasterServerState::LoggedIn)
        ChooseInitialLanguage();
}

void CLanguageHelperView::ChooseInitialLanguage()
{
    const bool oneTouchShare = m_manager.GetOneTouchShareController()->GetModel().IsOneTouchShare();
    const bool meetingRoom = m_manager.GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom;
    const bool chosen = (oneTouchShare && TryLanguageOfProduct(CPreferenceBoardLanguage().Get())) ||
                        (meetingRoom && TryLanguageOfProduct(CPreferenceZorbelLanguage().Get())) ||
                        TryStoredLanguage() || TryLanguageOfProduct(CPreferenceBoardLanguage().Get()) ||
                        m_controller.SetLanguageAvailable(LogSystemLanguage(GetUserDefaultLangID()));
    if (!chosen)
        WarnOfUnsupportedLanguage();
}

bool CLanguageHelperView::TryStoredLanguage()
{
    const LanguageEntry* stored = FindLanguage(m_language->GetStoredLanguageName());
    if (stored)
        m_controller.SelectLanguage(stored->name);
    return stored != nullptr;
}

// Where the other product has no language that is offered here, the user's Windows language stands in.
bool CLanguageHelperView::TryLanguageOfProduct(LANGID id)
{
    return m_controller.SelectLanguageById(LogSystemLanguage(id)) ||
           m_controller.SelectLanguageById(LogSystemLanguage(GetUserDefaultLangID()));
}

void CLanguageHelperView::WarnOfUnsupportedLanguage() const
{
    const std::wstring text = FormatLocalized(L"Sorry, %s does not support language \"%s\". Defaulting to English.\n\n"
                                              L"Please select a language from the system menu.",
                                              kProductName, GetLocaleText(GetUserDefaultLangID(), LOCALE_SENGLANGUAGE));
    ShowWarningMessageBox(m_manager.GetMainWindowHandle(), kProductSoftwareName, text, LoadLocalizedString(L"OK"));
}

void CLanguageHelperView::ApplyCurrentLanguage()
{
    const LANGID id = m_language->GetLanguageId();
    if (id != 0 && !LoadLanguageFile(id) && m_masterServer->GetConnectionState() == MasterServerState::LoggedIn)
        m_manager.GetFileVersionController()->MakeFileUpToDate(LanguageFile(id));
}

void CLanguageHelperView::SwitchLanguages(const std::wstring& name)
{
    LogTrace(L"SwitchLanguages %s", name);
    const LanguageEntry* language = FindLanguage(name);
    if (!language)
        return;

    const bool serverKnown =
        !m_manager.GetMasterServerConnectionController()->GetDataModel().GetConnectedServerName().empty();
    if (language->id != kBuiltInLanguageId && serverKnown)
        m_manager.GetFileVersionController()->MakeFileUpToDate(LanguageFile(language->id));
    else
        LoadLanguageFile(language->id);
}

bool CLanguageHelperView::LoadLanguageFile(LANGID id)
{
    LogTrace(L"LoadLanguageFile ID: %d", id);
    if (!FindLanguageFile(id) && id != kBuiltInLanguageId)
        return false;
    InitResourceManagerFromResourceDll(id, GetLanguagesFolder());
    m_controller.SetCurrentLanguage(CLanguageInfo::IsLanguageListed(id));
    return true;
}

} // namespace CorvaneClient
