// On a machine with more than one display, the presenter chooses which displays to share: the dialog draws their
// arrangement to scale and numbers them. A click chooses one, Control-clicks choose several; OK or a double click
// confirms. Identify shows each display's number big on the display itself.
#pragma once

#include "controllers/server/KeepAliveSender.h"
#include "controls/AutoHatching.h"
#include "foundation/Timerable.h"
#include "framework/Wnd.h"

#include <functional>
#include <memory>
#include <vector>

namespace CorvaneClient
{

// A display's number, big, in the middle of the display, for three seconds or until clicked.
class CIdentifyWindow : public CWnd
{
public:
    static constexpr int kSize = 300;

    CIdentifyWindow(std::wstring text, std::function<void()> closeAll);
    bool Create(const CRect& display, CWindow parent);

private:
    int OnCreate();
    void OnPaint();

    const std::wstring m_text;
    const std::function<void()> m_closeAll;
};

// Opened from the meeting settings while presenting, it is hatched out of what the viewers see.
class CMultiMonitorDlg : public CAutoHatchingDialog, private CTimerable
{
public:
    explicit CMultiMonitorDlg(CWindow parent);
    ~CMultiMonitorDlg() override;

    // The displays' rectangles (virtual-screen coordinates) scaled into `area`, centred, each shrunk by a margin.
    static std::vector<CRect> ScaleMonitorRects(const CRect& area, const std::vector<CRect>& monitors);
    // Black numbers on a light desktop colour, white ones on a dark one.
    static COLORREF GetNumberColour(COLORREF background);
    // A click without Control chooses only `index`; with Control it toggles `index`, but never empties the selection.
    static void ClickMonitor(std::vector<int>& selection, int index, bool control);

    const std::vector<int>& GetSelection() const { return m_selection; }

private:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnPaint();
    void OnLButtonDown(UINT keys, CPoint point);
    void OnLButtonDblClk(UINT keys, CPoint point);
    void OnLButtonUp(UINT keys, CPoint point);
    void OnMove();
    void OnTimer(int timerId) override;
    void OnIdentify();
    void CloseIdentifyWindows();
    void LayOut();
    int MonitorAt(CPoint point) const;
    CRect GetDrawingArea() const;
    void RepaintDrawing() const;

    std::vector<CRect> m_monitorRects; // client coordinates, made at the first paint
    std::vector<std::unique_ptr<CIdentifyWindow>> m_identifyWindows;
    std::vector<int> m_selection;
    CKeepAliveSender m_keepAliveSender;
    bool m_confirmPending = false;
};

} // namespace CorvaneClient
