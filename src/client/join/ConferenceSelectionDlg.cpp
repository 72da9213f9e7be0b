// The window, its start modes, its pages and the models that it follows.
#include "client/join/ConferenceSelectionDlg.h"

#include "client/join/ConferenceDetailsDlg.h"
#include "client/shell/OnlineHelp.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/AutoJoinController.h"
#include "controllers/application/ExternalCommandController.h"
#include "controllers/application/HelpMenuTexts.h"
#include "controllers/application/LanguageController.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/meeting/ConferenceListController.h"
#include "controllers/meeting/KnockToJoinController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controls/Icons.h"
#include "foundation/Log.h"
#include "libSecureSockets/SocketCrypto.h"
#include "localisation/LocalizedString.h"
#include "registrations/DeploymentSettings.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/RegistryNames.h"
#include "resources/common/CommonIds.h"
#include "resources/join/JoinIds.h"
#include "settings/Registry.h"

#include <algorithm>
#include <utility>

namespace CorvaneClient
{
namespace
{
constexpr ScaledMetric kStatusIconSize{16};
constexpr ScaledMetric kLogoSize{32};
constexpr ScaledMetric kPrivacyFontHeight{11};
constexpr int kMeetingColumns = 2;
constexpr int kInitialDroppedWidth = 50;
constexpr int kMaxMeetingNameLength = 64;
constexpr std::size_t kOneTouchDigits = 4;
constexpr UINT kConnectDelayMs = 500;
constexpr UINT kOfferServersDelayMs = 2000;
constexpr UINT kShowWhatsNewDelayMs = 500;
constexpr UINT kWhatsNewShownMs = 8000;

constexpr std::initializer_list<int> kJoinPageControls = {IDC_JOIN_MEETING_LABEL, IDC_JOIN_MEETINGS,
                                                          IDC_JOIN_PASSWORD_LABEL, IDC_JOIN_PASSWORD};
constexpr std::initializer_list<int> kAudioQuestion = {IDC_JOIN_AUDIO_QUESTION, IDC_JOIN_AUDIO_YES, IDC_JOIN_AUDIO_NO};
constexpr std::initializer_list<int> kVoiceBridgeControls = {IDC_CREATE_SHARE_BRIDGE, IDC_CREATE_BRIDGE,
                                                             IDC_CREATE_BRIDGE_CODE, IDC_CREATE_BRIDGE_LABEL,
                                                             IDC_CREATE_BRIDGE_CODE_LABEL};

CControllerManager& Manager()
{
    return *g_pControllerManager;
}

// What one edit put into a text: the new text without what it kept of the old one at either end.
std::wstring GetInsertedText(const std::wstring& before, const std::wstring& after)
{
    const std::size_t kept = std::min(before.size(), after.size());
    std::size_t head = 0;
    while (head < kept && before[head] == after[head])
        ++head;
    std::size_t tail = 0;
    while (tail < kept - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return after.substr(head, after.size() - head - tail);
}

IMasterServerConnectionDataModel& MasterData()
{
    return Manager().GetMasterServerConnectionController()->GetDataModel();
}

IntegrationMode GetIntegrationMode()
{
    return Manager().GetVardelIntegrationController()->GetModel().GetIntegrationMode();
}

OneTouchShareMode GetOneTouchShareMode()
{
    return Manager().GetOneTouchShareController()->GetModel().GetOneTouchShareMode();
}

bool IsAutoJoinPending()
{
    return Manager().GetAutoJoinController()->GetModel().IsAutoJoinPending();
}

IAudioInfoModel& Audio()
{
    return Manager().GetAudioInfoController()->GetModel();
}

// The first digits of a random number, for the names and passwords of one-touch meetings.
std::wstring RandomDigits()
{
    return std::to_wstring(libSecureSockets::GetRandomNonZero()).substr(0, kOneTouchDigits);
}
} // namespace

CConferenceSelectionDlg::CConferenceSelectionDlg(IConferenceSelectionHost& host)
    : CDialog(IDD_CONFERENCE_SELECTION), m_host(host)
{
    Bind(IDC_SELECT_NAME, m_userName);
    Bind(IDC_SELECT_TABS, m_tabs);
    Bind(IDC_SELECT_LOGO, m_logo);
    Bind(IDC_SELECT_WHATS_NEW, m_whatsNewLink);
    Bind(IDC_JOIN_MEETINGS, m_meetings);
    Bind(IDC_JOIN_PASSWORD, m_joinPassword);
    Bind(IDC_JOIN_FIND_INFO, m_findInformationLink);
    Bind(IDC_JOIN_BUTTON, m_joinButton);
    Bind(IDC_JOIN_KNOCK, m_knockButton);
    Bind(IDC_CREATE_NAME, m_createName);
    Bind(IDC_CREATE_PASSWORD, m_createPassword);
    Bind(IDC_CREATE_NO_PASSWORD, m_noPassword);
    Bind(IDC_CREATE_CONFIRM, m_confirmPassword);
    Bind(IDC_CREATE_BRIDGE, m_bridgeNumber);
    Bind(IDC_CREATE_BRIDGE_CODE, m_bridgeCode);
    Bind(IDC_CREATE_BUTTON, m_createButton);
    Bind(IDC_SELECT_PRIVACY, m_privacyLink);
    Bind(IDC_SELECT_SERVER, m_serverButton);
    Bind(IDC_SELECT_HELP, m_helpButton);

    On<WM_DESTROY>(&CConferenceSelectionDlg::OnDestroy);
    On<WM_MOVE>(&CConferenceSelectionDlg::OnMove);
    On<WM_ACTIVATEAPP>(&CConferenceSelectionDlg::OnActivateApp);
    On<WM_ACTIVATE>([this](UINT state, HWND other, bool) { OnActivate(state, other); });
    On<WM_SYSCOMMAND>([this](UINT command, CPoint) { OnSysCommand(command); });
    On<WM_PAINT>(&CConferenceSelectionDlg::OnPaint);
    On<WM_ERASEBKGND>(&CConferenceSelectionDlg::OnEraseBkgnd);
    OnControlColors(&CConferenceSelectionDlg::OnCtlColor);
    OnNotify(IDC_SELECT_TABS, TCN_SELCHANGE, &CConferenceSelectionDlg::OnTabChanged);
    OnCommand(IDC_JOIN_BUTTON, &CConferenceSelectionDlg::OnBnClickedJoin);
    OnCommand(IDC_CREATE_BUTTON, &CConferenceSelectionDlg::OnBnClickedCreate);
    OnCommand(IDC_JOIN_KNOCK, &CConferenceSelectionDlg::OnBnClickedKnock);
    OnCommand(IDC_SELECT_SERVER, &CConferenceSelectionDlg::OnServerButton);
    OnCommand(IDC_SELECT_HELP, [] { OpenHelp(); });
    OnCommand(IDC_CREATE_SHARE_BRIDGE, &CConferenceSelectionDlg::OnVoiceBridgeCheck);
    OnCommand(IDC_JOIN_FIND_INFO, STN_CLICKED, &CConferenceSelectionDlg::OnFindInformation);
    OnCommand(IDC_SELECT_PRIVACY, STN_CLICKED, &CConferenceSelectionDlg::OnPrivacyPolicy);
    OnCommand(IDC_SELECT_WHATS_NEW, STN_CLICKED, [] { OpenWhatsNew(); });
    OnCommand(IDC_JOIN_MEETINGS, CBN_DROPDOWN, &CConferenceSelectionDlg::OnMeetingsDropDown);
    OnCommand(IDC_JOIN_MEETINGS, CBN_EDITCHANGE, &CConferenceSelectionDlg::OnMeetingsEditChange);
    OnCommand(IDC_JOIN_MEETINGS, CBN_SELCHANGE, &CConferenceSelectionDlg::OnMeetingsSelChange);
    OnCommand(IDC_JOIN_MEETINGS, CBN_CLOSEUP, &CConferenceSelectionDlg::OnMeetingsCloseUp);
    OnCommand(IDC_CREATE_NAME, EN_CHANGE, &CConferenceSelectionDlg::OnCreateNameChanged);
    OnCommand(IDC_CREATE_NO_PASSWORD, EN_SETFOCUS, &CConferenceSelectionDlg::OnPlaceholderFocus);
    OnCommand(IDC_CREATE_NO_PASSWORD, EN_CHANGE, &CConferenceSelectionDlg::OnPlaceholderChanged);
    OnCommand(IDC_CREATE_PASSWORD, EN_CHANGE, &CConferenceSelectionDlg::OnCreatePasswordChanged);
    OnCommand(IDC_CREATE_PASSWORD, EN_KILLFOCUS, &CConferenceSelectionDlg::OnCreatePasswordLostFocus);
    OnMessage(kEnterInFieldMessage, &CConferenceSelectionDlg::OnEnterInField);
    OnMessage(kEnterOnLinkMessage, [this] {
        OnFindInformation();
        return LRESULT{0};
    });
    OnMessage(kEnterInComboBoxMessage, &CConferenceSelectionDlg::OnEnterInMeetings);
    OnMessage(kTabInComboBoxMessage, &CConferenceSelectionDlg::OnTabInMeetings);
}

CConferenceSelectionDlg::~CConferenceSelectionDlg()
{
    DestroyWindow();
}

bool CConferenceSelectionDlg::PreTranslateMessage(MSG& message)
{
    if (m_toolTip.Handle())
        m_toolTip.RelayEvent(message);
    return CDialog::PreTranslateMessage(message);
}

bool CConferenceSelectionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_meetings.SetColumnCount(kMeetingColumns);
    m_meetings.SetDroppedWidth(kInitialDroppedWidth);
    m_tabs.InsertItem(0, LoadLocalizedString(L"Join Meeting"));
    m_tabs.InsertItem(1, LoadLocalizedString(L"Create New Meeting"));

