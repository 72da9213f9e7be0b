/*
 * Keeps a scrollable list of meeting participants, and a balloon of pending knocks, in step with
 * the models of several controllers. Model changes arrive through the subscriptions made in
 * Subscribe(). Most changes to the rows go through RequestLayout(), which defers the work to
 * LayOutIfPending(): sort the rows, set the scroll bar, give back audio buttons nobody needs. Code
 * that reads m_rows calls LayOutIfPending() first, or relies on a caller that did. Row positions
 * are kept in content coordinates, and the scroll position is subtracted to get client
 * coordinates. Knock changes are gathered in the same way and applied by BringKnocksUpToDate().
 */
#include "client/participants/ParticipantListWnd.h"

#include "client/audio/AudioIconButton.h"
#include "client/audio/CiscoAudioIconButtonPool.h"
#include "client/chat/ChatIconButton.h"
#include "client/participants/KnockNotificationCell.h"
#include "client/participants/RaiseHandIconButton.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/LanguageController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/KnockController.h"
#include "controllers/participants/NotificationController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controls/ToolTipRelay.h"
#include "controls/ToolTipWindow.h"
#include "foundation/Log.h"
#include "foundation/WindowHelpers.h"
#include "localisation/LocalizedString.h"
#include "registrations/LayoutMetrics.h"
#include "resources/participants/ParticipantsIds.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace CorvaneClient
{
namespace
{

constexpr int kKnockingButtonExtra = 20;
// The icon, the gaps beside it and the room for the focus rectangle, all of which grow with the resolution.
constexpr ScaledMetric kInvitationButtonExtra{32};
constexpr ScaledMetric kTipWidth{500};

// The width holds for text drawn in the stock GUI font; a button that uses another font needs its
// own measurement.
int MeasureInDefaultFont(CDC dc, const std::wstring& text)
{
    const CAutoSelectObject font(dc, DEFAULT_GUI_FONT);
    return dc.GetTextExtent(text).cx;
}

} // namespace

std::wstring FormatKnockingText(int count)
{
    return FormatLocalized({L"Knocking (%d)", L"context: This button text is used to indicate how many pending knock "
                                              L"requests there are, by the number in '%d'."},
                           count);
}

// Measured with a count of 0, so the width follows the language and the font but not the number of
// knocks. The further digits of a count such as 12 have to come out of the fixed extra.
int GetKnockingButtonWidth(CDC dc)
{
    return MeasureInDefaultFont(dc, FormatKnockingText(0)) + kKnockingButtonExtra;
}

int GetInvitationButtonWidth(CDC dc)
{
    return MeasureInDefaultFont(dc, LoadLocalizedString(L"E-mail Invitation...")) + kInvitationButtonExtra;
}

CParticipantListWnd::CParticipantListWnd(const CDisplayInfo* displayInfo) : m_displayInfo(displayInfo)
{
    On<WM_CREATE>(&CParticipantListWnd::OnCreate);
    On<WM_DESTROY>(&CParticipantListWnd::OnDestroy);
    On<WM_PAINT>(&CParticipantListWnd::OnPaint);
    // Returning true tells Windows that the background is already erased, which avoids flicker but
    // leaves OnPaint() to cover the whole client area.
    On<WM_ERASEBKGND>([](CDC) { return true; });
    On<WM_SIZE>(&CParticipantListWnd::OnSize);
    OnMessage(kKnocksDueMessage, [this] { m_knockTurns.OnPosted(); });
    On<WM_VSCROLL>(&CParticipantListWnd::OnVScroll);
    On<WM_MOUSEWHEEL>(&CParticipantListWnd::OnMouseWheel);
    On<WM_KEYDOWN>(&CParticipantListWnd::OnKeyDown);
    On<WM_SETFOCUS>([this] { Invalidate(); });
    On<WM_KILLFOCUS>([this] { Invalidate(); });
    On<WM_RBUTTONUP>(&CParticipantListWnd::OnRButtonUp);
    On<WM_MOUSEMOVE>(&CParticipantListWnd::OnMouseMove);
    // The message may arrive after a reader such as HitTestRow() has already forced the layout.
    // The pending flag is clear by then, and the call does nothing.
    OnMessage(kLayoutDueMessage, [this](WPARAM, LPARAM) { LayOutIfPending(); });
}

CParticipantListWnd::~CParticipantListWnd()
{
    StopTimer(kTipCleanupTimer);
    StopTimer(kKnockBubbleTopMostTimer);
    // The map holds plain pointers to buttons that belong to the pool, so it is emptied before the
    // pool deletes them.
    m_micButtons.clear();
    if (m_micButtonPool)
        m_micButtonPool->DeleteAll();
}

// The window's own creation runs first through Default(). Returning -1 from WM_CREATE makes
// Windows destroy the window and fail the create call, so nothing below may run in that case.
int CParticipantListWnd::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CParticipantListWnd::OnCreate Failed");
        return -1;
    }
    // Tab reaches the list, and the keys that move through a list scroll it.
    ModifyStyle(0, WS_TABSTOP);
    m_buttonTips.Create(*this, TTS_ALWAYSTIP);
    m_buttonTips.Send(TTM_ACTIVATE, TRUE);
    // Setting a maximum width also lets a tooltip break its text over several lines; without it
    // the text stays on one.
    m_buttonTips.Send(TTM_SETMAXTIPWIDTH, 0, kTipWidth.Pixels());
    CreateKnockBubble();
    MakeFonts();
    m_microphoneOpen = ButtonImages::Load(IDB_MICROPHONE_OPEN);
    m_microphoneClosed = ButtonImages::Load(IDB_MICROPHONE_CLOSED);
    m_microphoneRequested = ButtonImages::Load(IDB_MICROPHONE_REQUESTED);
    // Several subscriptions ask to be notified at once, and the handlers may lay out rows. The
    // fonts, the images and the balloon therefore have to exist before this call.
    Subscribe();
    StartTimer(kTipCleanupTimer, kTimerPeriodMs, true);
    StartTimer(kKnockBubbleTopMostTimer, kTimerPeriodMs, true);
    return 0;
}

