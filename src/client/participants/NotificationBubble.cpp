#include "client/participants/NotificationBubble.h"
#include "client/meetingroom/CorvaneCommunicationWnd.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "foundation/Log.h"
#include "framework/WinApp.h"
#include "models/display/DisplayInfo.h"
#include "registrations/LayoutMetrics.h"
#include "resources/frame/FrameIds.h"

namespace CorvaneClient
{

namespace
{

constexpr COLORREF kBackColour = RGB(240, 240, 240);
constexpr ScaledMetric kFontHeight{14};
constexpr ScaledMetric kTailHeight{20};
constexpr ScaledMetric kCornerDiameter{10};
constexpr ScaledMetric kTailInset{20};
constexpr ScaledMetric kTextIndent{14};
constexpr ScaledMetric kMargin{5};
constexpr ScaledMetric kCloseBoxSize{16};
constexpr ScaledMetric kTextWidth{250};
constexpr ScaledMetric kTailFillInset{2};
constexpr ScaledMetric kBorder{1};
constexpr int kFontWeight = 600;
constexpr COLORREF kOutlineColour = RGB(128, 128, 128);
// DT_EDITCONTROL breaks a word that is longer than a line, such as a name or an address without blanks.
constexpr UINT kDrawFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;
constexpr UINT kMeasureFormat = DT_CALCRECT | kDrawFormat;

CFont MakeFont()
{
    LOGFONTW font = GetLogFont(nullptr);
    font.lfHeight = kFontHeight;
    font.lfWeight = kFontWeight;
    return CFont(::CreateFontIndirectW(&font));
}

bool IsTailAbove(TipDirection direction)
{
    return direction == TipDirection::AboveLeft || direction == TipDirection::AboveRight;
}

bool IsTailLeft(TipDirection direction)
{
    return direction == TipDirection::AboveLeft || direction == TipDirection::BelowLeft;
}

void AddRect(CRgn& region, const CRect& rect)
{
    const CRgn row(::CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom));
    ::CombineRgn(region, region, row, RGN_OR);
}

} // namespace

CNotificationBubble::CNotificationBubble(const CDisplayInfo* owner)
    : m_font(MakeFont()),
      m_closeIcon(static_cast<HICON>(::LoadImageW(GetProgramModule(), MAKEINTRESOURCEW(IDI_BALLOON_CLOSE), IMAGE_ICON,
                                                  kCloseBoxSize, kCloseBoxSize, LR_SHARED))),
      m_owner(owner)
{
    On<WM_PAINT>(&CNotificationBubble::OnPaint);
    On<WM_ERASEBKGND>([] { return true; });
    On<WM_LBUTTONUP>(&CNotificationBubble::OnLButtonUp);
}

bool CNotificationBubble::Create(bool topMost)
{
    return CreateEx(WS_EX_TOOLWINDOW | (topMost ? WS_EX_TOPMOST : 0),
                    RegisterWindowClass(L"CorvaneNotificationBubble", 0, ::LoadCursorW(nullptr, IDC_ARROW)), {},
                    WS_POPUP | WS_CLIPCHILDREN, {}, nullptr);
}

void CNotificationBubble::RecalcLayout()
{
    int textHeight = 0;
    {
        CAutoDC dc(Handle());
        CAutoSelectObject font(dc, m_font.Get());
        CRect rect(m_tail.x, m_tail.y, m_tail.x + kTextWidth, m_tail.y + 1);
        ::DrawTextW(dc, m_text.c_str(), static_cast<int>(m_text.size()), &rect, kMeasureFormat);
        textHeight = rect.Height();
    }
    const int width = kTextWidth + kCloseBoxSize + 2 * kMargin + kTextIndent;
    const int tail = m_tipDirection == TipDirection::NoTail ? 0 : kTailHeight.Pixels();
    const int height = tail + kMargin + 2 * kMargin + 2 * kCloseBoxSize + textHeight;
    MoveWindow({m_tail.x, m_tail.y, m_tail.x + width, m_tail.y + height}, true);
}

