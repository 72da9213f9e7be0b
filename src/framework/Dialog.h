// A modal or modeless dialog. The constructor of a derived class binds controls and values and adds its rows:
//
//     CNameDlg::CNameDlg(CWindow parent) : CDialog(IDD_NAME, parent)
//     {
//         Bind(IDC_NAME, m_nameEdit);          // a control object
//         Bind(IDC_REMEMBER, m_remember);      // a bool
//         OnCommand(IDC_NAME, EN_CHANGE, &CNameDlg::OnNameChanged);
//     }
//
// A dialog whose template gives no position is centred over its owner, unless OnInitDialog moves it.
#pragma once

#include "framework/DialogBase.h"

class CDialog : public CDialogBase
{
public:
    explicit CDialog(UINT templateId = 0, CWindow parent = {});
    explicit CDialog(CDialogTemplate dialogTemplate, CWindow parent = {});

    // Modeless; shown at once if the template has WS_VISIBLE. Without a parent, the constructor's counts.
    bool Create(CWindow parent = {}) { return CreateModeless(parent); }

    // Tab, arrows, Enter, Escape and mnemonics.
    bool PreTranslateMessage(MSG& message) override;

    // Dialog units to pixels.
    CRect MapDialogRect(CRect rect) const;

    // Moves the focus as the keyboard would: selects an edit's text and updates the default button.
    void GotoDlgCtrl(CWindow control) const { Send(WM_NEXTDLGCTL, control.Handle(), TRUE); }
    void SetDefaultButton(int id) const { Send(DM_SETDEFID, id); }

protected:
    // Attaches the bound controls and calls WriteControls.
    bool OnInitDialog() override;

    // IDOK and Enter: ReadControls, then EndDialog(IDOK).
    virtual void OnOK();

    // IDCANCEL, Escape and the close box: EndDialog(IDCANCEL).
    virtual void OnCancel();

    // For the constructor. The members are used each time the dialog is created.
    void Bind(int id, CWnd& control);
    void Bind(int id, std::wstring& text);
    void Bind(int id, bool& checked);

    // The index of the checked button among consecutive ids, or -1.
    void BindRadio(int firstId, int lastId, int& index);

    // Copy the bound values to the controls, and from them.
    void WriteControls();
    void ReadControls();

    bool CreateDialogWindow(CWindow owner) override;
    const CDialogTemplate& GetTemplate() const { return m_template; }

private:
    struct ValueBinding
    {
        std::function<void()> write;
        std::function<void()> read;
    };

    CDialogTemplate m_template;
    std::vector<std::pair<int, CWnd*>> m_controls;
    std::vector<ValueBinding> m_values;
};
