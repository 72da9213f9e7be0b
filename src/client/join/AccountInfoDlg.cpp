#include "client/join/AccountInfoDlg.h"

#include "client/shell/ShellExecute.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/SimpleMessageController.h"
#include "controls/ControlPlacement.h"
#include "controls/ControlSizing.h"
#include "localisation/LocalizedString.h"
#include "registrations/DeploymentSettings.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/ProductConstants.h"
#include "resources/options/OptionsIds.h"

namespace CorvaneClient
{
namespace
{
constexpr ScaledMetric kButtonGap{8};
} // namespace

CAccountInfoDlg::CAccountInfoDlg(std::wstring accountName, CWindow parent)
    : CDialog(IDD_ACCOUNT_INFO, parent), m_accountName(std::move(accountName))
{
    Bind(IDC_ACCOUNT_NAME, m_accountName);
    Bind(IDC_ACCOUNT_LINK, m_link);
    OnCommand(IDC_ACCOUNT_LINK, &CAccountInfoDlg::OnLearnMore);
    OnMessage(kEnterOnLinkMessage, &CAccountInfoDlg::OnLearnMore);
}

bool CAccountInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetText(LoadLocalizedString(L"Account Information"));
    SetDlgItemText(IDC_ACCOUNT_LABEL, LoadLocalizedString(L"Account &Name"));
    SetDlgItemText(IDOK, LoadLocalizedString(L"OK"));
    SetDlgItemText(IDCANCEL, LoadLocalizedString(L"Cancel"));
    CenterButtons({GetDlgItem(IDOK), GetDlgItem(IDCANCEL)}, kButtonGap);
    LayOutLink();
    return true;
}

void CAccountInfoDlg::LayOutLink()
{
    const CWindow label = GetDlgItem(IDC_ACCOUNT_LEARN_MORE);
    if (GetProductWebPageUrl(ProductWebPage::Products).empty())
    {
        label.Show(false);
        m_link.Show(false);
        SetClientSize(this, {GetClientRect().Width(), label.GetRectInParent().top});
        return;
    }

    label.SetText(LoadLocalizedString(L"Learn more about"));
    m_link.SetText(FormatLocalized(L"%s software", kProductName));
    SizeWindowToText(label, false);
    SizeWindowToText(m_link, false);
    CenterInRow({label, m_link}, 0);
}

void CAccountInfoDlg::OnOK()
{
    ReadControls();
    if (!m_accountName.empty())
        return CDialog::OnOK();

    g_pControllerManager->GetSimpleMessageController()->ShowErrorMessage(
        LoadLocalizedString(L"Please enter a valid account name."), kProductSoftwareName);
    GotoDlgCtrl(GetDlgItem(IDC_ACCOUNT_NAME));
}

void CAccountInfoDlg::OnLearnMore()
{
    ShellExecuteOnThread(nullptr, L"open", GetProductWebPageUrl(ProductWebPage::Products));
}

} // namespace CorvaneClient
