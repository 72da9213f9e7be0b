// The part of the viewer's conference window that shows the presenter's desktop: a coloured frame filled by the
// display window of the display that the conference window follows. It replaces the display window when the
// conference window switches displays, and passes on the keys and wheel turns that the conference window receives.
// User-interface thread only.
#pragma once

#include "controls/TabbedColorBorderStyle.h"
#include "foundation/Timerable.h"
#include "framework/Wnd.h"
#include "models/display/DisplayInfo.h"
#include "models/remotecontrol/RemoteControl.h"
#include "sharing/viewer/LayeredDisplayWindow.h"

#include <memory>

namespace CorvaneClient
{

class CDrawDesktopBorderWnd : public CWnd, private CTimerable
{
public:
    static constexpr UINT kControlId = 1234;
    static constexpr const wchar_t* kClassName = L"CorvaneDesktopBorder";
    static constexpr const wchar_t* kTitle = L"Presenter's desktop border";

    // The window key is that of the conference window; no display is shown until SetDisplay.
    explicit CDrawDesktopBorderWnd(int windowKey);
    ~CDrawDesktopBorderWnd() override;

    bool CreateChild(CWindow parent, const CRect& rect = {});

    // Shows another display, with a display window of its own.
    void SetDisplay(int displayId);
    int GetDisplayId() const { return m_displayInfo.GetDisplayId(); }

    int GetBorderWidth() const { return m_borderStyle.GetBorderWidth(); }

    // Null while there is no display window.
    CLayeredDisplayWindow* GetDisplayWindow() const { return m_displayWindow.get(); }
    CRect GetDisplayClientRect() const;

    // Each does nothing while there is no display window.
    void ForwardKeyDown(UINT key);
    void ForwardKeyUp(UINT key);
    void ForwardMouseWheel(UINT flags, short wheel, CPoint screenPoint);

private:
    static constexpr int kLayoutTimer = 0;

    int OnCreate();
    void OnDestroy();
    void OnPaint();
    void OnSize();
    void OnTimer(int timerId) override;
    void CreateDisplayWindow();
    void DestroyDisplayWindow();
    void LayOut();
    bool HasDisplayWindow() const { return m_displayWindow && m_displayWindow->IsWindow(); }
    void UpdateRemoteControl(RemoteControlHint hint);

    CDisplayInfo m_displayInfo;
    CTabbedColorBorderStyle m_borderStyle;
    std::unique_ptr<CLayeredDisplayWindow> m_displayWindow;

    IRemoteControlObserver m_remoteControl{this, &CDrawDesktopBorderWnd::UpdateRemoteControl};
};

} // namespace CorvaneClient
