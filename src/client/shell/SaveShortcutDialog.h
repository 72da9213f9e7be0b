// At the end of a meeting that was joined from a link or a shortcut, offers once to put a shortcut to the client on the
// desktop. The exit code OfferShortcut shows it; any answer then lets the client exit. Its place and visibility are
// those of WindowKind::SaveDesktopShortcut in the window-position model. User-interface thread.
#pragma once

#include "framework/Controls.h"
#include "framework/Dialog.h"
#include "models/application/ExitState.h"
#include "models/application/LanguageInfo.h"
#include "models/windows/WindowPosition.h"

namespace CorvaneClient
{

class CSaveShortcutDialog : public CDialog
{
public:
    explicit CSaveShortcutDialog(CWindow parent);

    // Hidden until the model shows it.
    bool Create();

private:
    bool OnInitDialog() override;
    void OnOK() override { OnYes(); }
    void OnCancel() override { OnClose(); }
    void SetTexts();
    void OnLanguageUpdate(LanguageHint hint);
    void UpdateExit();
    void OnWindowPositionUpdate(WindowKind kind);
    void OnDontAskClicked();
    void OnYes();
    void OnNo();
    void OnClose();
    void OnDestroy();

    void Hide() const;
    void LeaveQuietly() const;

    const CWindow m_parent;
    CStatic m_question;
    CButton m_dontAsk;
    CButton m_yes;
    CButton m_no;
    bool m_dontAskTicked = false;

    IExitObserver m_exit{this, &CSaveShortcutDialog::UpdateExit};
    IWindowPositionObserver m_positions{this, &CSaveShortcutDialog::OnWindowPositionUpdate};
    ILanguageObserver m_language{this, &CSaveShortcutDialog::OnLanguageUpdate};
};

} // namespace CorvaneClient
