// The options sheet's "Viewing Options": how a viewer watches the shared desktop. It shows the view flags of display 0
// and, when applied, toggles each flag that the user changed on every display. Grey while the local user presents.
#pragma once

#include "controls/OptionsPage.h"
#include "framework/Controls.h"
#include "models/application/LanguageInfo.h"

namespace CorvaneClient
{

class CViewingOptionsPage : public COptionsPage
{
public:
    CViewingOptionsPage();

    std::wstring GetLocalizedTitle() const override;
    void RefreshControls() override;
    bool OnApply() override;

private:
    bool OnInitDialog() override;
    void OnDestroy();
    void LocalizeAndLayout();
    void UpdateModified();
    void OnLanguageUpdate(LanguageHint hint);

    CButton m_keepOnTop;
    CButton m_fullScreen;
    CButton m_fitToWindow;
    ILanguageObserver m_language{this, &CViewingOptionsPage::OnLanguageUpdate};
};

} // namespace CorvaneClient