// Does nothing while a live balloon exists, so a repeated call keeps the present one and its
// cells. A balloon whose window is gone is replaced.
void CParticipantListWnd::CreateKnockBubble()
{
    if (m_knockBubble && m_knockBubble->IsWindow())
        return;
    m_knockBubble = std::make_unique<CBubbleWindow>(m_displayInfo);
    m_knockBubble->Create(*this);
    m_knockBubble->SetBubbleType(BubbleType::NotificationList);
    m_knockBubble->SetShape(CBubbleWindowBase::Shape::Square);
    // No anchor is set, because PositionKnockBubble() works out the place from the parent window.
    m_knockBubble->SetAnchor(CBubbleWindowBase::NONE);
}

void CParticipantListWnd::MakeFonts()
{
    constexpr VerticalMetric kNameHeight{16};
    constexpr VerticalMetric kRoleHeight{14};
    constexpr int kBold = 700;
    // The face and character set come from the stock GUI font; just the height and the weight are
    // changed for the three fonts below.
    LOGFONTW base{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(base), &base);
    // A negative height asks GDI for the height of the characters themselves, without the internal
    // leading that a positive value would include.
    base.lfHeight = -kNameHeight;
    m_nameFont.Reset(CreateFontIndirectW(&base));
    base.lfWeight = kBold;
    m_nameBoldFont.Reset(CreateFontIndirectW(&base));
    // The same structure is reused, so the weight has to go back to normal here, or the role font
    // would be bold too.
    base.lfWeight = FW_NORMAL;
    base.lfHeight = -kRoleHeight;
    m_roleFont.Reset(CreateFontIndirectW(&base));

    const CAutoDC dc(*this);
    const CAutoSelectObject font(dc, m_roleFont.Get());
    // Measured once with the role font selected, so the line height has to be taken again if the
    // fonts are ever made anew.
    m_roleLineHeight = dc.GetTextExtent(L"Ag").cy;
}

void CParticipantListWnd::Subscribe()
{
    const CControllerManager& manager = *g_pControllerManager;
    m_participantList.Subscribe(manager.GetParticipantListController(false), NotifyNow::Yes);
    m_controlSettings.Subscribe(manager.GetControlSettingsController(false), NotifyNow::Yes);
    m_language.Subscribe(manager.GetLanguageController(false), NotifyNow::Yes);
    m_userInfo.Subscribe(manager.GetUserInfoController(false), NotifyNow::Yes);
    m_conferenceInfo.Subscribe(manager.GetConferenceInfoController(false));
    m_remoteControl.Subscribe(manager.GetRemoteControlController(false), NotifyNow::Yes);
    m_knockData.Subscribe(manager.GetKnockController(false));
    // Host information is followed just in the Viewer state. In other states m_hostInfo stays
    // unsubscribed, and GetPresenterId() still gets its answer from the controller manager.
    if (manager.GetApplicationState() == AppState::Viewer)
        m_hostInfo.Subscribe(manager.GetHostInfoClientController(false), NotifyNow::Yes);
}

void CParticipantListWnd::Unsubscribe()
{
    m_participantList.Unsubscribe();
    m_controlSettings.Unsubscribe();
    m_language.Unsubscribe();
    m_userInfo.Unsubscribe();
    m_conferenceInfo.Unsubscribe();
    m_remoteControl.Unsubscribe();
    m_knockData.Unsubscribe();
    m_hostInfo.Unsubscribe();
}

// Subscriptions end first, so that no model update reaches a handler while the tips and the
// balloon are being destroyed.
void CParticipantListWnd::OnDestroy()
{
    Unsubscribe();
    StopTimer(kTipCleanupTimer);
    StopTimer(kKnockBubbleTopMostTimer);
    m_tipWindows.clear();
    m_knockBubble.reset();
}

bool CParticipantListWnd::IsInitialConnectComplete() const
{
    return m_userInfo.IsSubscribed() && m_userInfo->IsInitialConnectComplete();
}

// Zero stands for "no presenter". GetContentHeight() relies on this and adds no line for an id of
// 0.
std::uint32_t CParticipantListWnd::GetPresenterId() const
{
    const CHostInfo* host = g_pControllerManager ? g_pControllerManager->GetHostInfo() : nullptr;
    return host ? host->GetPresenterId() : 0;
}

