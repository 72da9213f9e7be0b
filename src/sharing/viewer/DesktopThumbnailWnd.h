// One small picture of each of the presenter's displays beside the viewer's main view, when more than one is shared.
// Its frame tells whether its display is the one that the conference window shows; a click on it shows that display
// there, unless ink is being drawn or erased. User-interface thread only.
#pragma once

#include "controllers/windows/ViewerDisplayInfo.h"
#include "controls/ColorBorderStyle.h"
#include "controls/FollowingObserver.h"
#include "framework/Wnd.h"
#include "models/sharing/HostInfo.h"
#include "sharing/viewer/LayeredDisplayWindow.h"

#include <memory>

namespace CorvaneClient
{

// The display window of a thumbnail: it shows the picture, the hatching, the ink and the pointers, and takes no part
// in ink, pointers or remote control. A click on it selects its display.
class CThumbnailLayeredDisplayWindow : public CLayeredDisplayWindow
{
public:
    explicit CThumbnailLayeredDisplayWindow(const CDisplayInfo& displayInfo);

    // Asks the conference window of this window key to show this display, unless ink is under way.
    bool SelectDisplay() const;

protected:
    void UpdateCursorAtCurrentPosition() override {}
    void InflateForThumbnail(CRect& rect, int dx, int dy) const override { rect.InflateRect(dx, dy); }
    void UpdateCursor(CursorHint) override {}
    void UpdateRemoteControl(RemoteControlHint) override {}
    void UpdateBoard(QuelmBoardHint) override {}
    void UpdateCurrentTool(CurrentToolHint, const SToolUpdateData&) override {}

private:
    void OnLButtonDown();
    void OnLButtonUp();
    void OnMouseLeave();

    bool m_pressed = false;
};

class CDesktopThumbnailWnd : public CWnd
{
public:
    static constexpr UINT kControlId = 1234;
    static constexpr const wchar_t* kClassName = L"CorvaneDesktopThumbnail";
    static constexpr const wchar_t* kTitle = L"Presenter's desktop border";

    CDesktopThumbnailWnd(int displayId, int windowKey);
    ~CDesktopThumbnailWnd() override;

    bool CreateChild(CWindow parent, const CRect& rect = {});

    int GetDisplayId() const { return m_displayInfo.GetDisplayId(); }
    // Whether the conference window shows this thumbnail's display.
    bool IsCurrent() const;

    CThumbnailLayeredDisplayWindow& GetDisplayWindow() { return *m_displayWindow; }

    // Places the display window, with the display's aspect, centred in the frame.
    void LayOut();

private:
    int OnCreate();
    void OnDestroy();
    void OnPaint();
    void OnSize();
    void UpdateHostInfo(HostInfoHint hint);

    CViewerDisplayInfo m_displayInfo;
    CColorBorderStyle m_borderStyle;
    std::unique_ptr<CThumbnailLayeredDisplayWindow> m_displayWindow;

    CFollowingObserver<CHostInfo> m_hostInfo{this, &CDesktopThumbnailWnd::UpdateHostInfo};
};

} // namespace CorvaneClient
