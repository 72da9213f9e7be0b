#include "controllers/application/LanguageController.h"

#include "foundation/StatCollector.h"

namespace CorvaneClient
{

void CLanguageController::SelectLanguage(const std::wstring& name)
{
    SelectLanguageByName(name);
    if (!std::exchange(m_firstLanguageChosen, true))
        GetStatCollector()->Record(StatCategory::Language, "si", "Corvane", GetLanguageIndex());
}

void CLanguageController::ChangeLanguage(int index)
{
    SelectLanguageByIndex(index);
    GetStatCollector()->Record(StatCategory::Language, "si", "ChangeLanguage", index);
}

} // namespace CorvaneClient
