// Asks the owner of a meeting to let the user in without its password, modally: the user gives a name and a short
// message, knocks, and waits. IDOK means that the owner let the user in, and the caller joins; every other outcome
// ends with IDCANCEL. Knocks on the meeting of the conference info model.
#pragma once

#include "controls/EnterTrapping.h"
#include "controls/PictureEx.h"
#include "framework/Dialog.h"
#include "models/meeting/KnockToJoinData.h"

namespace CorvaneClient
{

// The name under which the user is logged on to Windows; with `samForm`, qualified by the domain ("DOMAIN\user"),
// falling back to the plain name. Empty when neither is to be had.
std::wstring GetLogonUserName(bool samForm);

class CKnockToJoinDlg : public CDialog
{
public:
    CKnockToJoinDlg(std::wstring userName, CWindow parent = {});
    ~CKnockToJoinDlg() override;

private:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    void LocalizeAndLayout();
    void ShowWaitingView(bool waiting);

    void OnKnock();
    bool StoreUserName();
    void SendKnockRequest() const;
    void OnNameLostFocus() const;
    void OnKnockToJoinUpdate(KnockToJoinHint hint);

    std::wstring m_userName;
    CEditBoxWithEnterTrapping m_nameEdit;
    CEditBoxWithEnterTrapping m_messageEdit;
    CPictureEx m_animation;
    bool m_ended = false;

    IKnockToJoinObserver m_knockToJoin{this, &CKnockToJoinDlg::OnKnockToJoinUpdate};
};

} // namespace CorvaneClient
