#include "models/sharing/HostInfo.h"

#include "foundation/Log.h"
#include "foundation/StatCollector.h"

namespace CorvaneClient
{

const SharedDisplay& CHostInfo::GetDisplay(int displayId) const
{
    static constexpr SharedDisplay kUnlisted;
    const SharedDisplay* display = FindDisplayRecord(m_displays, displayId);
    return display ? *display : kUnlisted;
}

template <class Value>
bool CHostInfo::Store(Value SharedDisplay::*field, Value value, int displayId)
{
    SharedDisplay* display = FindDisplayRecord(m_displays, displayId);
    if (display)
        display->*field = value;
    return display != nullptr;
}

std::vector<int> CHostInfo::GetUnannouncedDisplays() const
{
    std::vector<int> ids;
    for (const SharedDisplay& display : m_displays)
    {
        if (!display.announced)
            ids.push_back(display.displayId);
    }
    return ids;
}

int CHostInfo::FindDisplayAt(const CRect& rect) const
{
    const auto found = std::ranges::find_if(
        m_displays, [&](const SharedDisplay& display) { return display.sharedRect.Intersects(rect); });
    return found == m_displays.end() ? kNoDisplay : found->displayId;
}

bool CHostInfo::HasDisplayData(int displayId) const
{
    return displayId < 0 ? std::ranges::any_of(m_displays, &SharedDisplay::hasData) : GetDisplay(displayId).hasData;
}

void CHostInfo::SetHostInfo(std::uint32_t presenterId, const DisplayShare& share, bool resetPendingHost)
{
    const int displayId = share.displayId;
    if (std::exchange(m_presenterId, presenterId) != presenterId)
    {
        m_trace.Log(LogLevel::Trace, L"CHostInfo::SetHostInfo - Removing all displays from list");
        m_displays.clear();
        m_commands.m_sharedWindows.clear();
    }

    const bool added = !IsDisplayShared(displayId);
    if (!added)
    {
        m_trace.Log(LogLevel::Trace, L"CHostInfo::SetHostInfo - Found display %d in list, setting its shared rect",
                    displayId);
    }
    else if (presenterId != 0)
    {
        m_trace.Log(LogLevel::Trace, L"CHostInfo::SetHostInfo - Display %d not found, adding to list", displayId);
        m_displays.emplace_back().displayId = displayId;
    }
    Store(&SharedDisplay::sharedRect, share.rect, displayId);
    Store(&SharedDisplay::bitsPerPixel, share.bitsPerPixel, displayId);

    NotifyObservers(Hint::HostId, {.displayId = displayId, .added = added});
    if (resetPendingHost && presenterId != 0)
        SetPendingHost(0, displayId);
}

int CHostInfo::RemoveDisplay(int displayId)
{
    // By index, because observers may change the list.
    for (std::size_t i = 0; i < m_displays.size();)
    {
        HostInfoNote note{.displayId = m_displays[i].displayId};
        if (!SelectsDisplay(displayId, note.displayId))
        {
            ++i;
            continue;
        }
        m_displays.erase(m_displays.begin() + i);
        if (displayId != kAllDisplays && i == 0 && !m_displays.empty())
            note.nextDisplayId = m_displays.front().displayId;
        NotifyObservers(Hint::StoppedSharingDisplay, note);
    }
    return GetDisplayCount();
}

void CHostInfo::SetDisplayCaptureCommand(CaptureCommand command, int displayId)
{
    for (std::size_t i = 0; i < m_displays.size(); ++i)
    {
        if (SelectsDisplay(displayId, m_displays[i].displayId))
        {
            m_displays[i].captureCommand = command;
            m_commands.NotifyObservers(ScreenCaptureHint::Command, {.displayId = m_displays[i].displayId});
        }
    }
}

void CHostInfo::SetRequestedSharedRect(const CRect& rect, int displayId)
{
    if (Store(&SharedDisplay::requestedRect, rect, displayId))
        NotifyObservers(Hint::SharedRectForPresenterWindow, {displayId});
}

void CHostInfo::SetBitsPerPixel(int bitsPerPixel, int displayId)
{
    if (Store(&SharedDisplay::bitsPerPixel, bitsPerPixel, displayId))
        NotifyObservers(Hint::Changed, {displayId});
}

void CHostInfo::SetDisplayCaptureScreen(CaptureScreen request, int displayId)
{
    if (Store(&SharedDisplay::captureScreen, request, displayId))
        m_commands.NotifyObservers(ScreenCaptureHint::CaptureScreen, {displayId});
}

void CHostInfo::SetCaptureMethod(CaptureMethod method, int displayId)
{
    LogTrace(L"Setting screen capture method to %d", method);
    GetStatCollector()->Record(StatCategory::Capture, "si", "CaptureMethod", method);
    if (Store(&SharedDisplay::captureMethod, method, displayId))
        NotifyObservers(Hint::CaptureState, {displayId});
}

void CHostInfo::SetDisplayWindowState(DisplayWindowState state, int displayId)
{
    if (Store(&SharedDisplay::windowState, state, displayId))
        NotifyObservers(Hint::CaptureState, {displayId});
}

void CHostInfo::SetDisplayPaused(bool paused, int displayId)
{
    if (IsDisplayPaused(displayId) != paused && Store(&SharedDisplay::paused, paused, displayId))
        NotifyObservers(Hint::Paused, {displayId});
}

void CHostInfo::SetDisplayHasData(bool hasData, int displayId)
{
    if (GetDisplay(displayId).hasData != hasData && Store(&SharedDisplay::hasData, hasData, displayId))
        NotifyObservers(Hint::Changed, {displayId});
}

void CHostInfo::SetPendingHost(std::uint32_t participantId, int displayId)
{
    m_pendingHostId = participantId;
    NotifyObservers(Hint::PendingHost, {displayId});
}

void CHostInfo::ToggleRegionSelection(bool select, int displayId)
{
    m_regionSelection = select && !m_regionSelection;
    NotifyObservers(Hint::RegionSelection, {.displayId = displayId, .regionSelection = m_regionSelection});
}

void CHostInfo::SetSlowViewerReported(bool reported)
{
    m_commands.m_slowViewerReported = reported;
    if (reported)
        m_commands.NotifyObservers(ScreenCaptureHint::SlowViewer, {.slowViewerId = m_slowViewerId});
}

void CHostInfo::MarkDisplayAnnounced(int displayId)
{
    Store(&SharedDisplay::announced, true, displayId);
}

void CHostInfo::SetZBDisplayRect(const CRect& rect, int displayId)
{
    Store(&SharedDisplay::zbRect, rect, displayId);
}

void CHostInfo::SetSharedWindow(const SharedWindow& window)
{
    std::vector<SharedWindow>& windows = m_commands.m_sharedWindows;
    const auto found = std::ranges::find_if(windows, [&](const SharedWindow& listed) {
        return listed.window == window.window && listed.index == window.index;
    });
    if (found == windows.end())
        windows.push_back(window);
    else if (window.rect.IsRectNull())
        windows.erase(found);
    else
        found->rect = window.rect;
}

} // namespace CorvaneClient
