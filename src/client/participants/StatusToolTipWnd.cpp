#include "client/participants/StatusToolTipWnd.h"

#include "client/shell/ClientApp.h"
#include "controllers/ControllerManager.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/KnockController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "controllers/video/VideoDecompressorController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/CorvaneToolbarController.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/Log.h"
#include "foundation/ShownText.h"
#include "controls/BubbleWindowBase.h"
#include "framework/DialogBase.h"
#include "framework/Format.h"
#include "localisation/LocalizedString.h"
#include "models/display/DisplayInfo.h"
#include "models/sharing/HostInfo.h"

#include <cmath>

namespace CorvaneClient
{
namespace
{

constexpr double kMinimumSecondsBetweenBeeps = 2;
// Below the viewer's toolbar, level with its menu button.
constexpr CSize kBelowToolbarOffset{0, 2};

CControllerManager& Manager()
{
    return *g_pControllerManager;
}

bool IsInitialConnectComplete()
{
    const CUserInfoController* userInfo = Manager().GetUserInfoController(false);
    return userInfo && userInfo->GetModel().IsInitialConnectComplete();
}

std::wstring FindParticipantName(std::uint32_t participantId)
{
    const CParticipantListController* participants = Manager().GetParticipantListController(false);
    return participants ? participants->GetModel().FindParticipant(participantId).shownName : std::wstring();
}

// A translated format with one name in it; the translation is used only if it has the same placeholder.
std::wstring FormatWithName(const std::wstring& localizedFormat, const std::wstring& name)
{
    return Format(localizedFormat.c_str(), name.c_str());
}

// The settings whose notices replace each other; a permission's subject follows from its hint.
constexpr int kAudioOptimisationSubject = 1;
constexpr int kRemoteControlSubject = 2;
constexpr int kFirstPermissionSubject = 100;
// Each burst of joins or leaves has a subject of its own from here on, so that its line is replaced as it grows and a
// later burst takes a line of its own.
constexpr int kFirstBurstSubject = 1000;

int PermissionSubject(ControlSettingsHint hint)
{
    return kFirstPermissionSubject + static_cast<int>(hint);
}

struct PermissionNotice
{
    ControlSettingsHint hint;
    bool (IControlSettingsModel::*isOn)() const;
    const wchar_t* enabled;
    const wchar_t* enabledContext;
    const wchar_t* disabled;
    const wchar_t* disabledContext;
};

// The owner and the presenter switched these themselves, so only the others hear of them.
const PermissionNotice kPermissionNotices[] = {
    {ControlSettingsHint::Share, &IControlSettingsModel::IsShareAllowed, L"\"Desktop Sharing\" is enabled.",
     L"context: participants may request to share their screen", L"\"Desktop Sharing\" is disabled.",
     L"context: participants may not request to share their screen"},
    {ControlSettingsHint::Annotate, &IControlSettingsModel::IsAnnotateAllowed, L"\"Remote Drawing\" is enabled.", L"",
     L"\"Remote Drawing\" is disabled.", L""},
    {ControlSettingsHint::Webcam, &IControlSettingsModel::IsWebcamAllowed, L"\"Webcam Sharing\" is enabled.", L"",
     L"\"Webcam Sharing\" is disabled.", L""},
    {ControlSettingsHint::MustRequestToTalk, &IControlSettingsModel::MustRequestToTalk,
     L"\"Request to Speak\" is enabled.",
     L"context: permission must be given before your are able to activate your microphone",
     L"\"Request to Speak\" is disabled.", L""},
    {ControlSettingsHint::RaiseHand, &IControlSettingsModel::IsRaiseHandAllowed, L"\"Raise Hand\" is enabled.",
     L"context: this notification lets in-meeting participants know that the 'Raise hand' feature has been enabled",
     L"\"Raise Hand\" is disabled.",
     L"context: this notification lets in-meeting participants know that the 'Raise Hand' feature has been disabled"},
};

// Everyone hears of this one, but only where knocking means something: the server offers it and the meeting has a
// password.
const PermissionNotice kKnockNotice = {
    ControlSettingsHint::Knock,
    &IControlSettingsModel::IsKnockAllowed,
    L"\"Knock to Join\" is enabled.",
    L"context:this notification lets in-meeting participants know that the 'Knock to Join' feature has been enabled",
    L"\"Knock to Join\" is disabled.",
    L"context: this notification lets in-meeting participants know that the 'Knock to Join' feature has been "
    L"disabled"};

bool IsKnockMeaningful()
{
    const CKnockController* knocks = Manager().GetKnockController(false);
    const CConferenceInfoController* info = Manager().GetConferenceInfoController(false);
    return knocks && info && knocks->GetModel().IsKnockEnabled() && info->GetModel().IsPasswordProtected();
}

} // namespace

CStatusToolTipWnd::CStatusToolTipWnd(const CDisplayInfo* owner, MenuCheck isAnyTabMenuOpen)
    : CToolTipWindow(owner), m_isAnyTabMenuOpen(std::move(isAnyTabMenuOpen))
{
    On<WM_CREATE>(&CStatusToolTipWnd::OnCreate);
    On<WM_DESTROY>(&CStatusToolTipWnd::OnDestroy);
    On<WM_TIMER>(&CStatusToolTipWnd::OnTimer);
}

int CStatusToolTipWnd::OnCreate()
{
    if (CToolTipWindow::OnCreate() == -1)
    {
        LogError(L"Error: CStatusToolTipWnd::OnCreate Failed");
        return -1;
    }
    SetTimer(kFlushTimer, kTimerPeriodMs);
    SetTimer(kQuietTimer, kTimerPeriodMs);
    m_lastBeepTime = Manager().GetClock().Now();

    CControllerManager& manager = Manager();
    m_participantList.Subscribe(manager.GetParticipantListController(false));
    m_controlSettings.Subscribe(manager.GetControlSettingsController(false));
    m_remoteControl.Subscribe(manager.GetRemoteControlController(false));
    m_audioInfo.Subscribe(manager.GetAudioInfoController(false));
    m_videoDecompressor.Subscribe(manager.GetVideoDecompressorController(false));
    return 0;
}

void CStatusToolTipWnd::Unsubscribe()
{
    m_videoDecompressor.Unsubscribe();
    m_audioInfo.Unsubscribe();
    m_remoteControl.Unsubscribe();
    m_controlSettings.Unsubscribe();
    m_participantList.Unsubscribe();
}

void CStatusToolTipWnd::OnDestroy()
{
    Unsubscribe();
    CToolTipWindow::OnDestroy();
}

bool CStatusToolTipWnd::IsAnyTabMenuOpen() const
{
    if (m_isAnyTabMenuOpen)
        return m_isAnyTabMenuOpen();
    return g_clientApp && g_clientApp->IsAnyTabMenuOpen();
}

// A notice stands over the windows beside the tab: over an open menu, or a modal dialog such as the options, it would
// hide what the person is working with.
bool CStatusToolTipWnd::MustNoticesWait() const
{
    return IsAnyTabMenuOpen() || CDialogBase::IsAnyModalRunning();
}

void CStatusToolTipWnd::OnTimer(UINT id)
{
    if (id == kFlushTimer && !MustNoticesWait())
    {
        // What waited is marked as late news.
        for (const PendingNotice& notice : std::exchange(m_pendingNotices, {}))
            ShowNotice(notice.text, ToolTipIcon::Warning, notice.subject);
    }
    else if (id == kQuietTimer)
    {
        KillTimer(kQuietTimer);
        m_quietPeriod = false;
    }
    else if (id == kBurstTimer)
    {
        KillTimer(kBurstTimer);
        for (const bool joined : {true, false})
        {
            if (std::exchange((joined ? m_joins : m_leaves).toShow, false))
                ShowBurst(joined);
        }
    }
    CToolTipWindow::OnTimer(id);
}

void CStatusToolTipWnd::PostNotice(const std::wstring& text, int subject)
{
    if (!MustNoticesWait())
        return ShowNotice(text, ToolTipIcon::Information, subject);
    if (subject != kNoSubject)
        std::erase_if(m_pendingNotices, [subject](const PendingNotice& held) { return held.subject == subject; });
    m_pendingNotices.push_back({text, subject});
    // No more wait than the tip could show.
    if (m_pendingNotices.size() > kMaxLines)
        m_pendingNotices.erase(m_pendingNotices.begin(), m_pendingNotices.end() - kMaxLines);
}

std::vector<std::wstring> CStatusToolTipWnd::GetPendingNotices() const
{
    std::vector<std::wstring> texts;
    for (const PendingNotice& notice : m_pendingNotices)
        texts.push_back(notice.text);
    return texts;
}

// The tab's point is in the tab's parent, which lies inside the meeting window below its toolbar and beside the
// thumbnails; the toolbar's, in the meeting window itself.
void CStatusToolTipWnd::ShowNotice(const std::wstring& text, ToolTipIcon icon, int subject)
{
    StandByTheTab();
    ShowTip(GetAnchorPoint(), ToolTipAdd::Always, icon, text, false, subject);
}

void CStatusToolTipWnd::FollowTab()
{
    if (!IsWindow() || IsEmpty())
        return;
    StandByTheTab();
    MoveAnchor(GetAnchorPoint());
}

void CStatusToolTipWnd::StandByTheTab()
{
    if (!m_tabParent.IsWindow())
        return;
    const CRect tab = GetShownTabRect();
    SetClientCoordinates(true, tab.IsRectEmpty() ? CWindow() : m_tabParent);
    SetKeepClear(tab);
    // The meeting window's notices at the tab, such as the raised hands, stand clear of each other, and the tip of
    // them: a tip over their first lines would hide who raised a hand, and the mark that closes them, while it shows.
    std::vector<CRect> windows = CBubbleWindowBase::GetShownRectsOwnedBy(m_tabParent.GetTopLevel());
    windows.push_back(GetShownParticipantWindowRect());
    SetKeepWindowsClear(std::move(windows));
}

// The participant window opens beside the tab's participant button, where a long notice would stand below the tab
// and cover the window's title. On the screen; empty while the window is closed.
CRect CStatusToolTipWnd::GetShownParticipantWindowRect() const
{
    const CWindowPositionController* positions = Manager().GetWindowPositionController(false);
    if (!positions || !positions->GetModel().IsStoredWindowVisible(WindowKind::ParticipantPopup))
        return {};
    return positions->GetModel().GetStoredWindowRect(WindowKind::ParticipantPopup);
}

// In the tab's parent; empty without a tab to be seen.
CRect CStatusToolTipWnd::GetShownTabRect() const
{
    const CCorvaneTabController* tab = Manager().GetCorvaneTabController(false);
    if (!tab || !GetOwner() || !tab->GetModel().IsTabShown() || CClientApp::GetClientMode() == ClientMode::MeetingRoom)
        return {};
    return tab->GetModel().GetTabRect(TabFrame::Parent, GetOwner()->GetWindowKey());
}

CPoint CStatusToolTipWnd::GetAnchorPoint() const
{
    if (CClientApp::GetClientMode() == ClientMode::MeetingRoom)
    {
        CPoint point;
        FindTopBarAnchor(point);
        return point;
    }
    const CCorvaneTabController* tab = Manager().GetCorvaneTabController(false);
    if (!tab)
        return {};
    // While the toolbar stands in for the hidden tab, the tab's point would fall on the toolbar's menu button.
    if (const CCorvaneToolbarController* toolbar = Manager().GetCorvaneToolbarController(false);
        toolbar && !tab->GetModel().IsTabShown() && toolbar->GetModel().IsToolbarShown())
    {
        const ICorvaneToolbarModel& bar = toolbar->GetModel();
        return CPoint(bar.GetToolbarMenuRect().left, bar.GetToolbarRect().bottom) + kBelowToolbarOffset;
    }
    // The tab model keeps its records by the key of the meeting window, which the tab's display information holds.
    return GetOwner() ? tab->GetModel().GetToolTipPoint(GetOwner()->GetWindowKey())
                      : tab->GetModel().GetGlobalToolTipPoint();
}

bool CStatusToolTipWnd::BeepForParticipantEvent()
{
    const CAudioInfoController* audio = Manager().GetAudioInfoController(false);
    if (!audio || !audio->GetModel().GetMakeSoundForParticipantEvents())
        return false;
    const COleDateTime now = Manager().GetClock().Now();
    if (m_lastBeepTime.IsValid() && std::round(now.SecondsSince(m_lastBeepTime)) < kMinimumSecondsBetweenBeeps)
        return false;
    MessageBeep(MB_OK);
    m_lastBeepTime = now;
    return true;
}

std::wstring CStatusToolTipWnd::GetTalkUpdateFormat(const ParticipantChange& change, std::uint32_t localUserId)
{
    if (change.participantId == localUserId)
        return {};
    switch (change.change)
    {
    case TalkChange::StartedTalking:
        // "context: the microphone for user %s has been activated(opened)"
        return LoadLocalizedFormat(L"%s's microphone is open.");
    case TalkChange::StoppedTalking:
        // "context: the microphone for user %s has been deactivated(muted)"
        return LoadLocalizedFormat(L"%s's microphone is closed.");
    case TalkChange::StartedRequesting:
        if (CClientApp::GetClientMode() == ClientMode::MeetingRoom || !Manager().IsLocalUserOwnerOrPresenter())
            return {};
        // "context: a participant (%s) has requested to activate(open) his microphone"
        return LoadLocalizedFormat(L"%s requested a microphone.");
    case TalkChange::None:
    case TalkChange::StoppedRequesting:
        return {};
    }
    LogError(L"Unhandled talk update type [%d] in IParticipantListModel::UPDATE_TALK.",
             static_cast<int>(change.change));
    return {};
}

void CStatusToolTipWnd::OnParticipantListUpdate(ParticipantListHint hint, const ParticipantChange& change)
{
    if (!IsInitialConnectComplete())
        return;
    const std::uint32_t local = Manager().GetMyUserId();
    std::wstring format;
    std::wstring name;
    switch (hint)
    {
    case ParticipantListHint::Added:
    case ParticipantListHint::Removed:
        if (!change.entry || change.entry->id == 0 || change.entry->id == local)
            return;
        return OnComingOrGoing(hint == ParticipantListHint::Added, change.entry->shownName);
    case ParticipantListHint::TalkState:
        format = GetTalkUpdateFormat(change, local);
        if (!format.empty())
            name = FindParticipantName(change.participantId);
        break;
    default:
        return;
    }
    if (format.empty())
        return;
    PostNotice(FormatWithName(format, name));
}

// A tip as wide as the work area cuts its line's end, and with it what the line says of the others: a name of 40
// characters, of the widest letters, keeps the line on a screen of 1024 pixels at 144 dpi.
constexpr ShownTextBound kCountingName{40, 1};

// Hundreds who join at once make one line that counts them, refreshed twice a second while they come, and one beep.
void CStatusToolTipWnd::OnComingOrGoing(bool joined, const std::wstring& name)
{
    Burst& burst = joined ? m_joins : m_leaves;
    // The tick count, as the time of day is told in whole seconds: a stream of joins would begin a burst at each.
    // Unsigned, the difference is right across the counter's wrap.
    const DWORD now = Manager().GetClock().GetTickCount();
    const bool continues = burst.subject != kNoSubject && burst.last && now - *burst.last < kBurstGapMs;
    burst.last = now;
    if (continues)
    {
        if (burst.others++ == 0)
            burst.secondName = BoundShownText(name, kCountingName, L"the second name of a burst of joins");
        if (!std::exchange(burst.toShow, true))
            SetTimer(kBurstTimer, kBurstRefreshMs);
        return;
    }
    burst = {
        .firstName = name, .last = now, .subject = kFirstBurstSubject + (m_lastBurstSubject++ % kFirstBurstSubject)};
    ShowBurst(joined);
    BeepForParticipantEvent();
}

// Cut once for the burst.
const std::wstring& CStatusToolTipWnd::CountingName(Burst& burst)
{
    if (burst.countingName.empty())
        burst.countingName = BoundShownText(burst.firstName, kCountingName, L"the first name of a burst of joins");
    return burst.countingName;
}

void CStatusToolTipWnd::ShowBurst(bool joined)
{
    Burst& burst = joined ? m_joins : m_leaves;
    std::wstring text;
    if (burst.others == 0)
        text = FormatLocalized(joined ? L"%s joined" : L"%s left", burst.firstName);
    else if (burst.others == 1)
        text = FormatLocalized(joined ? L"%s and %s joined" : L"%s and %s left", CountingName(burst), burst.secondName);
    else
        text = FormatLocalized(joined ? L"%s and %d others joined" : L"%s and %d others left", CountingName(burst),
                               burst.others);
    PostNotice(text, burst.subject);
}

void CStatusToolTipWnd::OnControlSettingsUpdate(ControlSettingsHint hint)
{
    const PermissionNotice* notice = nullptr;
    if (hint == kKnockNotice.hint)
    {
        if (!IsKnockMeaningful())
            return;
        notice = &kKnockNotice;
    }
    else if (hint == ControlSettingsHint::Ink || hint == ControlSettingsHint::Chat)
    {
        return;
    }
    else
    {
        const auto found = std::ranges::find(kPermissionNotices, hint, &PermissionNotice::hint);
        if (found == std::end(kPermissionNotices))
            return LogError(L"Unhandled case %d in IControlSettingsModel:: switch statement.", static_cast<int>(hint));
        if (Manager().IsLocalUserOwnerOrPresenter())
            return;
        notice = &*found;
    }
    const bool on = (m_controlSettings.GetModel()->*notice->isOn)();
    PostNotice(on ? LoadLocalizedString(notice->enabled, notice->enabledContext)
                  : LoadLocalizedString(notice->disabled, notice->disabledContext),
               PermissionSubject(notice->hint));
}

void CStatusToolTipWnd::OnRemoteControlUpdate(RemoteControlHint hint)
{
    if (hint != RemoteControlHint::State || Manager().GetApplicationState() != AppState::Viewer)
        return;
    const CHostInfo* host = Manager().GetHostInfo();
    if (!host || host->GetPresenterId() == 0)
        return;
    const IRemoteControlModel& remoteControl = *m_remoteControl.GetModel();
    const RemoteControlState previous = remoteControl.GetPreviousState();
    const RemoteControlState current = remoteControl.GetState();
    if (previous != RemoteControlState::Off && current == RemoteControlState::Off)
        PostNotice(LoadLocalizedString(
                       L"The presenter disabled remote control of his or her desktop.",
                       L"context: remote control: a remote participant takes control of the presenter's desktop"),
                   kRemoteControlSubject);
    else if (previous == RemoteControlState::Off && current == RemoteControlState::On)
        PostNotice(
            LoadLocalizedString(L"The presenter enabled remote control of his or her desktop.",
                                L"context: other participants are now able to take control of the presenter's machine"),
            kRemoteControlSubject);
}

void CStatusToolTipWnd::OnAudioInfoUpdate(AudioHint hint)
{
    if (hint != AudioHint::OptType || !IsInitialConnectComplete())
        return;
    switch (const AudioOptType type = m_audioInfo.GetModel()->GetAudioOptType())
    {
    case AudioOptType::SoundQuality:
        return PostNotice(LoadLocalizedString(L"Audio is optimized for best sound quality."),
                          kAudioOptimisationSubject);
    case AudioOptType::Bandwidth:
        return PostNotice(LoadLocalizedString(L"Audio is optimized to conserve bandwidth."), kAudioOptimisationSubject);
    default:
        LogError(L"Unhandled audio type [%d] in IControlSettingsModel::UPDATE_OPT_TYPE.", static_cast<int>(type));
    }
}

// A server may start and stop webcams by the thousand: each change is noted, and the notices of the latest follow a
// few times a turn.
void CStatusToolTipWnd::OnVideoDecompressorUpdate(VideoDecompressorHint hint, std::uint32_t participantId)
{
    if (m_quietPeriod)
        return;
    if (hint != VideoDecompressorHint::StreamAdded && hint != VideoDecompressorHint::StreamRemoved)
        return;
    std::wstring name = FindParticipantName(participantId);
    if (name.empty())
        return;
    m_webcamChanges.emplace_back(std::move(name), hint == VideoDecompressorHint::StreamAdded);
    if (m_webcamChanges.size() > kMaxLines)
        m_webcamChanges.erase(m_webcamChanges.begin(), m_webcamChanges.end() - kMaxLines);
    m_webcamTurns.Note();
}

void CStatusToolTipWnd::ShowWebcamNotices()
{
    for (const auto& [name, started] : std::exchange(m_webcamChanges, {}))
    {
        const std::wstring format = started ? LoadLocalizedFormat(L"%s started sharing his or her webcam")
                                            : LoadLocalizedFormat(L"%s stopped sharing his or her webcam");
        PostNotice(FormatWithName(format, name));
    }
}

} // namespace CorvaneClient