// Gathers the ids that decide which participants carry a role. Conference data comes from the
// subscribed model if there is one, otherwise straight from the controller. The remote control
// fields keep their defaults unless control is active, so an id left over from an ended session is
// not reported.
ParticipantRoles CParticipantListWnd::GetRoles() const
{
    ParticipantRoles roles;
    roles.presenterId = GetPresenterId();
    if (const CConferenceInfo* info = m_conferenceInfo.GetModel())
    {
        roles.ownerId = info->GetOwnerID();
        roles.administratorIds = info->GetAdministratorIds();
    }
    else if (const auto* controller = g_pControllerManager->GetConferenceInfoController(false))
    {
        roles.ownerId = controller->GetModel().GetOwnerID();
        roles.administratorIds = controller->GetModel().GetAdministratorIds();
    }
    if (const CRemoteControl* control = m_remoteControl.GetModel(); control && control->IsControlActive())
    {
        roles.remoteControllerId = control->GetRemoteId();
        roles.remoteControlPaused = control->IsPaused();
    }
    return roles;
}

// Rebuilds the rows from nothing. Each row stores the participant's id, its index in the model's
// list and a top of 0, which LayoutRows() then has to fill in. If the sort gives the indexes 2, 0,
// 1, the first row shows participants[2]. The stored indexes match the model only until its list
// changes, so a change to the list must lead to a new sort.
void CParticipantListWnd::SortParticipants()
{
    m_rows.clear();
    if (!m_participantList.IsSubscribed())
        return;
    const auto& participants = m_participantList->GetParticipants();
    for (const int index : SortParticipantIndexes(participants, GetPresenterId()))
        m_rows.push_back({participants[index].id, index, 0});
    LayoutRows();
}

// A burst of records changes the list thousands of times in one turn of the message loop: each change only notes that
// the rows are due, and they are sorted, laid out and given their scroll bar once, after the turn, or before anything
// reads them. Sorting and drawing a scroll bar for each record had a burst of joins take some ten milliseconds a
// record.
void CParticipantListWnd::RequestLayout()
{
    Repaint();
    // The exchange returns the old flag, so of a thousand requests in one turn the first posts the
    // message and the other 999 find the flag set. If posting fails, for instance because the
    // queue is full, the layout runs at once; otherwise the flag would stay set with no message to
    // clear it.
    if (!std::exchange(m_layoutPending, true) && !::PostMessageW(Handle(), kLayoutDueMessage, 0, 0))
        LayOutIfPending();
}

void CParticipantListWnd::LayOutIfPending()
{
    // The flag is cleared before the work starts, so a change that comes in during the layout
    // posts a new message and is not lost.
    if (!std::exchange(m_layoutPending, false))
        return;
    // The order matters: the scroll range depends on m_contentBottom, so the rows are laid out
    // before the scroll bar is set.
    SortParticipants();
    UpdateScrollBar();
    RemoveStaleAudioButtons();
}

void CParticipantListWnd::OnParticipantListUpdate(ParticipantListHint hint, const ParticipantChange& change)
{
    // Changes before the initial connect completes are dropped here. They are not lost to the
    // list, because OnUserInfoUpdate() rebuilds it from the whole model once the connect is
    // complete.
    if (!IsInitialConnectComplete())
        return;
    switch (hint)
    {
    // A raised or lowered hand leaves the order of the rows alone, so a redraw is enough and no
    // layout is asked for.
    case ParticipantListHint::HandRaised:
        Repaint();
        return;
    case ParticipantListHint::HandLowered:
        RemoveRaiseHandButton(change.participantId);
        Repaint();
        return;
    case ParticipantListHint::Delay:
        // FindRowTop() reads m_rows, which may be out of date while a layout is pending.
        LayOutIfPending();
        if (const auto top = FindRowTop(change.participantId))
        {
            // A row counts as in view when its top edge is in the client area. With a scroll
            // position of 120 and a height of 200, a row at 150 gives 30 and is just redrawn; a
            // row at 110 gives -10 and takes the path to RequestLayout(), even if its lower part
            // still shows.
            const int y = *top - GetScrollPosition();
            if (y >= 0 && y < GetClientRect().Height())
            {
                Repaint();
                return;
            }
        }
        break;
    default:
        break;
    }
    if (hint == ParticipantListHint::Removed)
        RemoveParticipantButtons(change.participantId);
    RequestLayout();
    // The notice points at the local user's row, where it is now.
    if (hint == ParticipantListHint::TalkState && change.participantId == g_pControllerManager->GetMyUserId())
    {
        // A later change in the same turn overwrites this one: a microphone that opens and closes
        // again leads to the "closed" notice alone.
        m_dueMicrophoneNotice = change.change;
        m_microphoneNoticeTurns.Note();
    }
}

