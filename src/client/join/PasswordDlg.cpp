#include "client/join/PasswordDlg.h"

#include "client/shell/ClientApp.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controls/ControlPlacement.h"
#include "controls/ControlSizing.h"
#include "foundation/Log.h"
#include "foundation/MessageBoxes.h"
#include "localisation/LocalizedString.h"
#include "registrations/ProductConstants.h"
#include "resources/join/JoinIds.h"
#include "settings/Version.h"

namespace CorvaneClient
{
namespace
{
constexpr int kTopMostTimer = 0;
constexpr UINT kTopMostPeriodMs = 1000;
constexpr int kLabelToValueGap = 4;
constexpr int kRightMargin = 16;
constexpr int kButtonGap = 8;
// From this version on the meeting-room product keeps the passwords itself.
constexpr CVersion kPartnerRemembersPasswords{2, 0, 0, 0};

struct FormTexts
{
    const wchar_t* prompt;
    const wchar_t* label;
};

FormTexts GetTexts(CPasswordDlg::Form form)
{
    switch (form)
    {
    case CPasswordDlg::Form::ServerAccess:
        return {L"Please enter a password to connect to this server.", L"Server access password:"};
    case CPasswordDlg::Form::AccountPassword:
        return {L"To create a meeting, you must enter the account password.", L"Account password:"};
    case CPasswordDlg::Form::CreationPassword:
        break;
    }
    return {L"To create a meeting, you must enter the creation password.", L"Creation password:"};
}
} // namespace

CPasswordDlg::CPasswordDlg(Form form, CWindow parent) : CDialog(IDD_PASSWORD, parent), m_form(form)
{
    Bind(IDC_PASSWORD_EDIT, m_password);
    Bind(IDC_PASSWORD_PICTURE, m_picture);
    On<WM_DESTROY>(&CPasswordDlg::OnDestroy);
    StartTimer(kTopMostTimer, kTopMostPeriodMs, true);
}

CPasswordDlg::~CPasswordDlg()
{
    StopTimer(kTopMostTimer);
    m_integration.Unsubscribe();
}

bool CPasswordDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    LocalizeAndLayout();
    if (g_pControllerManager->GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom)
    {
        IVardelIntegrationModel& partner = g_pControllerManager->GetVardelIntegrationController()->GetModel();
        if (partner.GetMeetingRoomVersion() >= kPartnerRemembersPasswords)
            GetDlgItem(IDC_PASSWORD_REMEMBER).Show(false);
    }
    m_integration.Subscribe(g_pControllerManager->GetVardelIntegrationController());
    CenterDialogOnVardelMonitor(*this);
    return true;
}

void CPasswordDlg::OnDestroy()
{
    m_integration.Unsubscribe();
    Default();
}

void CPasswordDlg::LocalizeAndLayout()
{
    const FormTexts texts = GetTexts(m_form);
    SetText(LoadLocalizedString(L"Password Required"));
    SetDlgItemText(IDC_PASSWORD_PROMPT, LoadLocalizedString(texts.prompt));
    SetDlgItemText(IDC_PASSWORD_LABEL, LoadLocalizedString(texts.label));
    SetDlgItemText(IDC_PASSWORD_SERVER_LABEL, LoadLocalizedString(L"Server name:"));
    SetDlgItemText(IDC_PASSWORD_SERVER,
                   g_pControllerManager->GetMasterServerConnectionController()->GetCommandModel().GetServerName());
    SetDlgItemText(IDC_PASSWORD_REMEMBER, LoadLocalizedString(L"Remember Password"));
    SetDlgItemText(IDOK, LoadLocalizedString(L"OK"));
    SetDlgItemText(IDCANCEL, LoadLocalizedString(L"Cancel"));
    LayOut();
    if (CClientApp::LoadGdiplus())
        m_picture.SetImageId(IDB_PASSWORD_KEY);
}

// The labels stand right-aligned on the longer one, the values beside them, and the buttons under the values.
void CPasswordDlg::LayOut()
{
    const CWindow ok = GetDlgItem(IDOK);
    const CWindow cancel = GetDlgItem(IDCANCEL);
    const CWindow label = GetDlgItem(IDC_PASSWORD_LABEL);
    const CWindow serverLabel = GetDlgItem(IDC_PASSWORD_SERVER_LABEL);
    const CWindow server = GetDlgItem(IDC_PASSWORD_SERVER);
    const CWindow remember = GetDlgItem(IDC_PASSWORD_REMEMBER);
    const CWindow edit = GetDlgItem(IDC_PASSWORD_EDIT);
    SizeWindowToTextWidth(remember);
    for (const CWindow text : {label, serverLabel, server})
        SizeWindowToText(text, false);

    const int labelLeft = label.GetRectInParent().left;
    const int labelRight = labelLeft + WidestOf({label, serverLabel});
    MoveRightEdgeTo(label, labelRight);
    MoveRightEdgeTo(serverLabel, labelRight);
    for (const CWindow value : {server, edit, remember})
        MoveLeftEdgeTo(value, labelRight + kLabelToValueGap);

    const int right = std::max({RightOf(server), RightOf(edit), RightOf(remember)});
    PlaceButtonsAtRight({ok, cancel}, right, kButtonGap);
    const CWindow prompt = GetDlgItem(IDC_PASSWORD_PROMPT);
    StretchTo(prompt, right);
    SetClientSize(*this, {right + kRightMargin, GetClientRect().Height()});
}

void CPasswordDlg::OnOK()
{
    ReadControls();
    if (m_password.empty())
    {
        ShowErrorMessageBox(*this, kProductName, LoadLocalizedString(L"Please enter a password."),
                            LoadLocalizedString(L"OK"));
        return GotoDlgCtrl(GetDlgItem(IDC_PASSWORD_EDIT));
    }
    m_rememberPassword = IsDlgButtonChecked(IDC_PASSWORD_REMEMBER);
    EndDialog(IDOK);
}

// A prompt that another window covered comes back to the front.
void CPasswordDlg::OnTimer(int timerId)
{
    if (timerId != kTopMostTimer || g_pControllerManager->IsExiting() || !IsWindow())
        return;
    SetWindowPos(HWND_TOPMOST, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void CPasswordDlg::OnVardelIntegrationUpdate(VardelIntegrationHint hint)
{
    LogTrace(L"UpdateVardelIntegration");
    if (hint == VardelIntegrationHint::QuitMessage)
        EndDialog(IDCANCEL);
}

} // namespace CorvaneClient
