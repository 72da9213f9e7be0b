// The modeless "Options" sheet of a meeting. It owns its pages but none of their settings. It is shown and hidden
// through WindowKind::Preferences of the window-position model, never directly.
#pragma once

#include "controls/AutoHatching.h"
#include "controls/OptionsPage.h"
#include "models/application/LanguageInfo.h"
#include "models/windows/WindowPosition.h"

namespace CorvaneClient
{

class CPreferencesDialog : public CAutoHatchingPropertySheet
{
public:
    CPreferencesDialog();

    // Hidden, here and in the model.
    bool Create(CWindow parent);

private:
    void Add(std::unique_ptr<COptionsPage> page);
    bool OnInitDialog() override;
    void SetTexts();

    void OnOK();
    void OnCancel();
    void OnClose();
    void OnSysCommand(UINT command, CPoint);
    void OnMove();
    void OnSize();
    void OnDestroy();
    void VisitPages(const std::function<void(COptionsPage&)>& step);
    void ReportPlacement() const;

    void OnWindowPositionUpdate(WindowKind kind);
    void OnShown();
    void BringToFront() const;
    void OnLanguageUpdate(LanguageHint hint);

    std::vector<std::unique_ptr<COptionsPage>> m_optionsPages;
    COptionsPage* m_audioPage = nullptr; // one of them
    IWindowPositionObserver m_positions{this, &CPreferencesDialog::OnWindowPositionUpdate};
    ILanguageObserver m_language{this, &CPreferencesDialog::OnLanguageUpdate};
};

} // namespace CorvaneClient
