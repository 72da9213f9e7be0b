/*
 * Moves and sizes a dialog's controls by their current window rectangles, so each step builds on
 * the positions and widths that earlier steps left behind. Texts and fonts must therefore be final
 * before buttons are sized, and buttons sized before they are lined up. The last functions deal
 * with whole windows: their size for a given client area, the caption height, and the monitor a
 * dialog opens on.
 */
#include "controls/ControlPlacement.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/display/MonitorController.h"
#include "controls/ControlSizing.h"
#include "foundation/WindowHelpers.h"
#include "registrations/LayoutMetrics.h"

#include <ranges>

namespace CorvaneClient
{

namespace
{
// Empty unless the meeting-room product drives the client and has named a display.
CRect GetMeetingRoomDisplay()
{
    // Either controller may be absent, and then the result is the empty rectangle that
    // CenterDialogOnVardelMonitor takes as a sign to use the parent's monitor.
    const auto* monitors = g_pControllerManager->GetMonitorController(false);
    const auto* integration = g_pControllerManager->GetVardelIntegrationController(false);
    if (!monitors || !integration || !monitors->GetModel().IsCurrentMonitorValid() ||
        integration->GetModel().GetIntegrationMode() == IntegrationMode::None)
        return {};
    return monitors->GetModel().GetCurrentMonitorRect();
}
} // namespace

int WidthOf(CWindow control)
{
    return control.GetWindowRect().Width();
}

int HeightOf(CWindow control)
{
    return control.GetWindowRect().Height();
}

int RightOf(CWindow control)
{
    return control.GetRectInParent().right;
}

int BottomOf(CWindow control)
{
    return control.GetRectInParent().bottom;
}

int WidestOf(const std::vector<CWindow>& controls)
{
    int widest = 0;
    for (const CWindow control : controls)
        widest = std::max(widest, WidthOf(control));
    return widest;
}

void MoveLeftEdgeTo(CWindow control, int left)
{
    control.SetPosition({left, control.GetRectInParent().top});
}

void MoveRightEdgeTo(CWindow control, int right)
{
    MoveLeftEdgeTo(control, right - WidthOf(control));
}

void MoveTopEdgeTo(CWindow control, int top)
{
    control.SetPosition({control.GetRectInParent().left, top});
}

void StretchTo(CWindow control, int right)
{
    const CRect rect = control.GetRectInParent();
    control.SetSize({right - rect.left, rect.Height()});
}

void PlaceButtonsAtRight(const std::vector<CWindow>& buttons, int right, int gap)
{
    // Going backwards lets the last button take the right edge. With right at 300, a gap of 6 and
    // final widths of 75 and 80, the second spans 220 to 300 and the first 139 to 214. Sizing
    // comes before moving, because the move subtracts the button's width.
    for (const CWindow button : buttons | std::views::reverse)
    {
        SizeButtonToText(button);
        MoveRightEdgeTo(button, right);
        right -= WidthOf(button) + gap;
    }
}

void CenterInRow(const std::vector<CWindow>& controls, int gap)
{
    // Starting at minus one gap cancels the gap added after the last control. Widths of 80 and 100
    // with a gap of 10 give 190, so in a parent 400 wide the row starts at 105 and ends at 295.
    // The list must not be empty, as its first control supplies the parent.
    int width = -gap;
    for (const CWindow control : controls)
        width += WidthOf(control) + gap;

    int left = (controls.front().GetParent().GetClientRect().Width() - width) / 2;
    for (const CWindow control : controls)
    {
        MoveLeftEdgeTo(control, left);
        left += WidthOf(control) + gap;
    }
}

void CenterButtons(const std::vector<CWindow>& buttons, int gap)
{
    for (const CWindow button : buttons)
        SizeButtonToText(button);
    CenterInRow(buttons, gap);
}

CSize GetWindowSizeForClient(CWindow window, CSize client)
{
    CRect rect(CPoint(), client);
    // The frame grows outwards from the client rectangle, so left and top can become negative and
    // just the size is of use. FALSE means that no menu bar is counted.
    AdjustWindowRectEx(&rect, window.GetStyle(), FALSE, window.GetExStyle());
    return rect.Size();
}

void SetClientSize(CWindow window, CSize client)
{
    window.SetSize(GetWindowSizeForClient(window, client));
}

int GetScaledCaptionHeight(int fallback)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
        return fallback;
    return ScaleToScreenDpi(metrics.iCaptionHeight);
}

void CenterDialogOnVardelMonitor(CWindow dialog)
{
    if (const CRect display = GetMeetingRoomDisplay(); !display.IsRectEmpty())
        MoveWindowOntoMonitorOfRect(display, dialog);
    else
        MoveWindowOntoParentMonitor(dialog);
}

} // namespace CorvaneClient