// Of the local user's changes since the last notice only the last is told, in place of the notice before it: the
// others are past.
void CParticipantListWnd::ShowDueMicrophoneNotice()
{
    // The due change is taken out before the checks, so a notice that falls due while the window
    // is hidden is dropped and does not appear later, when it would be out of date.
    const TalkChange change = std::exchange(m_dueMicrophoneNotice, TalkChange::None);
    if (change == TalkChange::None || !IsWindow() || !IsVisible())
        return;
    LayOutIfPending();
    ShowMicrophoneNotice({.participantId = g_pControllerManager->GetMyUserId(), .change = change});
}

// Uses the Subscribed hint with an empty change, which matches none of the special cases and so
// comes down to a plain RequestLayout(). The check for a completed initial connect still applies.
void CParticipantListWnd::Rebuild()
{
    OnParticipantListUpdate(ParticipantListHint::Subscribed, {});
}

void CParticipantListWnd::OnUserInfoUpdate()
{
    if (IsInitialConnectComplete())
        Rebuild();
}

// Of the conference data, GetRoles() uses just the owner and the administrators, so other hints
// need no new layout.
void CParticipantListWnd::OnConferenceInfoUpdate(ConferenceInfoHint hint)
{
    if (hint == ConferenceInfoHint::OwnerId || hint == ConferenceInfoHint::Administrators)
        Rebuild();
}

void CParticipantListWnd::OnRemoteControlUpdate(RemoteControlHint hint)
{
    if (hint == RemoteControlHint::Paused || hint == RemoteControlHint::State || hint == RemoteControlHint::RemoteId)
        Rebuild();
}

void CParticipantListWnd::OnHostInfoUpdate(HostInfoHint hint)
{
    if (hint == HostInfoHint::HostId)
        SortParticipants();
}

void CParticipantListWnd::OnLanguageUpdate(LanguageHint hint)
{
    if (hint == LanguageHint::Loaded)
        Invalidate();
}

// The rows are drawn when the window next paints, so that a burst of changes is drawn once.
void CParticipantListWnd::Repaint()
{
    m_repaint.Request(*this);
}

// The top is in content coordinates; subtract GetScrollPosition() to get a client position. This
// method is const and does not run a pending layout, so the caller has to do that first. An empty
// result means the participant has no row.
std::optional<int> CParticipantListWnd::FindRowTop(std::uint32_t participantId) const
{
    const auto row = std::ranges::find(m_rows, participantId, &Row::participantId);
    return row == m_rows.end() ? std::nullopt : std::optional(row->top);
}

std::vector<std::uint32_t> CParticipantListWnd::GetDisplayOrder()
{
    LayOutIfPending();
    std::vector<std::uint32_t> ids;
    for (const Row& row : m_rows)
        ids.push_back(row.participantId);
    return ids;
}

// The tops come in the same order as the ids from GetDisplayOrder(), so equal positions in the two
// results mean the same row as long as no change comes between the calls.
std::vector<int> CParticipantListWnd::GetRowTops()
{
    LayOutIfPending();
    std::vector<int> tops;
    for (const Row& row : m_rows)
        tops.push_back(row.top);
    return tops;
}

std::optional<std::uint32_t> CParticipantListWnd::HitTestRow(int contentY)
{
    LayOutIfPending();
    for (size_t i = 0; i < m_rows.size(); ++i)
    {
        // Rows can differ in height, so each one ends where the next begins, and the last ends at
        // m_contentBottom. With tops 3 and 25 and a bottom of 47, a contentY of 30 finds the
        // second row. Both bounds are exclusive, so 25 itself finds none.
        const int bottom = i + 1 < m_rows.size() ? m_rows[i + 1].top : m_contentBottom;
        if (m_rows[i].top < contentY && contentY < bottom)
            return m_rows[i].participantId;
    }
    return std::nullopt;
}

// Audio buttons are lent by a pool and go back to it, while chat and raised-hand buttons belong to
// this window and are destroyed with their entries.
void CParticipantListWnd::RemoveParticipantButtons(std::uint32_t participantId)
{
    ReturnMicrophoneButton(participantId);
    if (const auto bridge = m_bridgeButtons.find(participantId); bridge != m_bridgeButtons.end())
    {
        // Ownership moves to the pool first; the erase then removes an entry that holds nothing.
        m_bridgeButtonPool->ReturnButton(std::move(bridge->second));
        m_bridgeButtons.erase(bridge);
    }
    std::erase_if(m_chatButtons, [&](const auto& button) { return button->GetParticipantId() == participantId; });
    RemoveRaiseHandButton(participantId);
}

// A participant can leave the list without a removal notice, when the list is replaced as a whole; the microphone or
// bridge button that was lent for that participant goes back to its pool.
void CParticipantListWnd::RemoveStaleAudioButtons()
{
    const auto& participants = m_participantList->GetParticipants();
    const auto absent = [&](std::uint32_t id) {
        return std::ranges::find(participants, id, &CParticipantEntry::id) == participants.end();
    };
    // With a microphone pool present, just the microphone buttons are looked at; the bridge
    // buttons are handled when there is none.
    if (m_micButtonPool)
    {
        for (auto entry = m_micButtons.begin(); entry != m_micButtons.end();)
        {
            if (!absent(entry->first))
            {
                ++entry;
                continue;
            }
            // The button is handed back before the erase, because the entry holds the pointer. The
            // erase returns the next entry, which keeps the loop valid.
            m_micButtonPool->ReturnButton(entry->second, true);
            entry = m_micButtons.erase(entry);
        }
        return;
    }
    for (auto entry = m_bridgeButtons.begin(); entry != m_bridgeButtons.end();)
    {
        if (!absent(entry->first))
        {
            ++entry;
            continue;
        }
        if (m_bridgeButtonPool)
            m_bridgeButtonPool->ReturnButton(std::move(entry->second));
        // Without a pool to take the button, erasing the entry destroys it.
        entry = m_bridgeButtons.erase(entry);
    }
}

