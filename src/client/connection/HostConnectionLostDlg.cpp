#include "client/connection/HostConnectionLostDlg.h"

#include "client/connection/NoticeLayout.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/LanguageController.h"
#include "localisation/LocalizedString.h"
#include "resources/connection/ConnectionIds.h"

namespace CorvaneClient
{

CHostConnectionLostDlg::CHostConnectionLostDlg(CWindow parent) : CDialog(IDD_HOST_CONNECTION_LOST, parent)
{
    On<WM_DESTROY>([this] { m_language.Unsubscribe(); });
}

bool CHostConnectionLostDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetTextsAndLayout();
    m_language.Subscribe(g_pControllerManager->GetLanguageController());
    return true;
}

void CHostConnectionLostDlg::OnLanguageUpdate(LanguageHint hint)
{
    if (hint == LanguageHint::Loaded)
        SetTextsAndLayout();
}

void CHostConnectionLostDlg::SetTextsAndLayout()
{
    const std::wstring advice = LoadLocalizedString(
        L"This could be a temporary problem. Please wait for the presenter to join the meeting again. \n\nIf the "
        L"presenter doesn't join, you can start sharing your desktop.",
        L"context: presenter lost his network connection; if he doesn't return, you can share your desktop");
    SetText(LoadLocalizedString(L"Presenter Connection Lost"));
    SetDlgItemText(IDC_HOST_LOST_TEXT,
                   LoadLocalizedString(L"The presenter's connection has been lost.") + L"\n\n" + advice);

    CLayoutColumn content;
    content.AddWindow(GetDlgItem(IDC_HOST_LOST_TEXT), 0, false, AutoSize::WrappedText);
    LayOutNotice(this, content);
}

} // namespace CorvaneClient
