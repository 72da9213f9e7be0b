// Chooses the language of the user interface. The language view, which observes the model, loads its texts.
#pragma once

#include "controllers/Controller.h"
#include "models/application/LanguageInfo.h"

namespace CorvaneClient
{

class CLanguageController : public CController<CLanguageInfo>
{
public:
    using CLanguageInfo::IsLanguageListed;

    // By its English name.
    void SelectLanguage(const std::wstring& name);
    void SetStoredLanguage(const std::wstring& name) { SetStoredLanguageName(name); }

    // Select, or store and select, the listed language of the same family. Both fall back to English and return false.
    bool SelectLanguageById(LANGID id) { return SelectSystemLanguage(id); }
    bool SetLanguageAvailable(LANGID id) { return SelectSystemLanguageName(id); }

    // The user's choice, by index in the list.
    void ChangeLanguage(int index);

    // Announces that the texts of the language with that index have been loaded.
    void SetCurrentLanguage(int index) { NotifyLanguageLoaded(index); }

private:
    bool m_firstLanguageChosen = false;
};

} // namespace CorvaneClient
