/*
 * Packs a screen rectangle and its monitor for WM_COPYDATA: SetRect fills the payload, then
 * FillCopyData points the descriptor at it.
 */
#include "models/display/AutoCaptureArea.h"

#include "registrations/RegisteredMessages.h"

namespace CorvaneClient
{

void AutoCaptureArea::SetRect(const CRect& rect)
{
    // The top left corner decides, or the monitor nearest to it.
    const HMONITOR monitor = ::MonitorFromPoint(rect.TopLeft(), MONITOR_DEFAULTTONEAREST);
    m_payload = {HandleToLong(monitor), rect.left, rect.right, rect.top, rect.bottom, 0};
}

void AutoCaptureArea::FillCopyData(COPYDATASTRUCT& descriptor)
{
    descriptor = {uiAutoCapture_G.Id(), GetDataSize(), &m_payload};
}

} // namespace CorvaneClient
