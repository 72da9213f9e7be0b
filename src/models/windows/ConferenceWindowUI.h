// A viewer's conference windows, at most one to a monitor: where each is, which of the presenter's displays it shows,
// and how. Windows are never removed, and a window's key is its index.
#pragma once

#include "framework/Geometry.h"
#include "models/Observer.h"
#include "models/display/DisplayInfo.h"

#include <vector>

namespace CorvaneClient
{

// The default values are what the getters answer for a key without a window.
struct SConferenceWindowEntry
{
    int windowKey = kNoWindowKey;
    int monitorIndex = kNoMonitor;
    CRect windowRect{}; // in screen coordinates
    bool visible = false;
    int displayId = kNoDisplay;
    bool fitToWindow = false;
    bool fullScreen = false;
    bool keepOnTop = false;
    bool displayFlag = false; // the thumbnails are collapsed
};

// The data is the window's key.
enum class ConferenceWindowHint
{
    FullScreen = 0,
    FitToWindow = 1,
    KeepOnTop = 2,
    Added = 3,
    Placement = 4, // the rectangle or the visibility
    DisplayId = 5,
    DisplayFlag = 6
};

class CConferenceWindowUI : public CObservable<ConferenceWindowHint, int>
{
public:
    int GetWindowCount() const { return static_cast<int>(m_windows.size()); }
    std::vector<SConferenceWindowEntry> GetWindows() const { return m_windows; }

    bool IsFitToWindow(int key) const { return Get(key).fitToWindow; }
    bool IsFullScreen(int key) const { return Get(key).fullScreen; }
    bool IsKeepOnTop(int key) const { return Get(key).keepOnTop; }
    bool GetDisplayFlag(int key) const { return Get(key).displayFlag; }
    CRect GetWindowRect(int key) const { return Get(key).windowRect; }
    bool IsWindowVisible(int key) const { return Get(key).visible; }
    int GetWindowDisplayId(int key) const { return Get(key).displayId; }
    int GetWindowMonitor(int key) const { return Get(key).monitorIndex; }

    // The key of the first such window, or kNoWindowKey.
    int FindWindowAtRect(const CRect& rect) const;
    int FindWindowOnMonitor(int monitorIndex) const;

    bool IsDisplayShownInVisibleWindow(int displayId) const;

    // A new window fits the picture to its size.
    void AddWindow(const CRect& rect, int monitorIndex, int displayId, bool show);

    // The key may be kAllWindows. Notified for each window that changes.
    void SetFitToWindow(bool fit, int key) { SetFlag(&Entry::fitToWindow, fit, key, Hint::FitToWindow); }
    void SetFullScreen(bool full, int key) { SetFlag(&Entry::fullScreen, full, key, Hint::FullScreen); }
    void SetKeepOnTop(bool onTop, int key) { SetFlag(&Entry::keepOnTop, onTop, key, Hint::KeepOnTop); }
    void SetDisplayFlag(bool collapsed, int key) { SetFlag(&Entry::displayFlag, collapsed, key, Hint::DisplayFlag); }

    // Notified on a change.
    void SetWindowDisplayId(int key, int displayId);

    // Notified every time.
    void SetWindowVisible(int key, bool visible);
    void SetWindowRectAndShow(int key, const CRect& rect);
    void SetWindowPlacement(int key, const CRect& rect, int monitorIndex, bool notify);

    // Hides the windows with just that rectangle or, when there is none, those on the monitor.
    void HideWindowAtRect(const CRect& rect, int monitorIndex);

private:
    using Entry = SConferenceWindowEntry;

    bool HasWindow(int key) const { return key >= 0 && key < GetWindowCount(); }
    Entry Get(int key) const { return HasWindow(key) ? m_windows[key] : Entry{}; }
    void SetFlag(bool Entry::*flag, bool value, int key, Hint hint);

    std::vector<Entry> m_windows;
};

using IConferenceWindowUIModel = const CConferenceWindowUI;
using IConferenceWindowUIObserver = CObserver<CConferenceWindowUI>;

} // namespace CorvaneClient
