// Desktop sharing as this client sees it: who presents, which displays, and who wants to take over. A viewer and a
// presenter each have their own; CControllerManager::GetHostInfo gives the one that applies.
#pragma once

#include "models/sharing/ScreenCaptureCommands.h"
#include "foundation/LogThrottle.h"

namespace CorvaneClient
{

// What the presenter window reports of its display.
enum class DisplayWindowState
{
    None = 0,
    Preparing = 1,
    Ready = 2
};

enum class CaptureMethod
{
    None = 0,
    ScreenGrab = 1,
    RedrawHooks = 2,
    MirrorDriver = 3
};

// What is shared of a display.
struct DisplayShare
{
    CRect rect; // presenter: the area on the screen; viewer: the picture, from (0, 0)
    int bitsPerPixel = 0;
    int displayId = 0;
};

struct SharedDisplay
{
    int displayId = kNoDisplay;
    DisplayWindowState windowState = DisplayWindowState::None;
    int bitsPerPixel = 0;
    CRect sharedRect;
    CRect requestedRect; // where the shared area was last asked to move
    CRect zbRect;        // given by the meeting-room product
    bool paused = false;
    bool hasData = false; // the viewer has decoded a picture
    CaptureCommand captureCommand = CaptureCommand::None;
    CaptureScreen captureScreen = CaptureScreen::None;
    CaptureMethod captureMethod = CaptureMethod::None;
    bool announced = false; // its sharing-start message has been sent
};

enum class HostInfoHint
{
    Changed = 0,        // with a display: its depth, or that it has data; without: whether the host is recovering
    SharingRequest = 1, // the local viewer's request to take over
    HostId = 2,         // the presenter, or what is shared of a display; data: the display, `added`
    PendingHost = 3,    // data: the display, if any
    Paused = 4,         // data: the display
    CaptureState = 5,   // capture method or window state; data: the display
    SecureDesktop = 6,
    SharedRectForPresenterWindow = 7, // the requested rectangle; data: the display
    StoppedSharingDisplay = 8,        // data: the display, `nextDisplayId`
    Requester = 9,
    RegionSelection = 10 // data: the display, `regionSelection`
};

struct HostInfoNote
{
    int displayId = kNoDisplay;
    bool added = false;             // the display was not listed before
    int nextDisplayId = kNoDisplay; // the new first display, when the first one alone was removed
    bool regionSelection = false;
};

class CHostInfo : public CObservable<HostInfoHint, HostInfoNote>
{
public:
    // Participant ids; 0 is nobody. The pending host is about to present; the requester asked the local presenter.
    std::uint32_t GetPresenterId() const { return m_presenterId; }
    std::uint32_t GetPendingHostId() const { return m_pendingHostId; }
    std::uint32_t GetRequesterId() const { return m_requesterId; }

    bool IsSharingRequestPending() const { return m_sharingRequestPending; }
    bool IsSlowViewerReported() const { return m_commands.IsSlowViewerReported(); }
    bool IsHostRecovering() const { return m_hostRecovering; }
    bool IsShowingSecureDesktop() const { return m_showingSecureDesktop; }

    // The presenter is choosing a region to share.
    bool GetRegionSelection() const { return m_regionSelection; }

    // The display whose capture view hides the top-most windows, or kNoDisplay.
    int GetHidingDisplayId() const { return m_hidingDisplayId; }
    CRect GetZBSharedRect() const { return m_zbSharedRect; }

    // In the order in which they were added.
    const std::vector<SharedDisplay>& GetDisplays() const { return m_displays; }
    int GetDisplayCount() const { return static_cast<int>(m_displays.size()); }
    bool IsDisplayShared(int displayId) const { return FindDisplayRecord(m_displays, displayId) != nullptr; }
    std::vector<int> GetUnannouncedDisplays() const;
    CRect GetFirstSharedRect() const { return m_displays.empty() ? CRect() : m_displays.front().sharedRect; }

    // The first display whose shared rectangle is touched, or kNoDisplay.
    int FindDisplayAt(const CRect& rect) const;

