#include "sharing/dialogs/RequestSharingDlg.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/LanguageController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controls/ControlPlacement.h"
#include "controls/ControlSizing.h"
#include "foundation/StatCollector.h"
#include "localisation/LocalizedString.h"
#include "resources/sharing/SharingIds.h"

namespace CorvaneClient
{
namespace
{

constexpr int kMargin = 16;
constexpr int kButtonGap = 8;

// One line of text above one button: the dialog becomes as wide as the text, and the button stands in its middle.
void LayOutTextAndButton(CWindow dialog, int textId, int buttonId)
{
    const CWindow text = dialog.GetDlgItem(textId);
    const CWindow button = dialog.GetDlgItem(buttonId);
    SizeButtonToText(button);
    SizeWindowToText(text, false);

    const int width = GetWindowRectInParent(text, dialog).right + kMargin;
    dialog.SetSize({width, dialog.GetWindowRect().Height()});
    MoveLeftEdgeTo(button, (width - WidthOf(button)) / 2);
}

} // namespace

CRequestSharingDlg::CRequestSharingDlg() : CDialog(IDD_REQUEST_SHARING)
{
    On<WM_DESTROY>(&CRequestSharingDlg::OnDestroy);
}

bool CRequestSharingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    LocalizeAndLayout();
    m_hostInfo.Subscribe(g_pControllerManager->GetHostInfoClientController(false));
    m_language.Subscribe(g_pControllerManager->GetLanguageController(false), NotifyNow::Yes);
    return true;
}

void CRequestSharingDlg::LocalizeAndLayout()
{
    SetText(LoadLocalizedString(L"Waiting..."));
    SetDlgItemText(IDC_REQUEST_SHARING_TEXT, LoadLocalizedString(L"Requesting permission to take over sharing..."));
    SetDlgItemText(IDCANCEL, LoadLocalizedString(L"Cancel"));
    LayOutTextAndButton(*this, IDC_REQUEST_SHARING_TEXT, IDCANCEL);
}

void CRequestSharingDlg::OnHostInfoUpdate(HostInfoHint hint)
{
    const CHostInfo* const hostInfo = m_hostInfo.GetModel();
    if (!hostInfo)
        return;
    if (hint == HostInfoHint::SharingRequest)
    {
        if (!hostInfo->IsSharingRequestPending())
            Show(false);
        else if (hostInfo->GetPresenterId() != 0 || hostInfo->GetPendingHostId() != 0)
        {
            CenterDialogOnVardelMonitor(*this);
            Show(true);
        }
    }
    else if (hint == HostInfoHint::HostId && hostInfo->GetPresenterId() == 0)
        EndDialog(IDCANCEL);
}

// Clearing the request hides the dialog, by way of the host information.
void CRequestSharingDlg::OnCancel()
{
    if (CHostInfoClientController* const hostInfo = g_pControllerManager->GetHostInfoClientController(false))
        hostInfo->CancelSharingRequest();
}

void CRequestSharingDlg::OnLanguageUpdate(LanguageHint hint)
{
    if (hint == LanguageHint::Loaded)
        LocalizeAndLayout();
}

void CRequestSharingDlg::OnDestroy()
{
    m_hostInfo.Unsubscribe();
    m_language.Unsubscribe();
}

CHostAcceptTakeoverSharingRequestDlg::CHostAcceptTakeoverSharingRequestDlg() : CAutoHatchingDialog(IDD_ACCEPT_TAKEOVER)
{
    OnCommand(IDC_ACCEPT_TAKEOVER_NEVER, BN_CLICKED, &CHostAcceptTakeoverSharingRequestDlg::OnNever);
    On<WM_DESTROY>(&CHostAcceptTakeoverSharingRequestDlg::OnDestroy);
}

bool CHostAcceptTakeoverSharingRequestDlg::OnInitDialog()
{
    CAutoHatchingDialog::OnInitDialog();
    LocalizeAndLayout();
    m_hostInfo.Subscribe(g_pControllerManager->GetHostInfoPresenterController(false));
    m_language.Subscribe(g_pControllerManager->GetLanguageController(false), NotifyNow::Yes);
    return true;
}

