#include "client/connection/ProxyWarningDlg.h"

#include "client/connection/NoticeLayout.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/LanguageController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "foundation/ShownText.h"
#include "foundation/WindowHelpers.h"
#include "localisation/LocalizedString.h"
#include "registrations/ProductConstants.h"
#include "resources/connection/ConnectionIds.h"

namespace CorvaneClient
{

void CProxyWarningDlg::Open(std::optional<std::wstring> participantName)
{
    auto owner = std::make_unique<CProxyWarningDlg>(std::move(participantName));
    CProxyWarningDlg& dialog = *owner;
    if (!dialog.Create(GetDesktopWindow()))
        return;
    dialog.m_self = std::move(owner);
    dialog.Show();
}

CProxyWarningDlg::CProxyWarningDlg(std::optional<std::wstring> participantName)
    : CDialog(IDD_PROXY_WARNING),
      m_participantName(participantName
                            ? std::optional(BoundShownText(*participantName, kShownName, L"a participant's name"))
                            : std::nullopt)
{
    On<WM_DESTROY>([this] { m_language.Unsubscribe(); });
}

bool CProxyWarningDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetText(kProductName);
    GetDlgItem(IDC_PROXY_WARNING_ICON).Send(STM_SETICON, LoadIconW(nullptr, IDI_WARNING));
    SetTextsAndLayout();
    MoveWindowOntoParentMonitor(*this);
    m_language.Subscribe(g_pControllerManager->GetLanguageController());
    return true;
}

void CProxyWarningDlg::OnOK()
{
    const bool showAgain = !IsDlgButtonChecked(IDC_PROXY_WARNING_NOT_AGAIN);
    CConferenceServerConnectionController& connection =
        *g_pControllerManager->GetConferenceServerConnectionController();
    if (m_participantName)
        connection.SetShowOtherBehindProxyWarning(showAgain);
    else
        connection.SetShowMeBehindProxyWarning(showAgain);
    OnCancel();
}

void CProxyWarningDlg::OnCancel()
{
    DestroyWindow();
    m_self.reset();
}

void CProxyWarningDlg::OnLanguageUpdate(LanguageHint hint)
{
    if (hint == LanguageHint::Loaded)
        SetTextsAndLayout();
}

std::wstring CProxyWarningDlg::GetWarning() const
{
    if (m_participantName)
    {
        return FormatLocalized(L"%s has connected to this meeting through an Internet proxy server. This can "
                               L"significantly slow down your meeting.",
                               *m_participantName);
    }
    return FormatLocalized(L"There appears to be a proxy server between your computer and the %s server. This may "
                           L"result in significant delays for your meeting.",
                           kProductName);
}

void CProxyWarningDlg::SetTextsAndLayout()
{
    SetDlgItemText(IDC_PROXY_WARNING_TEXT, GetWarning());
    SetDlgItemText(IDC_PROXY_WARNING_NOT_AGAIN, LoadLocalizedString(L"Do not show this message again."));

    CLayoutColumn texts;
    texts.AddWindow(GetDlgItem(IDC_PROXY_WARNING_TEXT), kNoticeMargin, true, AutoSize::WrappedText);
    texts.AddWindow(GetDlgItem(IDC_PROXY_WARNING_NOT_AGAIN), 0, false, AutoSize::TextWidth);
    CLayoutRow content;
    content.AddWindow(GetDlgItem(IDC_PROXY_WARNING_ICON), kNoticeMargin);
    content.AddLayout(texts);
    LayOutNotice(this, content);
}

} // namespace CorvaneClient
