// Asks the user to confirm leaving the meeting, and turns the answer into the exit code. The application keeps one
// modeless instance for the whole meeting, which shows itself when the exit code asks to leave and hides itself when
// answered; the conference window runs a modal one when Windows wants to end the session.
#pragma once

#include "controls/AutoHatching.h"
#include "framework/Controls.h"
#include "models/application/ExitState.h"
#include "models/windows/WindowPosition.h"

namespace CorvaneClient
{

class CConfirmExitDialog : public CAutoHatchingDialog
{
public:
    enum class Use
    {
        Modeless = 0,
        EndOfSession = 1 // modal: IDYES lets the session end, and the exit code has been set by then
    };

    explicit CConfirmExitDialog(Use use, CWindow parent = {});

    // Texts, icon and size, for the local user's role at this moment.
    void UpdateContents();

private:
    bool OnInitDialog() override;
    // Enter, Escape and the buttons all answer through these, so that every answer settles the exit code.
    void OnOK() override { OnBnClickedOk(); }
    void OnCancel() override { OnBnClickedCancel(); }
    void OnBnClickedOk();
    void OnBnClickedCancel();
    void OnClose();
    void OnDestroy();

    void UpdateExit();
    void OnWindowPositionUpdate(WindowKind kind);

    bool IsModal() const { return m_use == Use::EndOfSession; }
    bool OffersToEndForAll() const;
    ExitCode ChooseExitCode() const;
    void SetVisible(bool visible) const;

    CButton m_ok;
    CButton m_cancel;
    CStatic m_text;
    CStatic m_icon;
    CButton m_endForAll;
    const Use m_use;

    IExitObserver m_exit{this, &CConfirmExitDialog::UpdateExit};
    IWindowPositionObserver m_positions{this, &CConfirmExitDialog::OnWindowPositionUpdate};
};

} // namespace CorvaneClient