    m_userName.SetText(Manager().GetUserInfoController()->GetModel().GetUserName());
    m_userName.SelectAll();
    m_userName.ScrollToCaret();
    m_helpButton.Show();

    LOGFONTW privacyFont = GetLogFont(GetDefaultGuiFont());
    privacyFont.lfHeight = -kPrivacyFontHeight;
    privacyFont.lfUnderline = TRUE;
    m_privacyFont = CFont(CreateFontIndirectW(&privacyFont));
    m_privacyLink.SetFont(m_privacyFont);
    m_privacyLink.SetLinkFont(m_privacyFont);
    LOGFONTW linkFont = GetLogFont(GetFont());
    linkFont.lfUnderline = TRUE;
    m_linkFont = CFont(CreateFontIndirectW(&linkFont));
    m_whatsNewLink.SetLinkFont(m_linkFont);
    m_findInformationLink.SetLinkFont(m_linkFont);
    m_privacyLink.Show(false);

    RestorePlacement();
    ApplyStartMode();
    m_host.LoadGdiplus();
    LoadIcons();

    m_whatsNewLink.Show();
    m_toolTip.Create(*this, TTS_ALWAYSTIP);
    m_toolTip.Activate(true);
    m_toolTip.SetMaxTipWidth(LayoutMetrics::kToolTipMaxWidth);
    m_toolTip.AddTool(m_whatsNewLink, GetLearnAboutMenuText());