// The question keeps its text; only the buttons' captions change with the language.
void CHostAcceptTakeoverSharingRequestDlg::LocalizeAndLayout()
{
    SetText(LoadLocalizedString(L"Sharing Request",
                                L"context: title of dialog when a participant asks to share his screen"));
    const CWindow yes = GetDlgItem(IDOK);
    const CWindow no = GetDlgItem(IDCANCEL);
    const CWindow never = GetDlgItem(IDC_ACCEPT_TAKEOVER_NEVER);
    yes.SetText(LoadLocalizedString(L"Yes"));
    no.SetText(LoadLocalizedString(L"No"));
    never.SetText(LoadLocalizedString(L"Never"));
    for (const CWindow button : {yes, no, never})
        SizeButtonToText(button);

    const int width = WidthOf(yes) + WidthOf(no) + WidthOf(never) + 3 * kMargin;
    SetSize({width, GetWindowRect().Height()});
    const CWindow text = GetDlgItem(IDC_ACCEPT_TAKEOVER_TEXT);
    const CRect textRect = GetWindowRectInParent(text, *this);
    text.MoveWindow({kMargin, textRect.top, width - kMargin, textRect.bottom});

    MoveLeftEdgeTo(never, width - kMargin - WidthOf(never));
    MoveLeftEdgeTo(no, GetWindowRectInParent(never, *this).left - kButtonGap - WidthOf(no));
    MoveLeftEdgeTo(yes, GetWindowRectInParent(no, *this).left - kButtonGap - WidthOf(yes));
}

void CHostAcceptTakeoverSharingRequestDlg::OnHostInfoUpdate(HostInfoHint hint)
{
    const CHostInfo* const hostInfo = m_hostInfo.GetModel();
    if (hint != HostInfoHint::Requester || !hostInfo)
        return;
    const std::uint32_t requesterId = hostInfo->GetRequesterId();
    if (requesterId == 0 || g_pControllerManager->GetApplicationState() != AppState::Presenter)
        return Show(false);

    if (g_pControllerManager->GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom)
    {
        const auto* integration = g_pControllerManager->GetVardelIntegrationController(false);
        const bool moving = integration && integration->GetModel().IsMovedFromOtherInstance();
        if (moving)
            Show(false);
        if (auto* presenter = g_pControllerManager->GetHostInfoPresenterController(false))
            presenter->RespondToSharingRequest(!moving);
        return;
    }

    CenterDialogOnVardelMonitor(*this);
    const auto* participants = g_pControllerManager->GetParticipantListController(false);
    const std::wstring name =
        participants ? participants->GetModel().FindParticipant(requesterId).shownName : std::wstring();
    SetDlgItemText(IDC_ACCEPT_TAKEOVER_TEXT,
                   name + LoadLocalizedString(L" is requesting to take over sharing. Grant the request?",
                                              L"context: name of a person goes in front of this; space at beginning is "
                                              L"deliberate"));
    Show(true);
}

void CHostAcceptTakeoverSharingRequestDlg::Answer(bool accept)
{
    Show(false);
    if (auto* presenter = g_pControllerManager->GetHostInfoPresenterController(false))
        presenter->RespondToSharingRequest(accept);
}

void CHostAcceptTakeoverSharingRequestDlg::OnOK()
{
    Answer(true);
    GetStatCollector()->Record(StatCategory::Sharing, "s", "SharingRequestOk");
}

void CHostAcceptTakeoverSharingRequestDlg::OnCancel()
{
    Answer(false);
    GetStatCollector()->Record(StatCategory::Sharing, "s", "SharingRequestCancel");
}

void CHostAcceptTakeoverSharingRequestDlg::OnNever()
{
    Answer(false);
    if (auto* settings = g_pControllerManager->GetControlSettingsController(false))
        settings->SetShareAllowed(false);
    GetStatCollector()->Record(StatCategory::Sharing, "s", "SharingRequestNever");
}

void CHostAcceptTakeoverSharingRequestDlg::OnLanguageUpdate(LanguageHint hint)
{
    if (hint == LanguageHint::Loaded)
        LocalizeAndLayout();
}

void CHostAcceptTakeoverSharingRequestDlg::OnDestroy()
{
    m_hostInfo.Unsubscribe();
    m_language.Unsubscribe();
    CAutoHatchingDialog::OnDestroy();
}

COwnerTakeOverSharingDlg::COwnerTakeOverSharingDlg() : CDialog(IDD_OWNER_TAKEOVER) {}

bool COwnerTakeOverSharingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetText(LoadLocalizedString(L"Desktop Sharing"));
    SetDlgItemText(IDC_OWNER_TAKEOVER_TEXT,
                   LoadLocalizedString(L"The meeting owner is taking over desktop sharing.",
                                       L"context: meeting owner will now starting sharing his desktop; implies that "
                                       L"your desktop will automatically stop sharing"));
    SetDlgItemText(IDOK, LoadLocalizedString(L"OK"));
    LayOutTextAndButton(*this, IDC_OWNER_TAKEOVER_TEXT, IDOK);
    return true;
}

} // namespace CorvaneClient
