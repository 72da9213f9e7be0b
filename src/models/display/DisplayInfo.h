// Ties a window or an annotation overlay to one shared display.
#pragma once

namespace CorvaneClient
{

// A display id is the index of one of the presenter's monitors.
constexpr int kNoDisplay = -1;

// A window key is the index of one of the client's own windows, see InputStreamId.h.
constexpr int kNoWindowKey = -1;
constexpr int kAllWindows = -1; // for the operations that say so

constexpr bool SelectsWindow(int selection, int windowKey)
{
    return selection == kAllWindows || selection == windowKey;
}

constexpr int kNoMonitor = -1;

class CDisplayInfo
{
public:
    static constexpr int kNoViewValue = -1;

    virtual ~CDisplayInfo() = default;

    virtual int GetDisplayId() const { return m_displayId; }
    void SetDisplayId(int id) { m_displayId = id; }

    int GetWindowKey() const { return m_windowKey; }
    void SetWindowKey(int key) { m_windowKey = key; }

    virtual int GetViewValue() const { return kNoViewValue; }

    // The local monitor on which the display is shown.
    virtual int GetMonitorIndex() const { return kNoMonitor; }

private:
    int m_displayId = kNoDisplay;
    int m_windowKey = kNoWindowKey;
};

// The presenter has one window on each monitor, so the window key says it all.
class CPresenterDisplayInfo : public CDisplayInfo
{
public:
    int GetDisplayId() const override { return GetWindowKey(); }
    int GetViewValue() const override { return GetWindowKey(); }
    int GetMonitorIndex() const override { return GetWindowKey(); }
};

} // namespace CorvaneClient
