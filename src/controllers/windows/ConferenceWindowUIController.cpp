/*
 * Carries out commands for the conference windows and keeps the displays they show in step with
 * the presenter's. Changes of the host information are not applied as they arrive: NoteHostInfo
 * gathers them in m_due and asks for one later FollowHostInfo, which takes the record and updates
 * the windows. Commands that depend on the presenter or on displays call FollowHostInfo first, or
 * older changes would later overwrite what they set. The commands that take a rectangle without a
 * key look for their window by the rectangle's monitor.
 */
#include "controllers/windows/ConferenceWindowUIController.h"

#include "controllers/ControllerManager.h"
#include "foundation/Log.h"
#include "foundation/StatCollector.h"
#include "framework/Format.h"
#include "models/InputStreamId.h"
#include "models/display/MonitorData.h"

namespace CorvaneClient
{

namespace
{

// One window's state decides for all, so mixed windows end up alike: if the first is on and the
// second off, toggling all turns both off.
int GetLeadingKey(int key)
{
    return key == kAllWindows ? 0 : key;
}

// The value recorded is the state before the toggle, not the new one.
void RecordToggle(const char* flag, bool wasSet)
{
    GetStatCollector()->Record(StatCategory::View, "si", flag, wasSet);
}

std::wstring Describe(const CRect& rect)
{
    return Format(L"CRect(%d,%d,%d,%d)", rect.left, rect.top, rect.right, rect.bottom);
}

// Only a rectangle with four zeros is refused. An empty one elsewhere, such as (5,5,5,5), passes.
bool CheckRect(const CRect& rect, const char* operation)
{
    if (rect.IsRectNull())
        LogError(L"CConferenceWindowUIController::%hs received invalid CRect(0,0,0,0)", operation);
    return !rect.IsRectNull();
}

} // namespace

void CConferenceWindowUIController::ToggleFullScreen(int key)
{
    // Without this, an end of sharing still waiting in m_due would switch full screen off again
    // after the toggle.
    FollowHostInfo();
    if (!m_hostInfo.IsSubscribed() || m_hostInfo->GetPresenterId() == 0)
        return;
    const bool wasSet = IsFullScreen(GetLeadingKey(key));
    SetFullScreen(!wasSet, key);
    RecordToggle("FullScreen", wasSet);
}

void CConferenceWindowUIController::ToggleFitToWindow(int key)
{
    const bool wasSet = IsFitToWindow(GetLeadingKey(key));
    SetFitToWindow(!wasSet, key);
    RecordToggle("FitToWindow", wasSet);
}

void CConferenceWindowUIController::ToggleKeepOnTop(int key)
{
    const bool wasSet = IsKeepOnTop(GetLeadingKey(key));
    SetKeepOnTop(!wasSet, key);
    RecordToggle("KeepOnTop", wasSet);
}

void CConferenceWindowUIController::SetConferenceWindowRect(int key, const CRect& rect, bool notify)
{
    SetWindowPlacement(key, rect, m_monitors.MonitorFromRect(rect), notify);
}

void CConferenceWindowUIController::HandleShowConferenceWindowAtRect(const CRect& rect, int displayId)
{
    FollowHostInfo();
    if (!CheckRect(rect, __func__))
        return;
    const int monitor = m_monitors.MonitorFromRect(rect);
    const int key = FindWindowOnMonitor(monitor);
    if (key == kNoWindowKey)
    {
        LogTrace(L"CConferenceWindowUIController::%hs creating new conference window at %s", __func__, Describe(rect));
        AddWindow(rect, monitor, ChooseDisplayForWindow(), true);
        return;
    }
    if (IsValidWindowIndex(displayId))
        SetWindowDisplayId(key, displayId);
    LogTrace(L"CConferenceWindowUIController::%hs moving conference window: %d to %s", __func__, key, Describe(rect));
    SetWindowRectAndShow(key, rect);
}

void CConferenceWindowUIController::HandleCreateConferenceWindowAtRect(const CRect& rect)
{
    FollowHostInfo();
    if (!CheckRect(rect, __func__))
        return;
    const int monitor = m_monitors.MonitorFromRect(rect);
    // A second window for the same monitor is refused, and the one already there stays as it is.
    if (FindWindowOnMonitor(monitor) != kNoWindowKey)
    {
        LogError(L"CConferenceWindowUIController::%hs trying to create a new conference window on a display that "
                 L"already has one, displayID: %d",
                 __func__, monitor);
        return;
    }
    LogTrace(L"CConferenceWindowUIController::%hs creating new conference window at %s", __func__, Describe(rect));
    AddWindow(rect, monitor, ChooseDisplayForWindow(), false);
}

void CConferenceWindowUIController::HandleHideConferenceWindowAtRect(const CRect& rect)
{
    FollowHostInfo();
    if (CheckRect(rect, __func__))
        HideWindowAtRect(rect, m_monitors.MonitorFromRect(rect));
}

int CConferenceWindowUIController::ChooseDisplayForWindow() const
{
    if (!m_hostInfo.IsSubscribed())
        return kNoDisplay;
    const std::vector<SharedDisplay>& displays = m_hostInfo->GetDisplays();
    // With displays 3, 5 and 7 and only 3 in a visible window, this gives 5. When all three are
    // shown it falls through to 3, so two windows may share a display.
    for (const SharedDisplay& display : displays)
    {
        if (!IsDisplayShownInVisibleWindow(display.displayId))
            return display.displayId;
    }
    return displays.empty() ? kNoDisplay : displays.front().displayId;
}

CConferenceWindowUIController::CConferenceWindowUIController(const CMonitorData& monitors,
                                                             const CControllerManager& manager)
    : m_monitors(monitors), m_followHostInfo(manager.FollowTurns([this] { FollowHostInfo(); }))
{
}

// Pending work goes with the subscription. A FollowHostInfo already asked for then finds nothing
// due and returns.
void CConferenceWindowUIController::UnsubscribeFromHostInfo()
{
    m_hostInfo.Unsubscribe();
    m_due = {};
    m_hostInfoDue = false;
}

// Each change is noted as it comes, so that one presenter who stops and another who starts within a turn still take
// the viewer out of full screen; the windows follow once a turn.
void CConferenceWindowUIController::NoteHostInfo(HostInfoHint hint, const HostInfoNote& note)
{
    bool due = false;
    if (hint == HostInfoHint::Changed || hint == HostInfoHint::HostId)
        due = NotePresenter();
    // Relies on NotePresenter having just updated m_lastPresenterId. It also holds when the
    // presenter is the same as before, so idle windows get another chance at a display.
    if (hint == HostInfoHint::HostId && m_lastPresenterId != 0)
        due = m_due.announced = true;
    if (hint == HostInfoHint::StoppedSharingDisplay)
    {
        if (std::ranges::find(m_due.stoppedDisplays, note.displayId) == m_due.stoppedDisplays.end())
            m_due.stoppedDisplays.push_back(note.displayId);
        due = true;
    }
    // Only the first change since the last follow asks for a call; later ones just add to m_due.
    if (due && !std::exchange(m_hostInfoDue, true))
        m_followHostInfo();
}

// True only when someone who presented has gone. From 7 to 0 both flags are set, from 7 to 9 only
// presenterLeft, and from 0 to 9 neither, though 9 is remembered.
bool CConferenceWindowUIController::NotePresenter()
{
    const std::uint32_t presenterId = m_hostInfo->GetPresenterId();
    const std::uint32_t lastPresenterId = std::exchange(m_lastPresenterId, presenterId);
    if (lastPresenterId == presenterId || lastPresenterId == 0)
        return false;
    m_due.presenterLeft = true;
    // Accumulates, so going from 7 to 0 to 9 before the windows follow still counts as an end of
    // sharing.
    m_due.sharingEnded |= presenterId == 0;
    return true;
}

// A command for the windows first settles what is due, so that it comes after the changes that came before it.
void CConferenceWindowUIController::FollowHostInfo()
{
    // The flag is cleared before any window changes, so a call made from within this work returns
    // at once.
    if (!std::exchange(m_hostInfoDue, false) || !m_hostInfo.IsSubscribed())
        return;
    // The record is emptied before it is used; changes noted during the work land in a fresh one
    // and are kept for the next call.
    const DueWork due = std::exchange(m_due, {});
    // Comes before the loop below, which can then treat the windows just emptied as idle and give
    // them the new presenter's displays.
    if (due.presenterLeft)
    {
        for (int key = 0; key < GetWindowCount(); ++key)
            SetWindowDisplayId(key, kNoDisplay);
    }
    if (due.sharingEnded)
        SetFullScreen(false, kAllWindows);

    // The presenter is checked again, because one who was announced may have stopped since.
    const bool announced = due.announced && m_hostInfo->GetPresenterId() != 0;
    for (int key = 0; key < GetWindowCount(); ++key)
    {
        const int displayId = GetWindowDisplayId(key);
        const bool idle = !IsWindowVisible(key) || displayId == kNoDisplay;
        // The choice is made anew for each window, so it takes account of those already served:
        // two visible empty windows and displays 1 and 2 give 1 to the first and 2 to the second.
        if ((announced && idle) || std::ranges::find(due.stoppedDisplays, displayId) != due.stoppedDisplays.end())
            SetWindowDisplayId(key, ChooseDisplayForWindow());
    }
}

} // namespace CorvaneClient
