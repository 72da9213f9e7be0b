#include "client/join/OneTouchShareSupportDlg.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controls/ControlPlacement.h"
#include "controls/ControlSizing.h"
#include "foundation/Log.h"
#include "foundation/MessageBoxes.h"
#include "libSecureSockets/SocketCrypto.h"
#include "localisation/LocalizedString.h"
#include "registrations/DeploymentSettings.h"
#include "registrations/ProductConstants.h"
#include "resources/frame/FrameIds.h"
#include "resources/join/JoinIds.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{
constexpr int kFrontTimer = 1;
constexpr UINT kFrontDelayMs = 500;
constexpr int kNameLimit = 64;
constexpr std::size_t kMeetingNameDigits = 4;
constexpr int kLabelToValueGap = 4;
constexpr int kRightMargin = 16;
constexpr int kButtonGap = 8;
constexpr int kSentenceOverhang = 8;

CControllerManager& Manager()
{
    return *g_pControllerManager;
}

// The deployment says whom to call; without a number the sentence names no number.
std::wstring GetSupportPhoneSentence()
{
    const std::wstring phone = GetDeploymentSetting(DeploymentSetting::SupportPhone);
    if (phone.empty())
        return LoadLocalizedString(L"If you are not already on the telephone with a Quelm technical support "
                                   L"representative, please call Quelm technical support now.");
    return FormatLocalized(L"If you are not already on the telephone with a Quelm technical support representative, "
                           L"please call %s now.",
                           phone);
}
} // namespace

COneTouchShareSupportDlg::COneTouchShareSupportDlg(CWindow parent) : CDialog(IDD_SUPPORT_SESSION, parent)
{
    Bind(IDC_SUPPORT_NAME, m_userName);
    Bind(IDC_SUPPORT_MEETING, m_meetingName);
    Bind(IDC_SUPPORT_PICTURE, m_picture);
}

COneTouchShareSupportDlg::~COneTouchShareSupportDlg()
{
    StopTimer(kFrontTimer);
}

std::wstring COneTouchShareSupportDlg::MakeMeetingName(std::uint32_t number)
{
    return Format(L"Quelm%s", std::to_wstring(number).substr(0, kMeetingNameDigits));
}

bool COneTouchShareSupportDlg::OnInitDialog()
{
    m_userName = Manager().GetUserInfoController()->GetModel().GetUserName();
    m_meetingName = MakeMeetingName(libSecureSockets::GetRandomNonZero());
    CDialog::OnInitDialog();
    LocalizeAndLayout();

    const CWindow nameEdit = GetDlgItem(IDC_SUPPORT_NAME);
    for (const int id : {IDC_SUPPORT_NAME, IDC_SUPPORT_MEETING})
        GetDlgItem(id).Send(EM_LIMITTEXT, kNameLimit);
    nameEdit.Send(EM_SETSEL, 0, -1);
    nameEdit.Send(EM_SCROLLCARET);
    if (Manager().GetOneTouchShareController()->GetModel().IsOneTouchShare())
        StartTimer(kFrontTimer, kFrontDelayMs, false);
    m_picture.SetImageId(IDB_TOOLBAR_DIAL);
    // The meeting's name is given; the user's is the one to type.
    nameEdit.SetFocus();
    return false;
}

