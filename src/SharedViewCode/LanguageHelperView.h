// Turns the language model's choice into loaded translations. It chooses the first language when it is created, and
// has a language's file fetched from the master server when it is missing; until then the texts stay as they are.
// User-interface thread only.
#pragma once

#include "models/application/LanguageInfo.h"
#include "models/files/FileVersionData.h"
#include "models/server/MasterServerConnection.h"

namespace CorvaneClient
{

class CControllerManager;
class CLanguageController;

class CLanguageHelperView
{
public:
    // After the stored settings have been loaded. May show a warning that the user's language is not offered.
    explicit CLanguageHelperView(CControllerManager& manager);

private:
    void OnLanguageUpdate(LanguageHint hint);
    void OnFileVersionUpdate(ComponentFile file);
    void OnMasterServerStateUpdate();

    void ChooseInitialLanguage();
    bool TryStoredLanguage();
    bool TryLanguageOfProduct(LANGID id);
    void WarnOfUnsupportedLanguage() const;

    void ApplyCurrentLanguage();
    void SwitchLanguages(const std::wstring& name);
    bool LoadLanguageFile(LANGID id);

    CControllerManager& m_manager;
    CLanguageController& m_controller;
    ILanguageObserver m_language{this, &CLanguageHelperView::OnLanguageUpdate};
    IFileVersionObserver m_files{this, &CLanguageHelperView::OnFileVersionUpdate};
    IMasterServerConnectionStateObserver m_masterServer{this, &CLanguageHelperView::OnMasterServerStateUpdate};
};

} // namespace CorvaneClient
