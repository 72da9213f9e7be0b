// Asks for one password, modally: the one that opens a server, or the one that allows creating a meeting. It stays on
// top, and is cancelled when the meeting-room product tells the client to quit. Make a new one for each attempt.
#pragma once

#include "controllers/server/KeepAliveSender.h"
#include "controls/PngAwareStatic.h"
#include "foundation/Timerable.h"
#include "framework/Dialog.h"
#include "models/application/VardelIntegration.h"

namespace CorvaneClient
{

class CPasswordDlg : public CDialog, private CTimerable
{
public:
    enum class Form
    {
        ServerAccess,
        CreationPassword,
        AccountPassword // to create a meeting on a server with accounts
    };

    CPasswordDlg(Form form, CWindow parent);
    ~CPasswordDlg() override;

    // After IDOK. The password is never empty.
    const std::wstring& GetPassword() const { return m_password; }
    bool GetRememberPassword() const { return m_rememberPassword; }

private:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnDestroy();
    void LocalizeAndLayout();
    void LayOut();
    void OnTimer(int timerId) override;
    void OnVardelIntegrationUpdate(VardelIntegrationHint hint);

    const Form m_form;
    std::wstring m_password;
    bool m_rememberPassword = false;
    CPngAwareStatic m_picture;
    CKeepAliveSender m_keepAliveSender;
    IVardelIntegrationObserver m_integration{this, &CPasswordDlg::OnVardelIntegrationUpdate};
};

} // namespace CorvaneClient