void CParticipantListWnd::RemoveRaiseHandButton(std::uint32_t participantId)
{
    std::erase_if(m_handButtons, [&](const auto& button) { return button->GetUserId() == participantId; });
}

void CParticipantListWnd::ReturnMicrophoneButton(std::uint32_t participantId)
{
    const auto found = m_micButtons.find(participantId);
    if (found == m_micButtons.end())
        return;
    m_micButtonPool->ReturnButton(found->second, true);
    m_micButtons.erase(found);
}

// The pointer is lent: the pool owns the button, and the pointer must not be kept beyond the
// button's return to it. A null result means that no button is out for this participant.
CAudioIconButton* CParticipantListWnd::FindMicrophoneButton(std::uint32_t participantId) const
{
    const auto found = m_micButtons.find(participantId);
    return found == m_micButtons.end() ? nullptr : found->second;
}

CCiscoAudioIconButton* CParticipantListWnd::FindBridgeButton(std::uint32_t participantId) const
{
    const auto found = m_bridgeButtons.find(participantId);
    return found == m_bridgeButtons.end() ? nullptr : found->second.get();
}

CChatIconButton* CParticipantListWnd::FindChatButton(std::uint32_t participantId) const
{
    const auto found = std::ranges::find(m_chatButtons, participantId, &CChatIconButton::GetParticipantId);
    return found == m_chatButtons.end() ? nullptr : found->get();
}

CRaiseHandIconButton* CParticipantListWnd::FindHandButton(std::uint32_t participantId) const
{
    const auto found = std::ranges::find(m_handButtons, participantId, &CRaiseHandIconButton::GetUserId);
    return found == m_handButtons.end() ? nullptr : found->get();
}

void CParticipantListWnd::ShowMicrophoneNotice(const ParticipantChange& change)
{
    // The notices speak of the local user's own microphone.
    if (change.participantId != g_pControllerManager->GetMyUserId())
        return;
    std::wstring text;
    switch (change.change)
    {
    case TalkChange::StartedTalking:
        text = LoadLocalizedString(L"Your microphone is open.",
                                   L"context: the user's own microphone has been activated(opened)");
        break;
    case TalkChange::StoppedTalking:
        text = LoadLocalizedString(L"Your microphone is closed.",
                                   L"context: the user's own microphone has been deactivated(muted)");
        break;
    case TalkChange::StartedRequesting:
        // For a user who is neither owner nor presenter the text stays empty, and the check below
        // ends the call without a notice.
        if (g_pControllerManager->IsLocalUserOwnerOrPresenter())
            text = LoadLocalizedString(L"You requested a microphone.",
                                       L"context: a participant has requested to activate(un-mute) his microphone");
        break;
    default:
        break;
    }
    const auto top = FindRowTop(change.participantId);
    if (text.empty() || !top)
        return;
    // The notice has to point at a visible row, so nothing is shown when the local user's row is
    // scrolled out of view.
    const int y = *top - GetScrollPosition();
    if (y < 0 || y >= GetClientRect().Height())
        return;
    // The window rectangle is in screen coordinates, as the tip needs. With a window top of 400, a
    // row top of 113 and a scroll position of 50, y is 63 and the tip points at 463.
    // FindTopBarAnchor() takes the point by reference and may move it.
    const CRect window = GetWindowRect();
    CPoint point(window.left, window.top + y);
    FindTopBarAnchor(point);
    // One notice is up at a time. The old one goes before the new window is created, so it
    // disappears even if that creation fails.
    m_tipWindows.clear();
    auto tip = std::make_unique<CToolTipWindow>(m_displayInfo);
    // Shown by ShowTip() without taking the keyboard focus from what the user types in.
    if (!tip->CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, nullptr, {}, WS_POPUP, {}, GetTopLevel()))
        return;
    tip->ShowTip(point, ToolTipAdd::Always, ToolTipIcon::None, text, true);
    // The list keeps the tip alive until OnTimer() finds it empty, a newer notice replaces it or
    // the window is destroyed.
    m_tipWindows.push_back(std::move(tip));
}

