/*
 * Two subscriptions to the remote-control model drive the tag: one turns mouse presses and
 * releases into the flipped state, the other shows or hides the window. Neither moves it: a new
 * anchor or flip takes effect at the next Reposition that goes through.
 */
#include "sharing/viewer/TelePointer.h"

#include "controllers/ControllerManager.h"
#include "controllers/remotecontrol/RemoteControlController.h"

namespace CorvaneClient
{

namespace
{
constexpr int kFontHeight = 14;
constexpr CSize kTextPadding{20, 10};
constexpr CSize kFlippedGap{20, 20};
constexpr CSize kFlippedPadding{40, 30};
constexpr int kFlipPointOffset = 15;
} // namespace

CTelePointer::CTelePointer()
{
    LOGFONTW description = GetLogFont(nullptr);
    description.lfHeight = kFontHeight;
    description.lfWeight = FW_SEMIBOLD;
    m_font = CFont(::CreateFontIndirectW(&description));

    On<WM_PAINT>(&CTelePointer::OnPaint);
    On<WM_ERASEBKGND>([] { return true; });
    if (g_pControllerManager)
    {
        m_remoteControl.Subscribe(g_pControllerManager->GetRemoteControlController(false), NotifyNow::Yes);
        m_shown.Subscribe(g_pControllerManager->GetRemoteControlController(false));
    }
}

void CTelePointer::SetText(const std::wstring& text)
{
    if (text == m_text)
        return;
    m_text = text;
    const CAutoScreenDC screen;
    const CAutoSelectObject font(screen, m_font);
    // Measured in the font that OnPaint selects, as the placement is computed from this size.
    m_textSize = screen.GetTextExtent(m_text);
    // Forced, because the size changed though the anchor may not have.
    Reposition(true);
}

CRect CTelePointer::GetPlacement(CPoint anchor) const
{
    // For an anchor at (500, 300) and a text of 80 by 14, the flipped tag spans (380, 256) to
    // (480, 280): 100 by 24, the same size as unflipped.
    if (m_flipped && anchor.x < m_flipPoint.x)
        return {anchor.x - m_textSize.cx - kFlippedPadding.cx, anchor.y - m_textSize.cy - kFlippedPadding.cy,
                anchor.x - kFlippedGap.cx, anchor.y - kFlippedGap.cy};
    return {anchor, m_textSize + kTextPadding};
}

void CTelePointer::Reposition(bool force)
{
    if (!force && m_anchor == m_lastPlacedAnchor)
        return;
    m_lastPlacedAnchor = m_anchor;
    if (!IsWindow() || !m_positioned)
        return;
    MoveWindow(GetPlacement(m_anchor));
    Invalidate(true);
    ShowWindow(SW_SHOWNOACTIVATE);
}

void CTelePointer::OnPaint()
{
    const CPaintDC dc(Handle());
    const CRect client = GetClientRect();
    // The erase handler paints nothing, so the whole client area is filled here.
    dc.FillSolidRect(client, kBackground);
    const CAutoSelectObject font(dc, m_font);
    ::SetTextColor(dc, RGB(255, 255, 255));
    ::SetBkColor(dc, kBackground);
    ::SetBkMode(dc, OPAQUE);
    // Without DT_NOPREFIX, an ampersand in the name would underline the next letter.
    dc.DrawText(m_text, client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void CTelePointer::UpdateRemoteControl(RemoteControlHint hint)
{
    const IRemoteControlModel& model = *m_remoteControl.GetModel();
    const CRemoteControlMouseMessage& mouse = model.GetLastMouseMessage();
    if (mouse.eventType == MOUSEEVENTF_LEFTDOWN && !mouse.IsWheelTurn())
    {
        const CPoint press(mouse.x, mouse.y);
        m_flipped = true;
        // With no mapping, a press at (200, 100) gives (215, 115): an anchor still at the press is
        // already left of it and flips, and one at x = 215 or beyond does not.
        m_flipPoint = (m_recordMapping ? m_recordMapping(press) : press) + CSize(kFlipPointOffset, kFlipPointOffset);
    }
    else if (mouse.eventType == MOUSEEVENTF_LEFTUP)
        m_flipped = false;
    // Comes last, since the message read above may still be a press that has just set the flip.
    if (hint == RemoteControlHint::RemoteId)
        m_flipped = false;
}

void CTelePointer::ShowIfControlled(RemoteControlHint hint)
{
    const IRemoteControlModel* const model = m_shown.GetModel();
    if (!IsWindow() || !model)
        return;
    // Hints other than the two below leave the window as it is.
    const bool controlled = model->IsControlActive() && m_positioned;
    if (hint == RemoteControlHint::Paused)
        ShowWindow(controlled && !model->IsPaused() ? SW_SHOWNOACTIVATE : SW_HIDE);
    else if (hint == RemoteControlHint::RemoteId)
        ShowWindow(controlled ? SW_SHOWNOACTIVATE : SW_HIDE);
}

} // namespace CorvaneClient
