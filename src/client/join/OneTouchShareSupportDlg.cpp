#include "client/join/OneTouchShareSupportDlg.h"

#include <algorithm>

#include "client/controls/ControlPlacement.h"
#include "client/controls/ControlSizing.h"
#include "client/resources/frame/FrameIds.h"
#include "client/resources/join/JoinIds.h"
#include "client/shell/ClientApp.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "foundation/Log.h"
#include "foundation/MessageBoxes.h"
#include "libSecureSockets/SocketCrypto.h"
#include "localisation/LocalizedString.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{
namespace
{
constexpr int kFrontTimer = 1;
constexpr UINT kFrontDelayMs = 500;
constexpr int kNameLimit = 64;
constexpr size_t kMeetingNameDigits = 4;
constexpr int kLabelToValueGap = 4;
constexpr int kRightMargin = 16;
constexpr int kButtonGap = 8;
constexpr int kSentenceOverhang = 8;

CControllerManager& Manager()
{
    return *g_pControllerManager;
}
} // namespace

COneTouchShareSupportDlg::COneTouchShareSupportDlg() : CDialog(IDD_SUPPORT_SHARE, nullptr)
{
    Bind(IDC_SUPPORT_USER_NAME, m_userName);
    Bind(IDC_SUPPORT_MEETING_NAME, m_meetingName);
    Bind(IDC_SUPPORT_PICTURE, m_picture);
}

COneTouchShareSupportDlg::~COneTouchShareSupportDlg()
{
    StopTimer(kFrontTimer);
}

std::wstring COneTouchShareSupportDlg::GenerateMeetingName(int randomNumber)
{
    return L"Quelm" + std::to_wstring(randomNumber).substr(0, kMeetingNameDigits);
}

bool COneTouchShareSupportDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    LocalizeAndLayout();
    const CWindow userName = GetDlgItem(IDC_SUPPORT_USER_NAME);
    userName.Send(EM_LIMITTEXT, kNameLimit);
    GetDlgItem(IDC_SUPPORT_MEETING_NAME).Send(EM_LIMITTEXT, kNameLimit);

    m_meetingName = GenerateMeetingName(libSecureSockets::GetRandomNonZero());
    m_userName = Manager().GetUserInfoController()->GetModel().GetUserName();
    WriteControls();
    userName.Send(EM_SETSEL, 0, -1);
    userName.Send(EM_SCROLLCARET);

    if (Manager().GetOneTouchShareController()->GetModel().IsOneTouchShare())
        StartTimer(kFrontTimer, kFrontDelayMs, false);
    if (CClientApp::LoadGdiplus())
        m_picture.SetImageId(IDB_TOOLBAR_DIAL);
    return true;
}

void COneTouchShareSupportDlg::LocalizeAndLayout()
{
    SetText(FormatLocalized(L"Starting %s Support Session", kProductName));
    SetDlgItemText(IDC_SUPPORT_INTRODUCTION,
                   FormatLocalized(L"You are about to create a %s software meeting and share your desktop with Quelm "
                                   L"technical support.",
                                   kProductName));
    SetDlgItemText(IDC_SUPPORT_TELEPHONE,
                   LoadLocalizedString(L"If you are not already on the telephone with a Quelm support representative, "
                                       L"please call Quelm technical support."));
    SetDlgItemText(IDC_SUPPORT_MEETING_LABEL, LoadLocalizedString(L"Meeting name:"));
    SetDlgItemText(IDC_SUPPORT_USER_LABEL, LoadLocalizedString(L"Your name:"));
    SetDlgItemText(IDOK, LoadLocalizedString(L"OK"));
    SetDlgItemText(IDCANCEL, LoadLocalizedString(L"Cancel"));

    const CWindow ok = GetDlgItem(IDOK);
    const CWindow cancel = GetDlgItem(IDCANCEL);
    const CWindow meetingLabel = GetDlgItem(IDC_SUPPORT_MEETING_LABEL);
    const CWindow userLabel = GetDlgItem(IDC_SUPPORT_USER_LABEL);
    SizeButtonToText(ok);
    SizeButtonToText(cancel);
    SizeWindowToText(meetingLabel, false);
    SizeWindowToText(userLabel, false);

    const int labelWidth = WidestOf({meetingLabel, userLabel});
    const CWindow meetingName = GetDlgItem(IDC_SUPPORT_MEETING_NAME);
    MoveLeftEdgeTo(meetingName, meetingLabel.GetRectInParent().left + labelWidth + kLabelToValueGap);
    MoveLeftEdgeTo(GetDlgItem(IDC_SUPPORT_USER_NAME), userLabel.GetRectInParent().left + labelWidth + kLabelToValueGap);
    const int right = RightOf(meetingName);

    SetClientSize(*this, {right + kRightMargin, GetClientRect().Height()});
    MoveRightEdgeTo(cancel, right);
    MoveRightEdgeTo(ok, cancel.GetRectInParent().left - kButtonGap);
    StretchTo(GetDlgItem(IDC_SUPPORT_INTRODUCTION), right + kSentenceOverhang);
    StretchTo(GetDlgItem(IDC_SUPPORT_TELEPHONE), right + kSentenceOverhang);
}

void COneTouchShareSupportDlg::OnOK()
{
    ReadControls();
    if (m_userName.empty())
        return ShowInputError(L"Please enter a user name.", IDC_SUPPORT_USER_NAME);
    if (m_meetingName.empty())
        return ShowInputError(L"Please enter a name for the meeting.", IDC_SUPPORT_MEETING_NAME);

    CConferenceInfoController& info = *Manager().GetConferenceInfoController();
    info.SetConferenceName(m_meetingName);
    Manager().GetUserInfoController()->SetUserName(m_userName);
    const std::wstring& password = Manager().GetMasterServerConnectionController()->GetDataModel().GetSupportPassword();
    info.SetConferencePassword(password);
    info.SetPasswordProtected(!password.empty());

    CConferenceServerConnectionController& conferenceServer = *Manager().GetConferenceServerConnectionController();
    conferenceServer.CreateConference();
    if (conferenceServer.GetStateModel().GetConnectionState() == ConferenceServerState::InMeeting)
        return EndDialog(IDOK);
    conferenceServer.Disconnect();
    EndDialog(kNotInMeeting);
}

void COneTouchShareSupportDlg::ShowInputError(const wchar_t* text, int focusId)
{
    ShowErrorMessageBox(*this, kProductName, LoadLocalizedString(text), LoadLocalizedString(L"OK"));
    GotoDlgCtrl(GetDlgItem(focusId));
}

// The share was started from a link: the dialog must not stay hidden behind the browser.
void COneTouchShareSupportDlg::OnTimer(int timerId)
{
    if (timerId != kFrontTimer || !IsWindow())
        return;
    StopTimer(kFrontTimer);
    LogTrace(L"Pulling OTSSupport dlg to front in OnTimer");
    ::BringWindowToTop(*this);
    SetFocus();
    ::SetActiveWindow(*this);
    SetForeground();
    SetWindowPos(HWND_TOPMOST, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

} // namespace CorvaneClient