    Translate();
    m_serverSelection = std::make_unique<CServerSelectionDlg>(*this);
    m_serverSelection->Create(*this);
    m_serverSelection->CenterWindow(*this);

    m_joinButton.Enable(false);
    m_knockButton.Enable(false);
    CheckDlgButton(IDC_JOIN_AUDIO_YES, true);
    for (const int id : kAudioQuestion)
        GetDlgItem(id).Enable(false);
    ShowControls(kAudioQuestion, IsAudioQuestionWanted() && m_pageShown == Page::Join);
    m_knockButton.Show(Manager().GetKnockToJoinController()->GetModel().IsKnockEnabled() && m_pageShown == Page::Join);
    UpdateBackgroundBrush();

    if (Manager().GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom)
    {
        BringWindowToTop(*this);
        SetFocus();
        SetActiveWindow(*this);
        SetForeground();
        SetWindowPos(HWND_TOPMOST, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }

    CheckDlgButton(IDC_CREATE_SHARE_BRIDGE, Audio().GetShowGenericAudio());
    m_bridgeNumber.SetText(Audio().GetGenericPhoneNumber());
    m_bridgeCode.SetText(Audio().GetGenericPasscode());
    MaybeSetPortalUserName();
    m_positionSavingSuppressed = false;
    SubscribeObservers();
    return false;
}

void CConferenceSelectionDlg::LoadIcons()
{
    m_notConnectedIcon = LoadIconResourceAtSize(IDI_NOT_CONNECTED, kStatusIconSize);
    m_connectedIcon = LoadIconResourceAtSize(IDI_CONNECTED, kStatusIconSize);
    m_serverButton.SetIconSize(kStatusIconSize, kStatusIconSize);
    m_serverButton.SetIcon(m_notConnectedIcon.Get());
    m_serverButton.SetImageResource(IDB_SERVER_NOT_CONNECTED);
    m_serverButton.SetShowTextAndIcon(true, false);
    m_serverButton.SetDrawFocusRect(false);
    m_serverButton.Show();

    // The icon sizes the control, and the picture is drawn over it at the same size.
    m_logoIcon = LoadIconResourceAtSize(IDI_LOGO, kLogoSize);
    m_logo.Send(STM_SETICON, m_logoIcon.Get());
    m_logo.SetImageId(IDB_LOGO);
    m_logo.SetImageSize({kLogoSize, kLogoSize});
}

// The way the client was started decides what the dialog offers, and whether it shows itself at all.
void CConferenceSelectionDlg::ApplyStartMode()
{
    CWindowPositionController& positions = *Manager().GetWindowPositionController();
    const OneTouchShareMode oneTouch = GetOneTouchShareMode();
    if (GetIntegrationMode() == IntegrationMode::RoomMeeting || oneTouch == OneTouchShareMode::Support)
    {
        Show(false);
        positions.HandleSetWindowVisible(WindowKind::ConferenceList, false);
        return;
    }
    if (IsAutoJoinPending())
    {
        m_tabMode = TabMode::JoinOnly;
        ShowPage(Page::Join);
        m_tabs.DeleteItem(1);
        m_tabs.SetCurSel(0);
        Invalidate();
        Show(false);
        return;
    }

    if (oneTouch == OneTouchShareMode::Join)
    {
        m_serverButton.Enable(false);
        SetTabMode(TabMode::JoinOnly);
    }
    else if (oneTouch == OneTouchShareMode::Create)
    {
        StartCreateOnlyMode();
    }
    else
    {
        m_noPassword.SetText(LoadLocalizedString(L"<no password>"));
        GetDlgItem(IDC_CREATE_CONFIRM_LABEL).Enable(false);
        m_confirmPassword.Enable(false);
    }

    const bool partnerJoins = GetIntegrationMode() == IntegrationMode::Join;
    if (partnerJoins)
        SetTabMode(TabMode::JoinOnly);
    positions.HandleSetWindowVisible(WindowKind::ConferenceList, !partnerJoins);
    StartTimer(ConnectTimer, kConnectDelayMs, false);
}

void CConferenceSelectionDlg::StartCreateOnlyMode()
{
    m_serverButton.Enable(false);
    m_tabMode = TabMode::CreateOnly;
    ShowPage(Page::Create);
    m_tabs.DeleteItem(0);
    m_tabs.SetCurSel(0);
    m_createName.SetText(Format(L"Quelm%s", RandomDigits()));
    const std::wstring password = RandomDigits();
    m_noPassword.SetText(password);
    m_confirmPassword.SetText(password);
    GetDlgItem(IDC_CREATE_CONFIRM_LABEL).Enable(true);
    m_confirmPassword.Enable(true);
}

void CConferenceSelectionDlg::SubscribeObservers()
{
    const bool autoJoin = IsAutoJoinPending();
    const NotifyNow unlessAutoJoin = autoJoin ? NotifyNow::No : NotifyNow::Yes;
    CMasterServerConnectionController& master = *Manager().GetMasterServerConnectionController();
    m_masterState.Subscribe(master.GetStateModel(), unlessAutoJoin);
    m_masterData.Subscribe(master.GetDataModel(), NotifyNow::Yes);
    m_conferenceList.Subscribe(Manager().GetConferenceListController(), NotifyNow::Yes);
    m_language.Subscribe(Manager().GetLanguageController(), NotifyNow::Yes);
    m_windowPosition.Subscribe(Manager().GetWindowPositionController(), unlessAutoJoin);
    m_audioInfo.Subscribe(Manager().GetAudioInfoController(), NotifyNow::Yes);
    m_knockToJoin.Subscribe(Manager().GetKnockToJoinController());
}

void CConferenceSelectionDlg::OnDestroy()
{
    StopTimer(ConnectTimer);
    StopTimer(OfferServersTimer);
    HideWhatsNewBalloon();
    StoreWindowRect();
    m_masterState.Unsubscribe();
    m_masterData.Unsubscribe();
    m_conferenceList.Unsubscribe();
    m_language.Unsubscribe();
    m_windowPosition.Unsubscribe();
    m_audioInfo.Unsubscribe();
    m_knockToJoin.Unsubscribe();
    m_serverSelection.reset();
    Default();
}

void CConferenceSelectionDlg::OnMove()
{
    Default();
    // A balloon on screen would point at where the link was. One still to come stays to come: the window manager may
    // move the dialog as it shows it, on a small screen, and the balloon is shown only once.
    if (m_whatsNewBalloon)
        HideWhatsNewBalloon();
    if (!m_positionSavingSuppressed)
        StoreWindowRect();
}

void CConferenceSelectionDlg::OnActivateApp(bool active)
{
    Default();
    if (!active)
        HideWhatsNewBalloon();
}

// The balloon points at a link of this dialog, so it stands only over this dialog while it is active: another window
// of the client in front, such as the About box, would have it float over that window instead.
void CConferenceSelectionDlg::OnActivate(UINT state, HWND other)
{
    Default();
    if (state != WA_INACTIVE)
    {
        if (std::exchange(m_whatsNewDeferred, false))
            ShowWhatsNewFirstTime();
        return;
    }
    if (m_whatsNewBalloon && other != m_whatsNewBalloon->Handle())
        HideWhatsNewBalloon();
}

void CConferenceSelectionDlg::ShowWhatsNewFirstTime()
{
    if (::GetActiveWindow() != Handle())
    {
        m_whatsNewDeferred = true;
        return;
    }
    m_meetings.SetFocus();
    ShowWhatsNewBalloon();
}

void CConferenceSelectionDlg::ShowWhatsNewBalloon()
{
    if (m_pageShown == Page::Create)
        return;
    const HWND focus = GetFocus();
    m_whatsNewBalloon = std::make_unique<CBubbleWindow>();
    m_whatsNewBalloon->SetBubbleType(BubbleType::SelectionDialogNotice);
    m_whatsNewBalloon->SetAnchor(CBubbleWindowBase::TOP_LEFT);
    if (!m_whatsNewBalloon->Create(*this))
        return m_whatsNewBalloon.reset();
    m_whatsNewBalloon->SetText(GetLearnAboutMenuText());
    const CRect link = m_whatsNewLink.GetWindowRect();
    m_whatsNewBalloon->MoveTo(link.left, link.bottom);
    m_whatsNewBalloon->ShowWindow(SW_SHOWNOACTIVATE);
    if (focus)
        ::SetFocus(focus);
    if (Manager().GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom)
        m_whatsNewBalloon->SetWindowPos(HWND_TOPMOST, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    StartTimer(HideWhatsNewTimer, kWhatsNewShownMs, false);
}

void CConferenceSelectionDlg::HideWhatsNewBalloon()
{
    StopTimer(HideWhatsNewTimer);
    StopTimer(ShowWhatsNewTimer);
    m_whatsNewDeferred = false;
    if (!m_whatsNewBalloon)
        return;
    m_whatsNewBalloon->Show(false);
    m_whatsNewBalloon.reset();
}

void CConferenceSelectionDlg::OnTimer(int timerId)
{
    if (Manager().IsExiting())
        return;
    if (timerId == HideWhatsNewTimer)
        return HideWhatsNewBalloon();
    if (timerId == ShowWhatsNewTimer)
        return ShowWhatsNewFirstTime();
    CMasterServerConnectionController& master = *Manager().GetMasterServerConnectionController();
    if (timerId == ConnectTimer)
    {
        if (master.GetCommandModel().GetServerName().empty())
        {
            CenterDialogForVardelIntegration(*m_serverSelection);
            if (!m_serverSelection->IsVisible())
                m_serverSelection->Show();
            return;
        }
        StartTimer(OfferServersTimer, kOfferServersDelayMs, false);
        CenterDialogForVardelIntegration(*m_serverSelection);
        if (!IsAutoJoinPending() && GetOneTouchShareMode() == OneTouchShareMode::None)
            master.Connect();
    }
    else if (timerId == OfferServersTimer)
    {
        const bool loggedIn = master.GetStateModel().GetConnectionState() == MasterServerState::LoggedIn;
        if (m_serverSelection->IsVisible() || loggedIn || master.GetDataModel().IsShowingMessageOfTheDay())
            return;
        // A message box over the list, such as the one that says why the connection failed, disables it; shown now,
        // the choice would come up in front of that box and hide it.
        if (!IsEnabled())
            return StartTimer(OfferServersTimer, kOfferServersDelayMs, false);
        CenterDialogForVardelIntegration(*m_serverSelection);
        m_serverSelection->ShowWindow(SW_SHOWNOACTIVATE);
    }
}

void CConferenceSelectionDlg::SetTabMode(TabMode mode)
{
    m_tabMode = mode;
    if (mode != TabMode::Both)
    {
        ShowPage(mode == TabMode::JoinOnly ? Page::Join : Page::Create);
        m_tabs.DeleteItem(mode == TabMode::JoinOnly ? 1 : 0);
        m_tabs.SetCurSel(0);
    }
    Invalidate();
}

void CConferenceSelectionDlg::OnTabChanged()
{
    if (m_tabMode == TabMode::Both)
        ShowPage(m_tabs.GetCurSel() == 0 ? Page::Join : Page::Create);
    else
        ShowPage(m_tabMode == TabMode::CreateOnly ? Page::Create : Page::Join);
}

void CConferenceSelectionDlg::ShowControls(std::initializer_list<int> ids, bool show) const
{
    for (const int id : ids)
        GetDlgItem(id).Show(show);
}

void CConferenceSelectionDlg::ShowPage(Page page)
{
    const bool join = page == Page::Join;
    ShowControls({IDC_CREATE_NAME_LABEL, IDC_CREATE_NAME, IDC_CREATE_PASSWORD_LABEL, IDC_CREATE_PASSWORD,
                  IDC_CREATE_NO_PASSWORD, IDC_CREATE_CONFIRM_LABEL, IDC_CREATE_CONFIRM, IDC_CREATE_AUTO_OPEN_MICS,
                  IDC_CREATE_BUTTON},
                 false);
    ShowControls(kVoiceBridgeControls, false);
    ShowControls(kJoinPageControls, false);
    ShowControls(kAudioQuestion, false);
    ShowControls({IDC_JOIN_FIND_INFO, IDC_JOIN_BUTTON, IDC_JOIN_KNOCK}, false);

    if (join)
    {
        ShowControls(kJoinPageControls, true);
        ShowControls(kAudioQuestion, IsAudioQuestionWanted());
        ShowControls({IDC_JOIN_FIND_INFO, IDC_JOIN_BUTTON}, true);
        m_knockButton.Show(Manager().GetKnockToJoinController()->GetModel().IsKnockEnabled());
        m_meetings.SetFocus();
        if (m_userName.GetTextLength() == 0)
            m_userName.SetFocus();
    }
    else
    {
        ShowControls({IDC_CREATE_NAME_LABEL, IDC_CREATE_NAME, IDC_CREATE_PASSWORD_LABEL, IDC_CREATE_NO_PASSWORD,
                      IDC_CREATE_CONFIRM_LABEL, IDC_CREATE_CONFIRM, IDC_CREATE_BUTTON},
                     true);
        GetDlgItem(IDC_CREATE_AUTO_OPEN_MICS).Show(IsAutoOpenMicsWanted());
        ShowControls(kVoiceBridgeControls, IsVoiceBridgeWanted());
        m_createPassword.SetText({});
        m_confirmPassword.SetText({});
        GetDlgItem(IDC_CREATE_CONFIRM_LABEL).Enable(false);
        m_confirmPassword.Enable(false);
        m_noPassword.SetText(LoadLocalizedString(L"<no password>"));
        m_createName.SetFocus();
    }
    m_pageShown = page;
    if (!join)
        HideWhatsNewBalloon();
    DrawTab();
}

bool CConferenceSelectionDlg::IsAudioQuestionWanted() const
{
    return Audio().IsAudioEnabledOnServer() && Audio().GetAudioMode() == AudioMode::Computer;
}

bool CConferenceSelectionDlg::IsAutoOpenMicsWanted() const
{
    return IsAudioQuestionWanted() && Audio().IsAutoOpenMicsCheckboxShown();
}

bool CConferenceSelectionDlg::IsVoiceBridgeWanted() const
{
    return Audio().IsAudioEnabledOnServer() && Audio().GetAudioMode() == AudioMode::GenericPhone;
}

void CConferenceSelectionDlg::EnableControls(bool enable)
{
    for (const CWindow control :
         {CWindow(m_userName), CWindow(m_tabs), CWindow(m_meetings), CWindow(m_createName), CWindow(m_createPassword),
          CWindow(m_noPassword), GetDlgItem(IDC_CREATE_AUTO_OPEN_MICS)})
        control.Enable(enable);

    const bool createPage = m_pageShown == Page::Create;
    GetDlgItem(IDC_CREATE_AUTO_OPEN_MICS).Show(IsAutoOpenMicsWanted() && createPage);
    const bool bridge = IsVoiceBridgeWanted() && createPage;
    ShowControls(kVoiceBridgeControls, bridge);
    if (bridge)
    {
        GetDlgItem(IDC_CREATE_SHARE_BRIDGE).Enable(enable);
        EnableVoiceBridgeFields(enable && IsDlgButtonChecked(IDC_CREATE_SHARE_BRIDGE));
    }
    m_createButton.Enable(enable);

    const bool firstTime = !RegValueExists(HKEY_CURRENT_USER, RegistryKey::kProduct, RegistryValue::kWhatsNew) &&
                           !IsAutoJoinPending() && GetOneTouchShareMode() != OneTouchShareMode::Create &&
                           !MasterData().IsShowingMessageOfTheDay();
    if (enable && firstTime)
    {
        StartTimer(ShowWhatsNewTimer, kShowWhatsNewDelayMs, false);
        RegWriteDWORD(HKEY_CURRENT_USER, RegistryKey::kProduct, RegistryValue::kWhatsNew, 1);
    }
    else
    {
        HideWhatsNewBalloon();
    }
    MaybeSetPortalUserName();
}

void CConferenceSelectionDlg::MaybeSetPortalUserName()
{
    LogTrace(L"Entering MaybeSetPortalUserName");
    const std::wstring& portalName = MasterData().GetPortalUserName();
    const CWindow portalLabel = GetDlgItem(IDC_SELECT_PORTAL_NAME);
    if (!portalName.empty())
        portalLabel.SetText(portalName);
    portalLabel.Show(!portalName.empty());
    m_userName.Show(portalName.empty());
    LogTrace(L"Exiting MaybeSetPortalUserName");
}

// A move to a monitor of a window about which nothing is stored leaves an empty rectangle at the monitor's centre: the
// list then keeps its own size and opens whole in the middle of that monitor.
CRect CConferenceSelectionDlg::GetPlacedRect(const CRect& stored, const CSize& size) const
{
    if (!stored.IsRectEmpty())
        return stored;
    IMonitorModel& monitors = Manager().GetMonitorController()->GetModel();
    const int found = monitors.MonitorFromPoint(stored.TopLeft());
    const int monitor = monitors.IsValidMonitorIndex(found) ? found : monitors.GetPrimaryMonitor();
    return FitRectIntoRect(monitors.GetMonitorRect(monitor), CRect(CPoint(), size));
}

void CConferenceSelectionDlg::RestorePlacement()
{
    const CRect stored =
        Manager().GetWindowPositionController()->GetModel().GetStoredWindowRect(WindowKind::ConferenceList);
    WINDOWPLACEMENT placement{sizeof placement};
    GetWindowPlacement(*this, &placement);
    const CRect current = placement.rcNormalPosition;
    placement.rcNormalPosition = CRect(GetPlacedRect(stored, current.Size()).TopLeft(), current.Size());
    placement.showCmd = IsVisible() ? SW_SHOWNA : SW_HIDE;
    SetWindowPlacement(*this, &placement);
}

void CConferenceSelectionDlg::StoreWindowRect()
{
    WINDOWPLACEMENT placement{sizeof placement};
    const CRect rect = GetWindowPlacement(*this, &placement) ? CRect(placement.rcNormalPosition) : GetWindowRect();
    Manager().GetWindowPositionController()->SetWindowRect(WindowKind::ConferenceList, rect, IsZoomed());
}

void CConferenceSelectionDlg::OnServerButton()
{
    m_meetings.ShowDropDown(false);
    HideWhatsNewBalloon();
    CenterDialogForVardelIntegration(*m_serverSelection);
    m_serverSelection->Show();
    m_serverSelection->SetForeground();
    if (CAutoJoinController* autoJoin = Manager().GetAutoJoinController(false))
        autoJoin->PerformAutoJoin();
}

void CConferenceSelectionDlg::OnVoiceBridgeCheck()
{
    GetDlgItem(IDC_CREATE_SHARE_BRIDGE).Enable(true);
    EnableVoiceBridgeFields(IsDlgButtonChecked(IDC_CREATE_SHARE_BRIDGE));
}

void CConferenceSelectionDlg::EnableVoiceBridgeFields(bool enable) const
{
    for (const int id :
         {IDC_CREATE_BRIDGE_LABEL, IDC_CREATE_BRIDGE, IDC_CREATE_BRIDGE_CODE_LABEL, IDC_CREATE_BRIDGE_CODE})
        GetDlgItem(id).Enable(enable);
}

void CConferenceSelectionDlg::OnFindInformation()
{
    HideWhatsNewBalloon();
    CConferenceDetailsDlg details(*this);
    details.DoModal();
}

void CConferenceSelectionDlg::OnPrivacyPolicy()
{
    Manager().GetExternalCommandController()->Help(GetProductWebPageUrl(ProductWebPage::PrivacyPolicy));
}

LRESULT CConferenceSelectionDlg::OnEnterInField()
{
    if (m_pageShown == Page::Create)
        OnBnClickedCreate();
    else
        OnBnClickedJoin();
    return 0;
}

void CConferenceSelectionDlg::OnMeetingsDropDown()
{
    Send(WM_SETCURSOR);
    HideWhatsNewBalloon();
}

void CConferenceSelectionDlg::OnCreateNameChanged()
{
    const std::wstring name = m_createName.GetText();
    if (static_cast<int>(name.size()) <= kMaxMeetingNameLength)
        return;
    m_createName.SetText(name.substr(0, kMaxMeetingNameLength));
    m_createName.SetSel(kMaxMeetingNameLength, -1);
    m_createName.ScrollToCaret();
}

// The placeholder reads "<no password>" where the password would be, and the user always goes on in the real field.
// A click into it may have put the caret into its text before the focus comes, as Wine's edit control does, so the
// caret does not tell how the user came.
void CConferenceSelectionDlg::OnPlaceholderFocus()
{
    m_noPassword.Show(false);
    m_createPassword.Show();
    m_createPassword.SetFocus();
    GetDlgItem(IDC_CREATE_PASSWORD_LABEL).Enable(true);
    m_createPassword.Enable(true);
    if (GetOneTouchShareMode() != OneTouchShareMode::None)
    {
        m_createPassword.SelectAll();
        m_createPassword.ReplaceSel({});
        m_createPassword.ScrollToCaret();
    }
}

// Text that reaches the placeholder (typed, pasted, or written by a one-touch share) goes into the real field, without
// the placeholder's own text.
void CConferenceSelectionDlg::OnPlaceholderChanged()
{
    const std::wstring password = m_createPassword.GetText();
    const bool oneTouch = GetOneTouchShareMode() != OneTouchShareMode::None;
    const std::wstring expected = oneTouch && !password.empty() ? password : LoadLocalizedString(L"<no password>");
    const std::wstring text = m_noPassword.GetText();
    if (text != expected)
        ShowRealPassword(GetInsertedText(expected, text));
}

void CConferenceSelectionDlg::ShowRealPassword(const std::wstring& text)
{
    m_noPassword.Show(false);
    m_createPassword.Show();
    m_createPassword.SetText(text);
    m_createPassword.SetFocus();
    const int end = static_cast<int>(text.size());
    m_createPassword.SetSel(end, end);
    m_createPassword.ScrollToCaret();
    GetDlgItem(IDC_CREATE_CONFIRM_LABEL).Enable(true);
    m_confirmPassword.Enable(true);
}

void CConferenceSelectionDlg::OnCreatePasswordChanged()
{
    const bool typed = m_createPassword.GetTextLength() > 0;
    GetDlgItem(IDC_CREATE_CONFIRM_LABEL).Enable(typed);
    m_confirmPassword.Enable(typed);
}

// Left empty, the field hands its place back to the placeholder. The focus stays where Tab, Shift+Tab or a click took
// it, so that the keyboard goes on round the dialog; only when it left the dialog does it go to the user's name, as
// the hidden field must not be what the dialog gives it back to.
void CConferenceSelectionDlg::OnCreatePasswordLostFocus()
{
    if (m_createPassword.GetTextLength() > 0)
        return;
    m_createPassword.Show(false);
    m_noPassword.SetText(LoadLocalizedString(L"<no password>"));
    m_noPassword.Show();
    m_confirmPassword.SetText({});
    GetDlgItem(IDC_CREATE_CONFIRM_LABEL).Enable(false);
    m_confirmPassword.Enable(false);
    if (const HWND focus = ::GetFocus(); !focus || !::IsChild(*this, focus))
        m_userName.SetFocus();
}

void CConferenceSelectionDlg::OnWindowPositionUpdate(WindowKind kind)
{
    if (kind != WindowKind::ConferenceList)
        return;
    LogTrace(L"Updating ConferenceSelectionDlg's window position");
    IWindowPositionModel& positions = Manager().GetWindowPositionController()->GetModel();
    const bool visible = positions.IsStoredWindowVisible(kind);
    if (IsVisible() && !visible)
        Show(false);
    MoveWindow(GetPlacedRect(positions.GetStoredWindowRect(kind), GetWindowRect().Size()), true);
    if (!IsVisible() && visible)
        Show();
    LogTrace(L"Finished Updating ConferenceSelectionDlg's window position");
}

void CConferenceSelectionDlg::OnAudioInfoUpdate(AudioHint hint)
{
    if (hint == AudioHint::EnabledOnServer)
    {
        ShowControls(kAudioQuestion, IsAudioQuestionWanted() && m_pageShown == Page::Join);
    }
    else if (hint == AudioHint::AutoOpenMicsCheckboxShown)
    {
        const bool show = IsAutoOpenMicsWanted() && m_pageShown == Page::Create;
        if (!show)
            CheckDlgButton(IDC_CREATE_AUTO_OPEN_MICS, false);
        GetDlgItem(IDC_CREATE_AUTO_OPEN_MICS).Show(show);
    }
}

void CConferenceSelectionDlg::OnLanguageUpdate(LanguageHint hint, int index)
{
    if (hint != LanguageHint::Loaded || index != Manager().GetLanguageController()->GetModel().GetLanguageIndex())
        return;
    Translate();
    OnConferenceListUpdate();
}

} // namespace CorvaneClient
