#include "client/join/KnockToJoinDlg.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/meeting/KnockToJoinController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controls/ControlPlacement.h"
#include "controls/ControlSizing.h"
#include "foundation/MessageBoxes.h"
#include "foundation/StringUtils.h"
#include "localisation/LocalizedString.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/ProductConstants.h"
#include "resources/common/CommonIds.h"
#include "resources/join/JoinIds.h"

#define SECURITY_WIN32
#include <secext.h>

namespace CorvaneClient
{
namespace
{
constexpr int kMessageLimit = 140;
constexpr DWORD kNameBufferLength = 1024;
constexpr ScaledMetric kButtonGap{12};

constexpr wchar_t kKnockContext[] =
    L"context: This is used as the title of several notifications shown to a user attempting to Knock to Join a "
    L"meeting.";

CKnockToJoinController& KnockController()
{
    return *g_pControllerManager->GetKnockToJoinController();
}

IMasterServerConnectionDataModel& MasterData()
{
    return g_pControllerManager->GetMasterServerConnectionController()->GetDataModel();
}

// The controls that the user sees before knocking, and those that replace them while the owner decides.
constexpr int kEntryControls[] = {IDC_KNOCK_NAME_LABEL, IDC_KNOCK_NAME,   IDC_KNOCK_LOGON_ID, IDC_KNOCK_MESSAGE_LABEL,
                                  IDC_KNOCK_MESSAGE,    IDC_KNOCK_BUTTON, IDC_KNOCK_CANCEL};
constexpr int kWaitingControls[] = {IDC_KNOCK_WAITING, IDC_KNOCK_ANIMATION, IDC_KNOCK_CANCEL_KNOCK};
} // namespace

std::wstring GetLogonUserName(bool samForm)
{
    std::wstring name(kNameBufferLength, L'\0');
    ULONG size = kNameBufferLength;
    if (samForm && GetUserNameExW(NameSamCompatible, name.data(), &size))
        return name.substr(0, size);
    DWORD plainSize = kNameBufferLength;
    if (GetUserNameW(name.data(), &plainSize) && plainSize > 0)
        return name.substr(0, plainSize - 1);
    return {};
}

CKnockToJoinDlg::CKnockToJoinDlg(std::wstring userName, CWindow parent)
    : CDialog(IDD_KNOCK_TO_JOIN, parent), m_userName(std::move(userName))
{
    Bind(IDC_KNOCK_NAME, m_nameEdit);
    Bind(IDC_KNOCK_MESSAGE, m_messageEdit);
    Bind(IDC_KNOCK_ANIMATION, m_animation);
    OnCommand(IDC_KNOCK_BUTTON, &CKnockToJoinDlg::OnKnock);
    OnCommand(IDC_KNOCK_CANCEL, &CKnockToJoinDlg::OnCancel);
    OnCommand(IDC_KNOCK_CANCEL_KNOCK, &CKnockToJoinDlg::OnCancel);
    OnCommand(IDC_KNOCK_NAME, EN_KILLFOCUS, &CKnockToJoinDlg::OnNameLostFocus);
    OnMessage(kEnterInFieldMessage, [this] {
        OnKnock();
        return LRESULT{0};
    });
}

CKnockToJoinDlg::~CKnockToJoinDlg()
{
    m_animation.Stop();
    m_knockToJoin.Unsubscribe();
}

bool CKnockToJoinDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    LocalizeAndLayout();
    if (!HasNonBlankText(m_userName))
        m_userName = GetLogonUserName(false);
    m_nameEdit.SetText(m_userName);
    ShowWaitingView(false);

    m_messageEdit.Send(WM_CLEAR);
    m_messageEdit.Send(EM_LIMITTEXT, kMessageLimit);
    m_messageEdit.SetFocus();
    if (m_animation.Load(IDR_SPINNER))
        m_animation.SetBkColor(GetSysColor(COLOR_BTNFACE));
    m_knockToJoin.Subscribe(g_pControllerManager->GetKnockToJoinController());
    return false;
}

