// What the conference window paints between its children: the meeting panel, or one of the notices that stand in
// for the presenter's desktop.
#include "client/conference/ConferenceWindow.h"
#include "client/conference/ConferenceWindowMetrics.h"

#include "client/shell/ClientApp.h"
#include "controllers/ControllerManager.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/sharing/ImageDecompressorController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/CorvaneToolbarController.h"
#include "localisation/LocalizedString.h"

#include <algorithm>

namespace CorvaneClient
{

using namespace ConferenceMetrics;

namespace
{
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kMeetingRoomGrey = RGB(153, 153, 153);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kFrameGrey = RGB(128, 128, 128);
constexpr COLORREF kSeparatorGrey = RGB(192, 192, 192);
constexpr COLORREF kHostTextRed = RGB(255, 0, 0);
constexpr COLORREF kHostTextYellow = RGB(255, 255, 0);
// DT_NOPREFIX keeps an ampersand in a translated text or a participant's name as it is; without it
// DrawText would swallow the character and underline the next one.
constexpr UINT kWrapped = DT_WORDBREAK | DT_NOPREFIX;
constexpr UINT kOneLine = DT_SINGLELINE | DT_NOPREFIX;
// A word longer than the line is broken too.
constexpr UINT kWrappedWhole = kWrapped | DT_EDITCONTROL;

// The explanation without its headline: the meeting room's notice and the panel's lost text each
// draw the headline themselves and put this below it.
std::wstring GetPresenterLostDetail()
{
    return LoadLocalizedString(
        L"This could be a temporary problem. Please wait for the presenter to join the meeting again. \n\nIf the "
        L"presenter doesn't join, you can start sharing your desktop.",
        L"context: presenter lost his network connection; if he doesn't return, you can share your desktop");
}

void DrawVerticalLine(CDC dc, int x, int top, int bottom, COLORREF colour)
{
    const CAutoPen pen(dc, PS_SOLID, 1, colour);
    dc.DrawLine({x, top}, {x, bottom});
}

void DrawHorizontalLine(CDC dc, int left, int right, int y, COLORREF colour)
{
    const CAutoPen pen(dc, PS_SOLID, 1, colour);
    dc.DrawLine({left, y}, {right, y});
}

// The height of a line in the selected font.
int GetLineHeight(CDC dc)
{
    // tmHeight is ascent plus descent, so callers that stack lines add their own gap. The caller
    // must have selected its font into the dc first.
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return metrics.tmHeight;
}

void DrawFrame(CDC dc, const CRect& rect, COLORREF colour)
{
    const CAutoPen pen(dc, PS_SOLID, 1, colour);
    // Rectangle fills its inside with the selected brush. The hollow brush leaves what was painted
    // there before, so a caller may fill an area first and frame it afterwards. The right and
    // bottom edges are exclusive: a rect from 0 to 100 has its right line at column 99, within the
    // rect.
    const CAutoSelectObject brush(dc, NULL_BRUSH);
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
}
} // namespace

void CConferenceWindow::OnPaint()
{
    // UpdateParticipantList asks for repaints through this same object. It is told before any
    // drawing starts, so a request raised while painting comes after this call.
    m_participantRepaint.Painted();
    const CPaintDC paint(Handle());
    const Face face = ChooseFace();
    // With a picture present, the desktop face is little more than a flat fill and goes straight
    // to the screen. The other faces, and the desktop face while waiting, draw text and frames
    // over their fills, which would flicker without the buffer.
    if (face == Face::Desktop && !IsWaiting())
        return Paint(paint, face);

    const CBufferedDC buffer(paint, GetClientRect());
    Paint(buffer, face);
}

// While nobody presents, one about to keeps the meeting panel up, the chat that the user may be typing in with it, and
// the panel says whom it waits for: he may take seconds to start, or never start.
CConferenceWindow::Face CConferenceWindow::ChooseFace() const
{
    // The order of the tests decides where several hold. A pending presenter alone does not count
    // here, so the panel stays; the user's own presenting comes before a lost connection, and a
    // lost connection before a secure operation.
    if (!HasPresenter())
        return Face::MeetingPanel;
    const IHostInfoModel& hostInfo = g_pControllerManager->GetHostInfoClientController()->GetModel();
    // An id of 0 stands for no presenter, so it must not match a local id that is 0 as well.
    if (hostInfo.GetPresenterId() != 0 && hostInfo.GetPresenterId() == g_pControllerManager->GetMyUserId())
        return Face::LocalPresenter;
    if (IsPresenterReconnecting())
        return Face::PresenterLost;
    if (hostInfo.IsShowingSecureDesktop())
        return Face::SecureDesktop;
    return Face::Desktop;
}

// Nothing of the presenter's desktop has arrived yet, or the presenter has still to start.
bool CConferenceWindow::IsWaiting() const
{
    // The decompressor may be null here; then the display data of the host info alone tells
    // whether a picture has arrived.
    const CImageDecompressorController* decompressor = g_pControllerManager->GetImageDecompressorController(false);
    const bool decoded = (decompressor && decompressor->GetModel().HasDecoded(kAllDisplays)) ||
                         g_pControllerManager->GetHostInfoClientController()->GetModel().HasDisplayData(kAllDisplays);
    // A pending presenter counts as waiting even when a picture is there. If 5 presents with a
    // decoded desktop and 7 is pending, the window shows the waiting box, and GetWaitingText names
    // 7.
    return !decoded || IsPresenterPending();
}

void CConferenceWindow::Paint(CDC dc, Face face)
{
    const CRect client = GetClientRect();
    // The helpers below rely on this mode and on the black text colour. In opaque mode each text
    // would carry a block of background colour over the fill behind it.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kBlack);
    const COLORREF background = GetClientMode() == ClientMode::MeetingRoom ? kMeetingRoomGrey : kWhite;
    // Only the meeting panel has the share button; the others are painted without it.
    if (face != Face::MeetingPanel && face != Face::PresenterLost)
        PlaceShareButton(-1);
    switch (face)
    {
    case Face::MeetingPanel:
    case Face::PresenterLost:
        dc.FillSolidRect(client, background);
        // The meeting room gets the whole explanation as one centred notice on its grey, and
        // nothing of the panel is painted.
        if (face == Face::PresenterLost && GetClientMode() == ClientMode::MeetingRoom)
        {
            const std::wstring text = LoadLocalizedString(L"Presenter Connection Lost") + L"\n\n " +
                                      LoadLocalizedString(L"The presenter's connection has been lost.") + L"\n\n" +
                                      GetPresenterLostDetail();
            // The general hiding above leaves out the lost face, because its panel form may need
            // the button, so this form hides it itself.
            PlaceShareButton(-1);
            PaintCentredNotice(dc, text, kMeetingRoomLostTextTop);
            break;
        }
        PaintOuterFrame(dc);
        PaintMeetingPanel(dc, face == Face::PresenterLost);
        break;
    case Face::LocalPresenter: {
        dc.FillSolidRect(client, kHostTextYellow);
        const CAutoSelectObject font(dc, m_largeBoldFont);
        SetTextColor(dc, kHostTextRed);
        dc.DrawText(L"We're the host", client, kOneLine | DT_CENTER | DT_VCENTER);
        break;
    }
    case Face::SecureDesktop: {
        dc.FillSolidRect(client, kWhite);
        m_collapseButton.Show(false);
        const CRemoteControlController* remoteControl = g_pControllerManager->GetRemoteControlController(false);
        // The user counts as in control when control is active and the controlling id is his own.
        // Without a remote control controller he gets the viewer's text.
        const bool inControl = remoteControl && remoteControl->GetModel().IsControlActive() &&
                               remoteControl->GetModel().GetRemoteId() == g_pControllerManager->GetMyUserId();
        const std::wstring text =
            inControl ? LoadLocalizedString(L"A secure operation has started. The user at the remote computer must "
                                            L"confirm this operation before remote control can continue.")
                      : LoadLocalizedString(L"The presenter is performing a secure operation. The desktop won't be "
                                            L"updated until the operation is complete.");
        PaintCentredNotice(dc, text, GetTopStripHeight() + kSecureTextBelowTab);
        break;
    }
    case Face::Waiting:
    case Face::Desktop:
        // Waiting is asked for afresh, as it is not part of the face that ChooseFace returns for a
        // desktop.
        PaintDesktopFace(dc, IsWaiting());
        break;
    }
}

// The height of what stands over the top of the client area: the toolbar while no picture has arrived, else the tab.
int CConferenceWindow::GetTopStripHeight() const
{
    const CCorvaneToolbarController* toolbar = g_pControllerManager->GetCorvaneToolbarController(false);
    // The result is a distance from the client's top, not a coordinate. With the client's top at
    // 0, a toolbar whose bottom is at 40 gives 40, and one whose bottom is at -5 gives 0. In the
    // meeting room the tab is measured even while a toolbar is shown.
    if (toolbar && toolbar->GetModel().IsToolbarShown() && GetClientMode() != ClientMode::MeetingRoom)
        return std::max(0, static_cast<int>(toolbar->GetModel().GetToolbarRect().bottom - GetClientRect().top));
    const ICorvaneTabModel& tab = g_pControllerManager->GetCorvaneTabController()->GetModel();
    return tab.GetTabRect(TabFrame::Tab, GetDisplayId()).Height();
}

void CConferenceWindow::PaintCentredNotice(CDC dc, const std::wstring& text, int top) const
{
    const CRect client = GetClientRect();
    const CAutoSelectObject font(dc, m_largeBoldFont);
    // The text is centred across the window only; downwards it starts `top` pixels below the
    // client's top and is cut off at the client's bottom.
    dc.DrawText(text, {client.left + kMargin, client.top + top, client.right - kMargin, client.bottom},
                kWrapped | DT_CENTER);
}

// One grey pixel all round, its top a little lower, below the toolbar's edge.
void CConferenceWindow::PaintOuterFrame(CDC dc) const
{
    if (GetClientMode() == ClientMode::MeetingRoom)
        return;
    CRect frame = GetClientRect();
    // Whole multiples of the design resolution count, with one pixel as the least: at one and a
    // half times that resolution the frame is lowered by 1, at twice by 2, and below it still by
    // 1.
    frame.top += std::max(1, GetScreenDpiX() / kDesignDpi);
    DrawFrame(dc, frame, kFrameGrey);
}

// The two directions differ. Hiding takes away the help link and the share, invite and knock
// buttons, while showing brings back the help link alone. The share button returns through
// PlaceShareButton, which knows its position.
void CConferenceWindow::ShowPanelButtons(bool shown) const
{
    m_helpLink.Show(shown);
    if (!shown)
    {
        if (m_shareButton)
            m_shareButton->Show(false);
        m_inviteButton.Show(false);
        m_knockButton.Show(false);
    }
}

void CConferenceWindow::PaintMeetingPanel(CDC dc, bool presenterLost)
{
    if (m_chatBubble && m_chatBubble->IsVisible())
        m_chatBubble->Show(false);
    // The fill comes first, as it would wipe out the frame, logo and texts that follow.
    dc.FillSolidRect(m_layout.panel, kWhite);
    DrawFrame(dc, m_layout.panel, kFrameGrey);
    if (m_logo)
    {
        const CAutoCompatibleDC logo(dc);
        const CAutoSelectObject bitmap(logo, m_logo);
        const CSize source = GetBitmapSize(m_logo);
        // HALFTONE averages the source pixels when the logo is scaled to its place in the layout;
        // the default mode would drop whole rows and columns when shrinking it.
        SetStretchBltMode(dc, HALFTONE);
        StretchBlt(dc, m_layout.logo.left, m_layout.logo.top, m_layout.logo.Width(), m_layout.logo.Height(), logo, 0, 0,
                   source.cx, source.cy, SRCCOPY);
    }

    // A lost connection takes precedence over a pending presenter. Each of the three branches
    // places or hides the share button on every path, which Paint leaves to them for this face.
    if (presenterLost)
        PaintPresenterLostText(dc);
    else if (IsPresenterPending())
        PaintPendingPresenter(dc);
    else
        PaintMeetingName(dc);
    PlaceHelpLink();
    PaintParticipants(dc);

    // The panel says it all: a chat notice would only repeat it.
    if (CConversationDataController* conversations = g_pControllerManager->GetConversationDataController(false))
        conversations->SetChatWindowShown(false);
}

void CConferenceWindow::PaintMeetingName(CDC dc)
{
    const CRect& text = m_layout.meetingText;
    const bool chat = IsChatEnabled();
    const bool audio = IsAudioAvailable();
    const std::wstring label = LoadLocalizedString(L"Meeting: ", L"context: end space is deliberate");
    const std::wstring name = g_pControllerManager->GetConferenceInfoController()->GetModel().GetShownConferenceName();

    int labelWidth = 0;
    int lineHeight = 0;
    {
        // Label and name use different fonts, so each is measured with its own font selected. The
        // inner scope ends the label's selection before the bold font is selected.
        const CAutoSelectObject font(dc, m_largeFont);
        labelWidth = dc.GetTextExtent(label).cx;
        lineHeight = GetLineHeight(dc);
        dc.DrawText(label, {text.left, text.top, text.right, text.top + lineHeight}, kOneLine);
    }
    const CAutoSelectObject font(dc, m_largeBoldFont);
    lineHeight = std::max(lineHeight, GetLineHeight(dc));
    CRect nameRect{text.left + labelWidth, text.top, text.right, text.top + lineHeight};
    // If the name starts at 100, is 250 wide and the text area ends at 300, it would reach 350 and
    // so wraps. With chat or audio it stays on the label's line, and an ellipsis shortens it if
    // need be.
    if (nameRect.left + dc.GetTextExtent(name).cx > text.right && !chat && !audio)
    {
        // A long name gets a line of its own.
        const int top = text.top + lineHeight + kNameWrapGap;
        nameRect = {text.left + kNameWrapIndent, top, text.right, top + std::max<int>(kNameWrapHeight, lineHeight)};
    }
    else if (!chat && audio)
    {
        // With audio but no chat, the name may run beyond the meeting text's own edge, up to the
        // panel's margin.
        nameRect.right = m_layout.panel.right - kMargin;
    }
    dc.DrawText(name, nameRect, kOneLine | DT_END_ELLIPSIS);
    // With chat, neither the button nor the hint about waiting for others is shown.
    if (chat)
        return PlaceShareButton(-1);

    // Where audio is available, the button goes below the audio area instead of the name. The hint
    // is then offset from the button's top, so the two move together.
    const int top = (audio ? m_layout.audio.bottom : nameRect.bottom) + kShareButtonBelowName;
    PlaceShareButton(top);
    const CAutoSelectObject normal(dc, m_normalFont);
    const std::wstring hint =
        LoadLocalizedString(L"To see someone else's desktop, simply wait for them to start sharing.");
    dc.DrawText(hint, {text.left, top + kHintBelowShareButton, text.right, text.bottom}, kWrapped);
}

// The waiting text in place of the meeting's name, and no Share button, as somebody else is about to share.
void CConferenceWindow::PaintPendingPresenter(CDC dc)
{
    PlaceShareButton(-1);
    const CRect& text = m_layout.meetingText;
    const CAutoSelectObject font(dc, m_largeBoldFont);
    dc.DrawText(GetWaitingText(), {text.left, text.top, text.right, text.top + GetLineHeight(dc)},
                kOneLine | DT_END_ELLIPSIS);
}

// The first line of the meeting text, "Meeting: " and the name, across the panel, in client coordinates.
CRect CConferenceWindow::GetMeetingNameLine() const
{
    // It measures with a dc of its own, so it does not depend on a paint in progress. The height
    // is the greater of the two fonts', as in PaintMeetingName; a change to the fonts there must
    // be made here too. A name that wrapped lies below this line.
    const CAutoDC dc(*this);
    int lineHeight = 0;
    for (const HFONT font : {m_largeFont.Get(), m_largeBoldFont.Get()})
    {
        const CAutoSelectObject selected(dc, font);
        lineHeight = std::max(lineHeight, GetLineHeight(dc));
    }
    const CRect& text = m_layout.meetingText;
    return {text.left, text.top, text.right, text.top + lineHeight};
}

// At `top` below the meeting text's left edge; a negative top hides it, as the panel with chat has no room for it.
void CConferenceWindow::PlaceShareButton(int top)
{
    if (!m_shareButton)
        return;
    if (top < 0)
        return m_shareButton->Show(false);
    const CRect place = m_shareButton->GetRectInParent();
    const CPoint at(m_layout.meetingText.left, top);
    // This must be worked out before the move and the show below, after which both tests would be
    // false and the bubbles would not be placed again.
    const bool moved = place.TopLeft() != at || !m_shareButton->IsVisible();
    // This runs on every paint of the panel, so a button that is already in place is left alone.
    if (place.TopLeft() != at)
        m_shareButton->MoveWindow({at, place.Size()});
    // Showing without activation leaves the keyboard focus where it is, for instance in another
    // window.
    if (!m_shareButton->IsVisible())
        m_shareButton->ShowWindow(SW_SHOWNOACTIVATE);
    // The notification list before a share keeps clear of the button, which only painting places.
    if (moved && m_notificationBubble && m_notificationBubble->IsVisible())
        PlaceBubblesAtTab();
}

void CConferenceWindow::PaintPresenterLostText(CDC dc)
{
    CRect text = m_layout.meetingText;
    if (IsAudioAvailable())
        text.right = m_layout.panel.right - kMargin;
    const std::wstring title = LoadLocalizedString(L"The presenter's connection has been lost.");
    int bottom = 0;
    {
        const CAutoSelectObject font(dc, m_largeBoldFont);
        // The title is measured with the width and flags it is drawn with, so a title that wraps
        // to two lines pushes down what follows.
        const CSize size = dc.MeasureText(title, text.Width(), kWrapped);
        dc.DrawText(title, text, kWrapped);
        bottom = text.top + size.cy;
    }
    // With chat, the title stands alone: neither the detail nor the share button is shown.
    if (IsChatEnabled())
        return PlaceShareButton(-1);
    // The detail starts below whichever reaches lower. With the title ending at 120 and the audio
    // area at 200, it starts at 200 plus the gap; without audio, at 120 plus the gap.
    const int top = std::max<int>(bottom, IsAudioAvailable() ? m_layout.audio.bottom : 0) + kPresenterLostGap;
    const CAutoSelectObject font(dc, m_normalFont);
    const std::wstring detail = GetPresenterLostDetail();
    dc.DrawText(detail, {text.left, top, text.right, m_layout.meetingText.bottom}, kWrapped);
    PlaceShareButton(top + dc.MeasureText(detail, text.Width(), kWrapped).cy + kPresenterLostGap);
}

void CConferenceWindow::PaintParticipants(CDC dc)
{
    const CRect& area = m_layout.participants;
    const bool chat = IsChatEnabled();
    const bool portalUser =
        !g_pControllerManager->GetMasterServerConnectionController()->GetDataModel().GetPortalUserName().empty();
    const CParticipantListController* participants = g_pControllerManager->GetParticipantListController(false);
    // Without a participant list controller the caption shows a count of 0.
    const int count = participants ? participants->GetModel().GetParticipantCount() : 0;

    const int captionLeft = chat ? area.left : area.left + kMargin;
    {
        const CAutoSelectObject font(dc, m_boldFont);
        const int top = area.top + kParticipantsCaptionInset;
        // The caption's rectangle is at least one line of the bold font high, so a large font is
        // not cut off by the fixed distance to the list.
        dc.DrawText(
            FormatLocalized(L"Participants: %d", count),
            {captionLeft, top, area.right,
             std::max<int>(top + GetLineHeight(dc), area.top + kParticipantsListTop - kParticipantsCaptionInset)},
            kOneLine | DT_END_ELLIPSIS);
    }
    const int listTop = area.top + kParticipantsListTop;
    // A portal user has nothing kept free below the list, and no separators either. For others the
    // space depends on whether chat shares the panel.
    const int listBottom = area.bottom - (portalUser ? 0 : chat ? kListBottomReserveWithChat : kListBottomReserve);
    // The divider stands on the side where the rest of the panel is: right of the list with chat,
    // at the list's left edge without it.
    if (chat)
        DrawVerticalLine(dc, area.right + kMargin, area.top, area.bottom, kFrameGrey);
    else
        DrawVerticalLine(dc, area.left, area.top, area.bottom, kFrameGrey);
    if (!portalUser)
    {
        DrawHorizontalLine(dc, captionLeft, area.right, listTop - kSeparatorAbove, kSeparatorGrey);
        DrawHorizontalLine(dc, captionLeft, area.right, listBottom + (chat ? kSeparatorBelowWithChat : kSeparatorBelow),
                           kSeparatorGrey);
    }
}

std::wstring CConferenceWindow::GetWaitingText() const
{
    const IHostInfoModel& hostInfo = g_pControllerManager->GetHostInfoClientController()->GetModel();
    // The pending presenter comes first, as he is the one whose desktop is awaited; the present
    // one is named when nobody is pending.
    const std::uint32_t presenter =
        hostInfo.GetPendingHostId() != 0 ? hostInfo.GetPendingHostId() : hostInfo.GetPresenterId();
    const CParticipantListController* participants = g_pControllerManager->GetParticipantListController(false);
    std::wstring name;
    if (participants)
        name = participants->GetModel().FindParticipant(presenter).shownName;
    return FormatLocalized(L"Waiting to view %s's desktop...", name);
}

// A presenter's name, in a face that a script needs, may take more than the box's own width.
CConferenceWindow::WaitingBox CConferenceWindow::PlaceWaitingBox(CDC dc, const std::wstring& text) const
{
    const CRect client = GetClientRect();
    const int padding = 2 * (kWaitingBoxFrame + kMargin);
    // Take a client 800 wide, a box width of 300 and a margin of 10: the limits are 300 and 780. A
    // text needing 500 with its padding gets 500, and one needing 900 gets 780 and wraps. In a
    // client 200 wide both limits are 200. Taking the greater value for `most` keeps it from
    // falling below `least`, which std::clamp requires.
    const int least = std::min<int>(kWaitingBoxWidth, client.Width());
    const int most = std::max<int>(least, client.Width() - 2 * kMargin);
    const int width = std::clamp<int>(dc.GetTextExtent(text).cx + padding, least, most);
    // The measuring flags must match those in PaintWaitingBox. Breaking inside words keeps a long
    // name without spaces within the width.
    const CSize drawn = dc.MeasureText(text, width - padding, kWrappedWhole);
    const int height = std::max<int>(kWaitingBoxHeight, drawn.cy + padding);
    const CRect box = FitRectIntoRect(client, CRect(0, 0, width, height));
    // The text is centred downwards by its measured height: 40 pixels of text in a box 100 high
    // start 30 below its top.
    const CRect inside(box.left + padding / 2, box.top + (box.Height() - drawn.cy) / 2, box.right - padding / 2,
                       box.top + (box.Height() - drawn.cy) / 2 + drawn.cy);
    return {box, inside};
}

void CConferenceWindow::PaintWaitingBox(CDC dc)
{
    const std::wstring text = GetWaitingText();
    // The font must be selected before PlaceWaitingBox, which measures the text with whatever font
    // the dc holds.
    const CAutoSelectObject font(dc, m_largeBoldFont);
    const auto [box, inside] = PlaceWaitingBox(dc, text);
    dc.FillSolidRect(box, kFrameGrey);
    CRect white = box;
    // The white fill, smaller on each side, leaves a grey border kWaitingBoxFrame wide.
    white.InflateRect(-kWaitingBoxFrame, -kWaitingBoxFrame);
    dc.FillSolidRect(white, kWhite);
    dc.DrawText(text, inside, kWrappedWhole | DT_CENTER);
}

void CConferenceWindow::PaintDesktopFace(CDC dc, bool waiting)
{
    ShowPanelButtons(false);
    const CRect client = GetClientRect();
    if (waiting)
    {
        m_collapseButton.Show(false);
        // The tab is hidden along with the collapse button while there is no desktop for them to
        // act on.
        m_tabHolder->Show(false);
        dc.FillSolidRect(client, kWhite);
        PaintOuterFrame(dc);
        PaintWaitingBox(dc);
        return;
    }
    const bool meetingRoom = GetClientMode() == ClientMode::MeetingRoom;
    CRect area = client;
    area.InflateRect(1, 1);
    dc.FillSolidRect(area, meetingRoom ? kMeetingRoomGrey : kBlack);
    // The border is drawn after the fill, which would otherwise cover it, and in full screen
    // alone.
    if (IsFullScreen())
        m_borderStyle.Draw(dc, client, BorderScheme::Neutral);
}

} // namespace CorvaneClient
