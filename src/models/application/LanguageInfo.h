// The language of the user interface: those on offer, the one in use, and the one that the user chose.
// Languages go by their English names, compared exactly.
#pragma once

#include "framework/Win32.h"
#include "models/Observer.h"

#include <span>
#include <string>
#include <string_view>

namespace CorvaneClient
{

struct LanguageEntry
{
    const wchar_t* name;
    LANGID id;
    WORD primary;
    WORD sub;
    int fileId; // of its localisation file, among the component files
};

enum class LanguageHint
{
    Subscribed = 0,
    Selected = 1, // the language in use changed; its texts are still to be loaded
    Stored = 2,   // the stored language was set
    Chosen = 3,   // by the user; follows Stored
    Loaded = 4    // windows translate themselves again. Data: the language's index in the list
};

class CLanguageInfo : public CObservable<LanguageHint, int>
{
public:
    static std::span<const LanguageEntry> GetLanguages();
    static int GetEnglishIndex();
    static bool IsNonLatinLanguage(std::wstring_view name);

    // The language's index in the list, or -1.
    static int IsLanguageListed(LANGID id);

    // Empty, 0 and -1 until a language has been selected.
    std::wstring GetLanguageName() const { return m_current ? m_current->name : L""; }
    LANGID GetLanguageId() const { return m_current ? m_current->id : 0; }
    int GetLanguageIndex() const;

    const std::wstring& GetStoredLanguageName() const { return m_storedName; }

    // A name that is not listed selects nothing, but is notified all the same.
    void SelectLanguageByName(std::wstring_view name);
    void SetStoredLanguageName(const std::wstring& name) { SetAndNotify(m_storedName, name, Hint::Stored); }

    // The user's choice. Both do nothing when it is the stored language already.
    void ChooseLanguage(const std::wstring& name);
    void SelectLanguageByIndex(int index);

    // Selects the listed language that matches a Windows language; English, and false, when none does.
    bool SelectSystemLanguage(LANGID id);

    // Stores and selects the matching language; when none matches, only stores English and returns false.
    bool SelectSystemLanguageName(LANGID id);

    void NotifyLanguageLoaded(int index) { NotifyObservers(Hint::Loaded, index); }

private:
    void MakeCurrent(std::wstring_view name);

    const LanguageEntry* m_current = nullptr;
    std::wstring m_storedName;
};

using ILanguageModel = const CLanguageInfo;
using ILanguageObserver = CObserver<CLanguageInfo>;

} // namespace CorvaneClient
