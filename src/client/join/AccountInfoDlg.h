// Asks, modally, for the name of the account with which to log in to a master server. It stores nothing.
#pragma once

#include "controls/HyperLink.h"
#include "framework/Dialog.h"

namespace CorvaneClient
{

class CAccountInfoDlg : public CDialog
{
public:
    CAccountInfoDlg(std::wstring accountName, CWindow parent);

    // After IDOK. Never empty.
    const std::wstring& GetAccountName() const { return m_accountName; }

private:
    bool OnInitDialog() override;
    void LayOutLink();
    void OnOK() override;
    void OnLearnMore();

    std::wstring m_accountName;
    CHyperLink m_link;
};

} // namespace CorvaneClient