void CKnockToJoinDlg::LocalizeAndLayout()
{
    SetText(LoadLocalizedString(L"Knock", kKnockContext));
    SetDlgItemText(IDC_KNOCK_NAME_LABEL, LoadLocalizedString(L"Your name:"));
    SetDlgItemText(IDC_KNOCK_LOGON_ID,
                   Format(L"%s %s",
                          LoadLocalizedString(L"Logon ID:", L"context: the username that has logged into the "
                                                            L"computer; should be translated as a technical phrase"),
                          GetLogonUserName(true)));
    SetDlgItemText(IDC_KNOCK_MESSAGE_LABEL, LoadLocalizedString(L"Message:"));
    SetDlgItemText(IDC_KNOCK_BUTTON, LoadLocalizedString(L"Knock", kKnockContext));
    SetDlgItemText(IDC_KNOCK_CANCEL, LoadLocalizedString(L"Cancel"));
    SetDlgItemText(IDC_KNOCK_WAITING,
                   LoadLocalizedString(L"Waiting for response...",
                                       L"context: This appears onscreen when a user has used the 'Knock to join' "
                                       L"feature to knock on a meeting, while waiting for a decision about whether or "
                                       L"not they can join by knocking."));
    SetDlgItemText(IDC_KNOCK_CANCEL_KNOCK,
                   LoadLocalizedString(L"Cancel Knock", L"context: This is the text of a button shown while a user is "
                                                        L"waiting for their knock to be answered."));

    const CWindow knock = GetDlgItem(IDC_KNOCK_BUTTON);
    const CWindow cancel = GetDlgItem(IDC_KNOCK_CANCEL);
    const CWindow cancelKnock = GetDlgItem(IDC_KNOCK_CANCEL_KNOCK);
    for (const CWindow button : {knock, cancel, cancelKnock})
        SizeButtonToText(button);
    MoveRightEdgeTo(cancel, RightOf(m_nameEdit));
    MoveRightEdgeTo(knock, cancel.GetRectInParent().left - kButtonGap);
    const CRect cancelRect = cancel.GetRectInParent();
    cancelKnock.MoveWindow(
        {cancelRect.right - WidthOf(cancelKnock), cancelRect.top, cancelRect.right, cancelRect.bottom});
}

void CKnockToJoinDlg::ShowWaitingView(bool waiting)
{
    for (const int id : kEntryControls)
        GetDlgItem(id).Show(!waiting);
    for (const int id : kWaitingControls)
        GetDlgItem(id).Show(waiting);
    if (waiting)
    {
        m_animation.Draw();
        GetDlgItem(IDC_KNOCK_CANCEL_KNOCK).SetFocus();
    }
    else
    {
        m_animation.Stop();
    }
}

void CKnockToJoinDlg::OnKnock()
{
    if (!GetDlgItem(IDC_KNOCK_BUTTON).IsVisible())
        return;
    if (!StoreUserName())
        return;
    SendKnockRequest();
    if (IsWindow() && !m_ended)
        ShowWaitingView(true);
}

// A portal login knocks under the name that the server gave it.
bool CKnockToJoinDlg::StoreUserName()
{
    const std::wstring typed = m_nameEdit.GetText();
    const bool portal = !MasterData().GetPortalUserName().empty();
    const std::wstring name = portal ? MasterData().GetPortalUserName() : typed;
    if (!HasNonBlankText(name))
    {
        const std::wstring text = LoadLocalizedString(L"Please enter a user name.");
        if (g_pControllerManager->GetOneTouchShareController()->GetModel().IsOneTouchShare())
            ShowErrorMessageBox(*this, kProductName, text, LoadLocalizedString(L"OK"));
        else
            g_pControllerManager->GetSimpleMessageController()->ShowErrorMessage(text, kProductSoftwareName, *this);
        m_nameEdit.SetFocus();
        return false;
    }

    CUserInfoController& user = *g_pControllerManager->GetUserInfoController();
    user.SetUserName(name);
    if (portal)
        user.SetUserNameList(MasterData().GetPortalUserNames());
    return true;
}

void CKnockToJoinDlg::SendKnockRequest() const
{
    KnockController().StartKnock(Trim(m_nameEdit.GetText()), GetLogonUserName(true), m_messageEdit.GetText());
}

void CKnockToJoinDlg::OnNameLostFocus() const
{
    if (Trim(m_nameEdit.GetText()).empty())
        m_nameEdit.SetText(GetLogonUserName(false));
}

// The knock ends with the dialog, whichever way it ends.
void CKnockToJoinDlg::OnCancel()
{
    if (m_ended)
        return;
    m_ended = true;
    KnockController().CancelKnock();
    EndDialog(IDCANCEL);
}

void CKnockToJoinDlg::OnKnockToJoinUpdate(KnockToJoinHint hint)
{
    if (hint != KnockToJoinHint::StatusChanged || m_ended)
        return;
    if (m_knockToJoin->GetStatus() == KnockStatus::Knocking)
        return;
    if (m_knockToJoin->GetStatus() != KnockStatus::Allowed)
        return OnCancel();
    m_ended = true;
    EndDialog(IDOK);
}

} // namespace CorvaneClient