void CParticipantListWnd::OnTimer(int timerId)
{
    if (g_pControllerManager->IsExiting())
        return;
    // Tips are destroyed here, some time after they become empty, and not by the tips themselves.
    // The other timer puts a visible balloon back on top, as another topmost window may have
    // covered it, and does so without moving or activating it.
    if (timerId == static_cast<int>(kTipCleanupTimer))
        std::erase_if(m_tipWindows, [](const auto& tip) { return tip->IsEmpty(); });
    else if (timerId == static_cast<int>(kKnockBubbleTopMostTimer) && m_knockBubble && m_knockBubble->IsVisible())
        m_knockBubble->SetWindowPos(HWND_TOPMOST, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Counts one line for each participant and one more for each role line. Five participants with a
// listed owner, a different presenter, no remote control and two administrators give 5 + 1 + 1 + 0
// + 2 = 9 lines, or 9 * 22 + 3 = 201 before scaling. A presenter who is also the owner adds no
// second line.
int CParticipantListWnd::GetContentHeight() const
{
    constexpr VerticalMetric kRowHeight{22};
    constexpr ScaledMetric kTopMargin{3};
    if (!m_participantList.IsSubscribed())
        return kTopMargin;
    const ParticipantRoles roles = GetRoles();
    int lines = m_participantList->GetParticipantCount();
    const auto& participants = m_participantList->GetParticipants();
    const auto present = [&](std::uint32_t id) {
        return id != 0 && std::ranges::find(participants, id, &CParticipantEntry::id) != participants.end();
    };
    lines += present(roles.ownerId) ? 1 : 0;
    lines += roles.presenterId != 0 && roles.presenterId != roles.ownerId ? 1 : 0;
    lines += roles.remoteControllerId != 0 ? 1 : 0;
    lines += static_cast<int>(roles.administratorIds.size());
    return lines * kRowHeight + kTopMargin;
}

// While the bar is hidden the content starts at the top, whatever position Windows still holds for
// it.
int CParticipantListWnd::GetScrollPosition() const
{
    return m_scrollBarShown ? GetScrollPos(Handle(), SB_VERT) : 0;
}

void CParticipantListWnd::UpdateScrollBar()
{
    if (!Handle())
        return;
    const int height = GetClientRect().Height();
    // The larger of the counted height and the laid-out bottom is used, so the end of the list can
    // be reached even where the two differ.
    const int content = std::max(GetContentHeight(), m_contentBottom);
    if (content > height)
    {
        // SIF_POS is left out, so the user's scroll position survives an update; Windows pulls it
        // back by itself if the new range is shorter.
        SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE, 0, content, static_cast<UINT>(height)};
        SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
        // Set before the bar is shown: showing it changes the client width, which can bring
        // OnSize() and this method in again before the call returns.
        m_scrollBarShown = true;
        ShowScrollBar(Handle(), SB_VERT, TRUE);
    }
    else
    {
        // The position goes back to 0 before the bar is hidden, so that the list starts at its top
        // when the bar is needed again.
        SetScrollPos(Handle(), SB_VERT, 0, TRUE);
        ShowScrollBar(Handle(), SB_VERT, FALSE);
        m_scrollBarShown = false;
    }
}

void CParticipantListWnd::OnSize(UINT, CSize client)
{
    Default();
    // Very small sizes, such as an empty client area, are skipped, so they do not disturb the
    // scroll range.
    if (client.cx >= kMinimumSize && client.cy >= kMinimumSize)
    {
        UpdateScrollBar();
        Invalidate();
    }
}

void CParticipantListWnd::OnVScroll(UINT code, int position, HWND)
{
    // SIF_ALL also fetches nTrackPos, the full 32-bit drag position; the position that comes with
    // the message has just 16 bits. The latter is used when nTrackPos is 0.
    SCROLLINFO info{sizeof(info), SIF_ALL};
    GetScrollInfo(Handle(), SB_VERT, &info);
    // The last position at which the page still ends with the content. With a range maximum of 500
    // and a page of 200 the limit is 500 - 200 + 1 = 301. It is 0 when the page covers the whole
    // range.
    const int limit = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
    const int height = GetClientRect().Height();
    int target = info.nPos;
    switch (code)
    {
    case SB_LINEUP:
        target -= kLineScroll;
        break;
    case SB_LINEDOWN:
        target += kLineScroll;
        break;
    case SB_PAGEUP:
        target -= height;
        break;
    case SB_PAGEDOWN:
        target += height;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        target = info.nTrackPos ? info.nTrackPos : position;
        break;
    case SB_TOP:
        target = 0;
        break;
    case SB_BOTTOM:
        target = limit;
        break;
    case SB_ENDSCROLL:
        return;
    default:
        target = 0;
        break;
    }
    // The steps above may overshoot either end: a line up from position 0 gives a negative target,
    // which becomes 0 here.
    SetScrollPos(Handle(), SB_VERT, std::clamp(target, 0, limit), TRUE);
    Invalidate();
}

// Just the sign of delta counts: one wheel message scrolls three line steps, however large the
// delta is.
void CParticipantListWnd::OnMouseWheel(UINT, int delta, CPoint)
{
    const UINT code = delta > 0 ? SB_LINEUP : SB_LINEDOWN;
    for (int step = 0; step < 3; ++step)
        OnVScroll(code, 0, nullptr);
}

// Translates keys into scroll codes, so that the keyboard shares the limits in OnVScroll(). Other
// keys go on to the default handling.
void CParticipantListWnd::OnKeyDown(UINT key, UINT)
{
    static constexpr std::pair<UINT, UINT> kScrolls[] = {{VK_UP, SB_LINEUP},    {VK_DOWN, SB_LINEDOWN},
                                                         {VK_PRIOR, SB_PAGEUP}, {VK_NEXT, SB_PAGEDOWN},
                                                         {VK_HOME, SB_TOP},     {VK_END, SB_BOTTOM}};
    const auto scroll = std::ranges::find(kScrolls, key, &std::pair<UINT, UINT>::first);
    if (scroll == std::end(kScrolls))
        Default();
    else
        OnVScroll(scroll->second, 0, nullptr);
}

void CParticipantListWnd::OnMouseMove(UINT, CPoint)
{
    Default();
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

// Shows the participant's server details, but just for a right click with Ctrl held down. The
// click is turned into content coordinates first, since the rows are stored that way.
void CParticipantListWnd::OnRButtonUp(UINT keys, CPoint point)
{
    if (!(keys & MK_CONTROL) || !m_participantList.IsSubscribed())
        return;
    const auto id = HitTestRow(ClientToContentY(point.y));
    if (!id)
        return;
    // Held by value, so the text below does not depend on the model's list staying unchanged.
    const CParticipantEntry participant = m_participantList->FindParticipant(*id);
    const std::wstring text = Format(
        L"%s\n%s %s\n%s %s\n%s %s", participant.shownName,
        LoadLocalizedString(L"Starting server:", L"context: the server that was initially connected to by the user"),
        participant.startingServer,
        LoadLocalizedString(L"Fastest server:", L"context: the server that will provide the best performance"),
        participant.fastestServer, L"Conference on server", participant.conferenceServer);
    if (auto* messages = g_pControllerManager->GetSimpleMessageController(false))
        messages->ShowInformationAlert(text, LoadLocalizedString(L"User Details"), Handle());
}

bool CParticipantListWnd::PreTranslateMessage(MSG& message)
{
    // The tooltip control has to see mouse messages meant for the buttons, and here they can be
    // passed on before they are dispatched.
    RelayToolTipMessage(message, m_buttonTips);
    return CWnd::PreTranslateMessage(message);
}

// A crowd that knocks changes the knocks thousands of times: each change is only noted, and the button and the list
// follow them once a turn.
void CParticipantListWnd::OnKnockDataUpdate(KnockDataHint hint)
{
    // The server can let people knock, or stop them, during the meeting, and a hostile one thousands of times.
    if (hint == KnockDataHint::EnabledChanged)
        m_knockStateDue = true;
    // The hint is gone when the work is done later, which is why the change of the enabled state
    // is remembered in m_knockStateDue.
    m_knockTurns.Note();
}

void CParticipantListWnd::BringKnocksUpToDate()
{
    if (!m_knockData.IsSubscribed())
        return;
    // RefreshKnockState() does everything that follows here and also handles knocking being
    // switched off, so the rest is skipped.
    if (std::exchange(m_knockStateDue, false))
        return RefreshKnockState();
    const int pending = m_knockData->GetRequestCount();
    SetKnockButtonText(pending);
    EnableKnockButton(pending > 0);
    // A host that shows its button only while knocks wait decides again.
    if (m_hostShowsKnockButton && m_knockData->IsKnockEnabled())
        ShowKnockButton(m_hostShowsKnockButton());
    if (pending == 0)
        ShowKnockBubble(false);
    FillKnockBubble();
    // New cells can change the balloon's size, so a visible one is placed again after it is
    // filled.
    if (m_knockBubble && m_knockBubble->IsVisible())
        PositionKnockBubble();
}

// The button is handed in through SetKnockButton(), so it may not be set yet or may already be
// destroyed. Without a live window this method and the two after it do nothing.
void CParticipantListWnd::SetKnockButtonText(int count)
{
    if (m_knockButton.IsWindow())
        m_knockButton.SetText(FormatKnockingText(count));
}

void CParticipantListWnd::EnableKnockButton(bool enable)
{
    if (m_knockButton.IsWindow())
        m_knockButton.Enable(enable);
}

void CParticipantListWnd::ShowKnockButton(bool show)
{
    if (m_knockButton.IsWindow())
        m_knockButton.Show(show);
}

// Without a subscribed model the count is taken as 0, so the button still gets its text in the
// present language.
void CParticipantListWnd::UpdateKnockButtonText()
{
    const IKnockDataModel* knocks = m_knockData.GetModel();
    SetKnockButtonText(knocks ? knocks->GetRequestCount() : 0);
}

// An empty hostShowsIt means that the host has no say: RefreshKnockState() then shows the button
// whenever knocking is enabled, and BringKnocksUpToDate() leaves its visibility alone.
void CParticipantListWnd::SetKnockButton(CWindow button, std::function<bool()> hostShowsIt)
{
    m_knockButton = button;
    m_hostShowsKnockButton = std::move(hostShowsIt);
}

// Reads the controller directly, so it also works while m_knockData is not subscribed. With
// knocking disabled, or no controller, both the balloon and the button are hidden and the count is
// left as it was.
void CParticipantListWnd::RefreshKnockState()
{
    const auto* knocks = g_pControllerManager->GetKnockController(false);
    if (!knocks || !knocks->GetModel().IsKnockEnabled())
    {
        ShowKnockBubble(false);
        ShowKnockButton(false);
        return;
    }
    const int pending = knocks->GetModel().GetRequestCount();
    SetKnockButtonText(pending);
    EnableKnockButton(pending > 0);
    ShowKnockButton(!m_hostShowsKnockButton || m_hostShowsKnockButton());
    if (pending == 0)
        ShowKnockBubble(false);
    FillKnockBubble();
    if (m_knockBubble && m_knockBubble->IsVisible())
        PositionKnockBubble();
}

// A crowd at the door is let in a few at a time: the list holds the first knocks, and a knock that joins or leaves
// them fills it again; the others wait, counted on the button, and cost nothing as they come.
void CParticipantListWnd::FillKnockBubble()
{
    if (!m_knockBubble || !m_knockBubble->IsWindow())
        return;
    const auto* notifications = g_pControllerManager->GetNotificationController(false);
    std::vector<ShownKnock> shown;
    if (notifications)
    {
        const std::vector<CNotificationItem>& items = notifications->GetModel().GetNotifications();
        // The binary search needs the notifications to be sorted by priority in ascending order;
        // in an unsorted list it could miss knocks.
        const auto knocks =
            std::ranges::equal_range(items, NotificationPriority::Knock, {}, &CNotificationItem::priority);
        for (auto item = knocks.begin(); item != knocks.end() && shown.size() < kMostKnockCells; ++item)
        {
            // Items of another type are passed over and do not use up a cell. An answered knock
            // loses its answer buttons, which changes its entry and so leads to a new fill.
            if (const auto* knock = item->As<CKnockRequestNotificationItem>())
                shown.push_back(
                    {knock->request.requestId, knock->showAnswerButtons && !knock->answered, knock->showBlockButton});
        }
    }
    // If 500 people wait and one more joins at the end, the first entries stay equal and the cells
    // are kept. The child count is compared too, because a newly made or emptied balloon has no
    // cells even when the remembered list matches.
    if (shown == m_shownKnocks && m_knockBubble->GetChildCount() == static_cast<int>(shown.size()))
        return;
    m_shownKnocks = shown;
    m_knockBubble->RemoveAllChildren();
    m_knockBubble->SetText(
        LoadLocalizedString(L"Knocking to Join",
                            L"context: When you click the participant button that says 'Knocking (#)' this is the text "
                            L"at the top of the list of pending knock requests."));
    std::vector<std::unique_ptr<CBubbleCell>> cells;
    for (const ShownKnock& knock : shown)
    {
        auto cell = std::make_unique<CKnockNotificationCell>(*m_knockBubble);
        cell->Setup(knock.requestId, knock.answerButtons, knock.blockButton);
        cells.push_back(std::move(cell));
    }
    m_knockBubble->AddChildren(std::move(cells));
}

// Centred over the host, kept inside its right edge, and below its top.
void CParticipantListWnd::PositionKnockBubble()
{
    if (!m_knockBubble || !m_knockBubble->IsWindow())
        return;
    constexpr int kBelowHostTop = 30;
    const CRect bubble = m_knockBubble->GetWindowRect();
    const CWindow host = GetParent();
    const CRect parent = host ? host.GetWindowRect() : CRect();
    // With a host from 100 to 900 and a balloon 300 wide, x is 100 + (800 - 300) / 2 = 350. A
    // balloon 1000 wide starts at 0 and would end at 1000, beyond 900, so x becomes -100 and the
    // work area decides the rest.
    int x = parent.left + (parent.Width() - bubble.Width()) / 2;
    int y = parent.top + (parent.Height() - bubble.Height()) / 2;
    if (x + bubble.Width() > parent.right)
        x = parent.right - bubble.Width();
    // True when the balloon is higher than the host: with a host top of 200, a height of 400 and a
    // balloon height of 500, y is 150 and becomes 230.
    if (y < parent.top)
        y = parent.top + kBelowHostTop;
    // A long list is as high as the screen at most (the balloon scrolls the rest), and all of it stays on the screen.
    const CRect kept = KeepRectInArea({CPoint(x, y), bubble.Size()}, GetWorkAreaOfPoint(parent.CenterPoint()));
    m_knockBubble->MoveTo(kept.left, kept.top);
    // Raised above other windows without being activated, so the user's keyboard focus stays where
    // it is.
    m_knockBubble->SetWindowPos(HWND_TOPMOST, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CParticipantListWnd::ToggleKnockBubble()
{
    if (!m_knockBubble || !m_knockBubble->IsWindow())
        return;
    if (m_knockBubble->IsVisible())
        return m_knockBubble->Show(false);
    ShowKnockBubble(true);
}

// Hiding needs no placement. Showing does not fill the balloon; its cells are those of the last
// FillKnockBubble().
void CParticipantListWnd::ShowKnockBubble(bool show)
{
    if (!m_knockBubble || !m_knockBubble->IsWindow())
        return;
    if (!show)
        return m_knockBubble->Show(false);
    // The balloon takes its size when it is shown, so it is placed once it has one.
    m_knockBubble->ShowWindow(SW_SHOWNOACTIVATE);
    PositionKnockBubble();
}

} // namespace CorvaneClient