// Row `row` of the tail: a right triangle whose point touches the window's edge, 20 in from its side.
void CNotificationBubble::AddTailRow(CRgn& outline, CRgn& fill, const CRect& client, int row) const
{
    const int left = IsTailLeft(m_tipDirection) ? client.left + kTailInset : client.right - kTailInset - row;
    const int right = IsTailLeft(m_tipDirection) ? client.left + kTailInset + row : client.right - kTailInset;
    const bool above = IsTailAbove(m_tipDirection);
    const int top = above ? client.top + row : client.bottom - row - 1;
    AddRect(outline, {left, top, right, top + 1});
    if (row > 2 * kTailFillInset)
    {
        const int fillTop = above ? top + 1 : top - 1;
        AddRect(fill, {left + kTailFillInset, fillTop, right - kTailFillInset, fillTop + 1});
    }
}

void CNotificationBubble::OnPaint()
{
    CPaintDC paint(Handle());
    const auto direction = static_cast<int>(m_tipDirection);
    if (direction < 0 || direction > static_cast<int>(TipDirection::NoTail))
    {
        LogError(L"NotificationBubble: Unknown tip direction [%d]", direction);
        return;
    }
    const CRect client = GetClientRect();
    CBufferedDC dc(paint, client);
    CRect body = client;
    if (IsTailAbove(m_tipDirection))
        body.top += kTailHeight;
    else if (m_tipDirection != TipDirection::NoTail)
        body.bottom -= kTailHeight;
    m_closeRect = {body.right - kMargin - kCloseBoxSize, body.top + kMargin, body.right - kMargin,
                   body.top + kMargin + kCloseBoxSize};

    CRgn outline(::CreateRoundRectRgn(body.left, body.top, body.right, body.bottom, kCornerDiameter, kCornerDiameter));
    CRgn fill(::CreateRoundRectRgn(body.left + kBorder, body.top + kBorder, body.right - kBorder, body.bottom - kBorder,
                                   kCornerDiameter, kCornerDiameter));
    if (m_tipDirection != TipDirection::NoTail)
        for (int row = 0; row < kTailHeight; ++row)
            AddTailRow(outline, fill, client, row);

    // What lies outside the outline shows the window's own colour; the balloon is meant to be seen on anything.
    dc.FillSolidRect(client, kBackColour);
    const CBrush outlineBrush(::CreateSolidBrush(kOutlineColour));
    const CBrush fillBrush(::CreateSolidBrush(kBackColour));
    ::FillRgn(dc, outline, outlineBrush);
    ::FillRgn(dc, fill, fillBrush);

    CAutoSelectObject font(dc, m_font.Get());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_textColor);
    // In the width that the text was measured in, so that it wraps into the lines that the balloon was sized for.
    const int textLeft = client.left + kTextIndent;
    dc.DrawText(m_text, {textLeft, body.top + kMargin + kCloseBoxSize, textLeft + kTextWidth, body.bottom},
                kDrawFormat);
    ::DrawIconEx(dc, m_closeRect.left, m_closeRect.top, m_closeIcon, m_closeRect.Width(), m_closeRect.Height(), 0,
                 nullptr, DI_NORMAL);
}

void CNotificationBubble::OnLButtonUp(UINT, CPoint point)
{
    Default();
    if (m_closeRect.PtInRect(point))
        return Show(false);
    if (m_kind == NotificationBubbleKind::MicrophoneRequest || m_kind == NotificationBubbleKind::ChatMessage)
    {
        OpenParticipantWindow();
        Show(false);
    }
    else if (m_kind == NotificationBubbleKind::HideOnClick)
    {
        Show(false);
    }
}

// The participant button of the owner's tab answers, and opens or closes the participant window. In the meeting
// room there is no tab, and from its 2.0 level on the communication window shows the window instead.
void CNotificationBubble::OpenParticipantWindow() const
{
    if (!g_pControllerManager || !m_owner)
        return;
    const CVardelIntegrationController* integration = g_pControllerManager->GetVardelIntegrationController(false);
    constexpr CVersion kLevel2(2, 0, 0, 0);
    if (g_pCommunicationWnd && integration &&
        g_pControllerManager->GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom &&
        integration->GetModel().GetMeetingRoomVersion() >= kLevel2)
        return g_pCommunicationWnd->ShowCorvaneWindow(WindowKind::ParticipantPopup, true, false);
    if (CCorvaneTabController* const tabs = g_pControllerManager->GetCorvaneTabController(false))
        tabs->ActivateParticipantsButton(m_owner->GetWindowKey());
}

} // namespace CorvaneClient
