/*
 * Keeps the conference windows in one list and tells observers the key of a window that changed.
 * Setters store the new value before they notify, so an observer reads the new state. A key
 * without a window is ignored by the setters and answered with default values by the getters.
 */
#include "models/windows/ConferenceWindowUI.h"

namespace CorvaneClient
{

namespace
{

CRect Normalized(CRect rect)
{
    rect.NormalizeRect();
    return rect;
}

} // namespace

int CConferenceWindowUI::FindWindowAtRect(const CRect& rect) const
{
    // Any overlap is enough here, while HideWindowAtRect wants equal rectangles.
    const auto window =
        std::ranges::find_if(m_windows, [&](const Entry& entry) { return entry.windowRect.Intersects(rect); });
    return window != m_windows.end() ? window->windowKey : kNoWindowKey;
}

int CConferenceWindowUI::FindWindowOnMonitor(int monitorIndex) const
{
    const auto window = std::ranges::find(m_windows, monitorIndex, &Entry::monitorIndex);
    return window != m_windows.end() ? window->windowKey : kNoWindowKey;
}

bool CConferenceWindowUI::IsDisplayShownInVisibleWindow(int displayId) const
{
    return std::ranges::any_of(m_windows,
                               [&](const Entry& entry) { return entry.visible && entry.displayId == displayId; });
}

void CConferenceWindowUI::AddWindow(const CRect& rect, int monitorIndex, int displayId, bool show)
{
    // Taken before the push, the count is the index that the new entry gets.
    const int key = GetWindowCount();
    m_windows.push_back({.windowKey = key,
                         .monitorIndex = monitorIndex,
                         .windowRect = rect,
                         .visible = show,
                         .displayId = displayId,
                         .fitToWindow = true});
    NotifyObservers(Hint::Added, key);
    // The entry already has this rectangle and is visible; the call adds a Placement notification
    // after Added.
    if (show)
        SetWindowRectAndShow(key, rect);
}

void CConferenceWindowUI::SetWindowDisplayId(int key, int displayId)
{
    if (HasWindow(key) && std::exchange(m_windows[key].displayId, displayId) != displayId)
        NotifyObservers(Hint::DisplayId, key);
}

void CConferenceWindowUI::SetWindowVisible(int key, bool visible)
{
    if (!HasWindow(key))
        return;
    m_windows[key].visible = visible;
    NotifyObservers(Hint::Placement, key);
}

void CConferenceWindowUI::SetWindowRectAndShow(int key, const CRect& rect)
{
    // Silent, so that observers get a single Placement, from SetWindowVisible, once both values
    // are set.
    SetWindowPlacement(key, rect, GetWindowMonitor(key), false);
    SetWindowVisible(key, true);
}

void CConferenceWindowUI::SetWindowPlacement(int key, const CRect& rect, int monitorIndex, bool notify)
{
    if (!HasWindow(key))
        return;
    m_windows[key].windowRect = rect;
    m_windows[key].monitorIndex = monitorIndex;
    if (notify)
        NotifyObservers(Hint::Placement, key);
}

void CConferenceWindowUI::HideWindowAtRect(const CRect& rect, int monitorIndex)
{
    const auto isAtRect = [&](const Entry& entry) { return Normalized(entry.windowRect) == Normalized(rect); };
    const bool found = std::ranges::any_of(m_windows, isAtRect);
    // GetWindows gives a copy, so observers may add windows during the loop. A hidden window with
    // the same rectangle also counts as found and rules out the fallback to the monitor.
    for (const Entry& entry : GetWindows())
    {
        if (found ? isAtRect(entry) : entry.monitorIndex == monitorIndex)
            SetWindowVisible(entry.windowKey, false);
    }
}

void CConferenceWindowUI::SetFlag(bool Entry::*flag, bool value, int key, Hint hint)
{
    // An index stays good when an observer adds a window and the vector reallocates.
    for (int index = 0; index < GetWindowCount(); ++index)
    {
        if ((key == index || key == kAllWindows) && std::exchange(m_windows[index].*flag, value) != value)
            NotifyObservers(hint, index);
    }
}

} // namespace CorvaneClient