void COneTouchShareSupportDlg::LocalizeAndLayout()
{
    SetText(FormatLocalized(L"Starting %s Support Session", kProductName));
    SetDlgItemText(IDC_SUPPORT_INTRODUCTION,
                   FormatLocalized(L"You are about to create a %s software meeting and share your desktop with Quelm "
                                   L"technical support.",
                                   kProductName));
    SetDlgItemText(IDC_SUPPORT_PHONE_TEXT, GetSupportPhoneSentence());
    SetDlgItemText(IDC_SUPPORT_MEETING_LABEL, LoadLocalizedString(L"Meeting name:"));
    SetDlgItemText(IDC_SUPPORT_NAME_LABEL, LoadLocalizedString(L"Your name:"));
    SetDlgItemText(IDOK, LoadLocalizedString(L"OK"));
    SetDlgItemText(IDCANCEL, LoadLocalizedString(L"Cancel"));

    const CWindow ok = GetDlgItem(IDOK);
    const CWindow cancel = GetDlgItem(IDCANCEL);
    const CWindow meetingLabel = GetDlgItem(IDC_SUPPORT_MEETING_LABEL);
    const CWindow nameLabel = GetDlgItem(IDC_SUPPORT_NAME_LABEL);
    const CWindow meeting = GetDlgItem(IDC_SUPPORT_MEETING);
    SizeWindowToText(meetingLabel, false);
    SizeWindowToText(nameLabel, false);

    const int labelWidth = WidestOf({meetingLabel, nameLabel});
    MoveLeftEdgeTo(meeting, meetingLabel.GetRectInParent().left + labelWidth + kLabelToValueGap);
    MoveLeftEdgeTo(GetDlgItem(IDC_SUPPORT_NAME), nameLabel.GetRectInParent().left + labelWidth + kLabelToValueGap);
    const int right = RightOf(meeting);
    PlaceButtonsAtRight({ok, cancel}, right, kButtonGap);
    for (const int id : {IDC_SUPPORT_INTRODUCTION, IDC_SUPPORT_PHONE_TEXT})
    {
        StretchTo(GetDlgItem(id), right + kSentenceOverhang);
        SizeWindowToText(GetDlgItem(id), true);
    }
    SetClientSize(*this, {right + kRightMargin, GetClientRect().Height()});
    FitTitle();
    FitTelephonePicture();
}

// A longer title widens the dialog: the buttons keep to the right margin, the sentences take the room.
void COneTouchShareSupportDlg::FitTitle()
{
    const int grow = GetWidthForTitle(*this) - GetWindowRect().Width();
    if (grow <= 0)
        return;
    SetSize({GetWindowRect().Width() + grow, GetWindowRect().Height()});
    for (const int id : {IDOK, IDCANCEL})
        MoveRightEdgeTo(GetDlgItem(id), RightOf(GetDlgItem(id)) + grow);
    for (const int id : {IDC_SUPPORT_INTRODUCTION, IDC_SUPPORT_PHONE_TEXT})
    {
        StretchTo(GetDlgItem(id), RightOf(GetDlgItem(id)) + grow);
        SizeWindowToText(GetDlgItem(id), true);
    }
}

// The art is drawn for high resolutions; the picture shows it whole at the size of its square beside the sentence.
void COneTouchShareSupportDlg::FitTelephonePicture()
{
    const CSize box = m_picture.GetClientRect().Size();
    const int side = std::min(box.cx, box.cy);
    m_picture.SetImageSize({side, side});
}

// Once, half a second after the dialog opened: a one-touch share starts from a link, behind the browser.
void COneTouchShareSupportDlg::OnTimer(int timerId)
{
    if (timerId != kFrontTimer || !IsWindow())
        return;
    StopTimer(kFrontTimer);
    LogTrace(L"Pulling OTSSupport dlg to front in OnTimer");
    BringWindowToTop(*this);
    SetFocus();
    SetActiveWindow(*this);
    SetForeground();
    SetWindowPos(HWND_TOPMOST, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void COneTouchShareSupportDlg::OnOK()
{
    ReadControls();
    const auto refuse = [this](const wchar_t* text, int field) {
        ShowErrorMessageBox(*this, kProductName, LoadLocalizedString(text), LoadLocalizedString(L"OK"));
        GetDlgItem(field).SetFocus();
    };
    if (m_userName.empty())
        return refuse(L"Please enter a user name.", IDC_SUPPORT_NAME);
    if (m_meetingName.empty())
        return refuse(L"Please enter a name for the meeting.", IDC_SUPPORT_MEETING);

    CreateMeeting();
    CConferenceServerConnectionController& server = *Manager().GetConferenceServerConnectionController();
    if (server.GetStateModel().GetConnectionState() == ConferenceServerState::InMeeting)
        return EndDialog(IDOK);
    server.Disconnect();
    EndDialog(kNotConnected);
}

void COneTouchShareSupportDlg::CreateMeeting() const
{
    CConferenceInfoController& meeting = *Manager().GetConferenceInfoController();
    meeting.SetConferenceName(m_meetingName);
    Manager().GetUserInfoController()->SetUserName(m_userName);
    const std::wstring password = Manager().GetMasterServerConnectionController()->GetDataModel().GetSupportPassword();
    meeting.SetConferencePassword(password);
    meeting.SetPasswordProtected(!password.empty());
    Manager().GetConferenceServerConnectionController()->CreateConference();
}

} // namespace CorvaneClient
