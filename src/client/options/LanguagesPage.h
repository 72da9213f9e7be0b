// The options page on which the user picks the language. A language whose script Windows lacks is listed, but cannot be
// applied.
#pragma once

#include "controls/OptionsPage.h"
#include "framework/Controls.h"
#include "models/application/LanguageInfo.h"

namespace CorvaneClient
{

class CLanguagesPage : public COptionsPage
{
public:
    CLanguagesPage();

    std::wstring GetLocalizedTitle() const override;
    void RefreshControls() override;
    bool OnApply() override;

private:
    bool OnInitDialog() override;
    void Translate();
    bool IsOtherLanguageSelected() const;
    void OnLanguageUpdate(LanguageHint hint);

    CComboBox m_list; // in the order of the model
    ILanguageObserver m_language{this, &CLanguagesPage::OnLanguageUpdate};
};

} // namespace CorvaneClient
