// The modeless about box: a description, the legal notices, and whom to ask for support. It is placed, shown and hidden
// through WindowKind::About of the window-position model, never directly.
#pragma once

#include "controls/AutoHatching.h"
#include "controls/HyperLink.h"
#include "framework/CommonControls.h"
#include "framework/Gdi.h"
#include "models/application/LanguageInfo.h"
#include "models/windows/WindowPosition.h"

namespace CorvaneClient
{

class CAboutDlg : public CAutoHatchingDialog
{
public:
    CAboutDlg();

    // Hidden, here and in the model.
    bool Create(CWindow parent);

private:
    bool OnInitDialog() override;
    void OnDestroy();
    void SetTexts();
    void SetLegalTexts();
    void SetSupportTexts();
    void ShowSelectedTab() const;

    void OnTabChanged();
    void OnOK() override { OnCancel(); }
    void OnCancel() override;
    void OnMove();
    void OnEnterOnLink();
    void OnSourceDistribution();
    void OnSupportLink();
    void OnTroubleshooting();

    void OnWindowPositionUpdate(WindowKind kind);
    void OnLanguageUpdate(LanguageHint hint);

    CFont m_titleFont;
    CFont m_smallFont;
    CTabCtrl m_tabs;
    CHyperLink m_sourceLink;
    CHyperLink m_supportLink;
    IWindowPositionObserver m_positions{this, &CAboutDlg::OnWindowPositionUpdate};
    ILanguageObserver m_language{this, &CAboutDlg::OnLanguageUpdate};
};

} // namespace CorvaneClient