    // An unlisted display gives the defaults of SharedDisplay.
    CRect GetSharedRect(int displayId) const { return GetDisplay(displayId).sharedRect; }
    CRect GetRequestedSharedRect(int displayId) const { return GetDisplay(displayId).requestedRect; }
    CRect GetZBDisplayRect(int displayId) const { return GetDisplay(displayId).zbRect; }
    int GetBitsPerPixel(int displayId) const { return GetDisplay(displayId).bitsPerPixel; }
    bool IsDisplayPaused(int displayId) const { return GetDisplay(displayId).paused; }
    DisplayWindowState GetDisplayWindowState(int displayId) const { return GetDisplay(displayId).windowState; }
    CaptureCommand GetCaptureCommand(int displayId) const { return GetDisplay(displayId).captureCommand; }
    CaptureScreen GetCaptureScreen(int displayId) const { return GetDisplay(displayId).captureScreen; }
    CaptureMethod GetCaptureMethod(int displayId) const { return GetDisplay(displayId).captureMethod; }

    // With kAllDisplays: whether any has.
    bool HasDisplayData(int displayId) const;

    IScreenCaptureCommandModel& GetScreenCaptureCommandModel() const { return m_commands; }

    // Adds or updates a display. Another presenter starts with no displays and no shared windows; 0 stops the sharing.
    void SetHostInfo(std::uint32_t presenterId, const DisplayShare& share, bool resetPendingHost);

    // Both take kAllDisplays, and notify for each display. RemoveDisplay returns how many are left.
    int RemoveDisplay(int displayId);
    void SetDisplayCaptureCommand(CaptureCommand command, int displayId);

    // These notify every time, unless the display is unlisted.
    void SetRequestedSharedRect(const CRect& rect, int displayId);
    void SetBitsPerPixel(int bitsPerPixel, int displayId);
    void SetDisplayCaptureScreen(CaptureScreen request, int displayId);
    void SetCaptureMethod(CaptureMethod method, int displayId);
    void SetDisplayWindowState(DisplayWindowState state, int displayId);

    // These notify on a change.
    void SetDisplayPaused(bool paused, int displayId);
    void SetDisplayHasData(bool hasData, int displayId);

    // These notify every time.
    void SetPendingHost(std::uint32_t participantId, int displayId);
    void SetSharingRequestPending(bool pending)
    {
        SetAndNotify(m_sharingRequestPending, pending, Hint::SharingRequest);
    }
    void SetRequester(std::uint32_t participantId) { SetAndNotify(m_requesterId, participantId, Hint::Requester); }
    void SetHostRecovering(bool recovering) { SetAndNotify(m_hostRecovering, recovering); }
    void SetShowingSecureDesktop(bool showing) { SetAndNotify(m_showingSecureDesktop, showing, Hint::SecureDesktop); }

    // Asking for the selection while it is on turns it off.
    void ToggleRegionSelection(bool select, int displayId);

    // Notifies only when set.
    void SetSlowViewerReported(bool reported);

    // None of these notifies. An all-zero rectangle removes a shared window that is listed.
    void MarkDisplayAnnounced(int displayId);
    void SetZBDisplayRect(const CRect& rect, int displayId);
    void SetZBSharedRect(const CRect& rect) { m_zbSharedRect = rect; }
    void SetRegionSelection(bool select) { m_regionSelection = select; }
    void SetSlowViewerId(std::uint32_t participantId) { m_slowViewerId = participantId; }
    void SetSlowCapture(bool slow) { m_commands.m_slowCapture = slow; }
    void SetHidingDisplayId(int displayId) { m_hidingDisplayId = displayId; }
    void SetSharedWindow(const SharedWindow& window);

private:
    const SharedDisplay& GetDisplay(int displayId) const;

    // False when the display is unlisted.
    template <class Value>
    bool Store(Value SharedDisplay::*field, Value value, int displayId);

    std::uint32_t m_presenterId = 0;
    std::uint32_t m_pendingHostId = 0;
    std::uint32_t m_requesterId = 0;
    std::uint32_t m_slowViewerId = 0;
    bool m_sharingRequestPending = false;
    bool m_hostRecovering = false;
    bool m_showingSecureDesktop = false;
    bool m_regionSelection = false;
    int m_hidingDisplayId = kNoDisplay;
    CRect m_zbSharedRect;
    std::vector<SharedDisplay> m_displays;
    CScreenCaptureCommands m_commands{*this};
    CLogThrottles m_trace{kMostTracedLinesPerSecond}; // a server may name a presenter at every message
};

using IHostInfoModel = const CHostInfo;
using IHostInfoObserver = CObserver<CHostInfo>;

} // namespace CorvaneClient
