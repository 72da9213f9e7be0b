// Where the conference window's children go, and how small the window may be.
#include "client/conference/ConferenceWindow.h"
#include "client/conference/ConferenceWindowMetrics.h"

#include "client/shell/ClientApp.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/participants/KnockController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/sharing/ImageDecompressorController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/CorvaneToolbarController.h"
#include "framework/Format.h"
#include "framework/WinApp.h"
#include "localisation/LocalizedString.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/ProductConstants.h"
#include "resources/common/CommonIds.h"

#include <algorithm>
#include <limits>

namespace CorvaneClient
{

using namespace ConferenceMetrics;

namespace
{
CFont CreateGuiFont(int height, int weight, bool underline = false)
{
    LOGFONTW font = GetLogFont(nullptr);
    font.lfHeight = height; // the cell, not the character
    font.lfWeight = weight;
    font.lfUnderline = underline;
    return CFont(CreateFontIndirectW(&font));
}

// The master server names a portal's user; such a user invites nobody and lets nobody in.
bool IsPortalUser()
{
    return !g_pControllerManager->GetMasterServerConnectionController()->GetDataModel().GetPortalUserName().empty();
}

int MeasureGuiText(const std::wstring& text)
{
    const CAutoScreenDC dc;
    const CAutoSelectObject font(dc, GetDefaultGuiFont());
    return dc.GetTextExtent(text).cx;
}
} // namespace

std::wstring GetHelpLinkText()
{
    return FormatLocalized(L"What's in %s?", kProductName);
}

void CConferenceWindow::CreateFonts()
{
    m_normalFont = CreateGuiFont(kTextHeight, FW_NORMAL);
    m_boldFont = CreateGuiFont(kTextHeight, FW_BOLD);
    m_boldUnderlinedFont = CreateGuiFont(kTextHeight, FW_BOLD, true);
    m_largeFont = CreateGuiFont(kLargeTextHeight, FW_NORMAL);
    m_largeBoldFont = CreateGuiFont(kLargeTextHeight, FW_BOLD);
}

// The large logo fills the taller panel that chat or a telephone bridge brings.
void CConferenceWindow::LoadLogo()
{
    const bool large = IsChatEnabled() || IsAudioAvailable();
    const CSize size = large ? CSize(kLargeLogoWidth, kLargeLogoHeight) : CSize(kLogoWidth, kLogoHeight);
    m_logo.Reset();
    m_logo = CBitmap(static_cast<HBITMAP>(LoadImageW(GetProgramModule(),
                                                     MAKEINTRESOURCEW(large ? IDB_PANEL_LOGO_LARGE : IDB_PANEL_LOGO),
                                                     IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    m_logoSize = size;
}

void CConferenceWindow::SetThumbnailSize(bool collapsed)
{
    m_thumbnailSize = collapsed
                          ? CSize(LayoutMetrics::kCollapsedThumbnailWidth, LayoutMetrics::kCollapsedThumbnailHeight)
                          : CSize(LayoutMetrics::kDesktopThumbnailWidth, LayoutMetrics::kDesktopThumbnailHeight);
    m_thumbnailGap = collapsed ? kThumbnailGap / 2 : kThumbnailGap;
}

// The bottom row is the E-mail Invitation button, the knocking button and the help link. The knocking button shows only
// while knocks wait, but its place is kept, so that the panel does not change its width when one comes. The row sizes
// the participant column, which holds the two buttons; the help link stands below the logo. Where the client leaves
// the panel less room than it asks for, the participant column first gives up the help link's share, and then the
// column beside it (the chat, or without chat the meeting's name, Share button and hint) narrows down to its least
// width: with chat at 144 dpi the panel is wider than a screen 1024 pixels wide.
CConferenceWindow::PanelWidths CConferenceWindow::GetPanelWidths(int room) const
{
    const CAutoScreenDC dc;
    const int buttons = GetInvitationButtonWidth(dc) + GetKnockingButtonWidth(dc) + kBottomRowGap;
    const int bottomRow = buttons + MeasureGuiText(GetHelpLinkText());
    const int widest = std::max<int>(kParticipantsWidth, bottomRow + kMargin);
    const int narrowest = std::max<int>(kParticipantsWidth, buttons + kMargin);
    const int full = bottomRow + LayoutMetrics::kMeetingPanelExtraWidth + m_logoSize.cx;
    const int margins = (IsChatEnabled() ? 5 : 4) * kMargin;
    const int column = full - m_logoSize.cx - widest - margins;
    const int fromParticipants = widest - narrowest;
    const int fromColumn = std::max(0, column - static_cast<int>(kLeastColumnWidth));
    const int given = std::clamp(full - room, 0, fromParticipants + fromColumn);
    return {full - given, widest - std::min(given, fromParticipants)};
}

// The client width of the meeting panel's face: the panel and two margins on either side. Where that would reach past
// the work area of the window's monitor, and so put the close button off the screen, the panel narrows to fit the
// monitor: the margins beside it shrink to one, and then its columns narrow as far as they allow.
int CConferenceWindow::GetLeastPanelFaceWidth(int frameWidth) const
{
    const int full = GetPanelWidths(std::numeric_limits<int>::max()).panel + 4 * kMargin;
    const IMonitorModel& monitors = g_pControllerManager->GetMonitorController()->GetModel();
    CRect work = monitors.GetWorkRectOfLargestOverlap(GetWindowRect());
    if (work.IsRectEmpty())
        work = monitors.GetMonitorWorkRect(monitors.GetPrimaryMonitor());
    if (work.IsRectEmpty() || full + frameWidth <= work.Width())
        return full;
    return std::max(work.Width() - frameWidth, GetPanelWidths(0).panel + 2 * kMargin);
}

int CConferenceWindow::GetPanelHeight() const
{
    return IsChatEnabled() || IsAudioAvailable() ? kPanelHeightWithChatOrAudio : kPanelHeight;
}

void CConferenceWindow::RecomputeLayout(bool panelRefresh)
{
    if (!m_tabHolder)
        return;
    CCorvaneToolbarController& toolbar = *g_pControllerManager->GetCorvaneToolbarController();
    if (GetClientMode() == ClientMode::MeetingRoom)
        toolbar.SetToolbarShown(false);
    else
        toolbar.SetToolbarRect(GetClientRect());

    LayOutPanel();
    PlacePanelWindows();
    LayOutDesktop();
    g_pControllerManager->GetCorvaneTabController()->SetParentRect(m_tabHolder->GetClientRect(), panelRefresh,
                                                                   GetDisplayId());
    ::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CConferenceWindow::LayOutPanel()
{
    const CRect client = GetClientRect();
    // Two margins on either side while the panel fits between them; then the margins shrink to one before the panel
    // narrows.
    const int room = client.Width() - 4 * kMargin;
    const bool fits = GetPanelWidths(std::numeric_limits<int>::max()).panel <= room;
    const PanelWidths widths = GetPanelWidths(fits ? room : room + 2 * kMargin);
    const int width = widths.panel;
    const int height = GetPanelHeight();
    PanelLayout& layout = m_layout;

    layout.panel.left = client.left + (client.Width() - width) / 2;
    layout.panel.right = layout.panel.left + width;
    layout.panel.top = (kTopBand + client.bottom - height) / 2;
    layout.panel.bottom = layout.panel.top + height;
    const bool chat = IsChatEnabled();
    const bool audio = IsAudioAvailable();
    if (!chat)
        layout.panel.bottom += kTextHeight;

    const int m = kMargin;
    // Three margins high, or what the telephone bridge's details and dial button need if that is more.
    const int audioHeight = std::max(3 * m, m_phoneWindow ? m_phoneWindow->GetPreferredHeight() : 0);
    layout.logo = {CPoint(layout.panel.left + m, layout.panel.top + m), m_logoSize};
    const int participantsWidth = widths.participants;
    if (!chat)
    {
        layout.meetingText = {layout.logo.right + m, layout.logo.top, 0, 0};
        layout.audio = audio ? CRect(layout.logo.right + m, layout.meetingText.top + 2 * m, layout.panel.right - m,
                                     layout.meetingText.top + 2 * m + audioHeight)
                             : CRect();
        const int participantsTop = (audio ? layout.audio.bottom : layout.panel.top) + m;
        layout.participants = {layout.panel.right - m - participantsWidth, participantsTop, layout.panel.right - m,
                               layout.panel.bottom - m};
        layout.meetingText.right = layout.participants.left - m;
        layout.meetingText.bottom = layout.panel.bottom - m;
        layout.chat = {};
    }
    else
    {
        layout.meetingText = {layout.logo.right + m, layout.logo.top, layout.panel.right - m, layout.panel.top + 2 * m};
        layout.audio = audio ? CRect(layout.meetingText.left, layout.meetingText.bottom + m, layout.meetingText.right,
                                     layout.meetingText.bottom + m + audioHeight)
                             : CRect();
        const int top = (audio ? layout.audio.bottom : layout.meetingText.bottom) + m;
        layout.participants = {layout.logo.right + m, top, layout.logo.right + m + participantsWidth,
                               layout.panel.bottom - m};
        layout.chat = {layout.participants.right + 2 * m, top, layout.panel.right - m, layout.panel.bottom - m};
    }
}

// The participant list below its caption and above the buttons, the chat beside it.
void CConferenceWindow::PlacePanelWindows()
{
    const CRect& area = m_layout.participants;
    const bool chat = IsChatEnabled();
    const bool portalUser = IsPortalUser();
    const int reserve = portalUser ? 0 : chat ? kListBottomReserveWithChat : kListBottomReserve;
    if (m_participantList)
    {
        m_participantList->MoveWindow({chat ? area.left : area.left + kMargin, area.top + kParticipantsListTop,
                                       area.right, area.bottom - reserve});
    }
    if (m_chat)
        m_chat->MoveWindow(m_layout.chat);
    if (m_phoneWindow)
        m_phoneWindow->MoveWindow(m_layout.audio);
    PlacePanelButtons(portalUser);
}

// At the bottom right of the participants: the E-mail Invitation button and, while the server lets people knock, the
// knocking button to its left, which is enabled while knocks wait.
void CConferenceWindow::PlacePanelButtons(bool portalUser)
{
    if (!m_inviteButton.IsWindow())
        return;
    const CRect& area = m_layout.participants;
    const bool panel = !HasPresenter() || IsPresenterReconnecting();
    const bool oneTouchSupport =
        g_pControllerManager->GetOneTouchShareController()->GetModel().GetOneTouchShareMode() ==
        OneTouchShareMode::Support;
    const CAutoScreenDC dc;
    const int inviteWidth = GetInvitationButtonWidth(dc);
    const int knockWidth = GetKnockingButtonWidth(dc);
    const CRect invite(area.right - inviteWidth, area.bottom - kButtonHeight, area.right, area.bottom);
    m_inviteButton.MoveWindow(invite);
    m_inviteButton.Show(panel && !portalUser && !oneTouchSupport);
    const CKnockController* const knocks = g_pControllerManager->GetKnockController(false);
    const bool knocking = m_participantList && m_meetingPanelShown && knocks && knocks->GetModel().IsKnockEnabled();
    const int knockRight = invite.left - kBottomRowGap;
    m_knockButton.MoveWindow({knockRight - knockWidth, invite.top, knockRight, invite.bottom});
    m_knockButton.Show(knocking && ShowsKnockButton());
}

// While the server lets people knock and somebody knocks; the participant list asks too, as knocks come and go and
// when the server changes its mind.
bool CConferenceWindow::ShowsKnockButton() const
{
    const CKnockController* const knocks = g_pControllerManager->GetKnockController(false);
    const bool waiting = knocks && knocks->GetModel().GetRequestCount() > 0;
    const bool panel = !HasPresenter() || IsPresenterReconnecting();
    return waiting && panel && m_meetingPanelShown && !IsPortalUser();
}

void CConferenceWindow::PlaceHelpLink()
{
    const std::wstring text = GetHelpLinkText();
    if (m_helpLink.GetText() != text)
        m_helpLink.SetText(text);
    const CSize size(MeasureGuiText(text), kTextHeight);
    m_helpLink.MoveWindow({CPoint(m_layout.logo.left, m_layout.logo.bottom + kMargin), size});
    m_helpLink.Show();
    m_helpLink.Invalidate();
}

void CConferenceWindow::OnGetMinMaxInfo(MINMAXINFO& info) const
{
    const CSize frame = GetWindowRect().Size() - GetClientRect().Size();
    CSize minimum;
    if (!HasPresenter() || IsPresenterReconnecting())
    {
        minimum.cy = kTopBand + 4 * kMargin + GetPanelHeight();
        minimum.cx = GetLeastPanelFaceWidth(frame.cx);
    }
    else
    {
        const ICorvaneTabModel& tab = g_pControllerManager->GetCorvaneTabController()->GetModel();
        const CRect tabRect = tab.GetTabRect(TabFrame::Tab, GetDisplayId());
        const TabEdge edge = tab.GetTabEdge(GetDisplayId());
        const bool across = edge == TabEdge::Top || edge == TabEdge::Bottom;
        const int extent = (across ? std::max(tabRect.Width(), tabRect.Height()) : tabRect.Height()) + 2 * kTabMargin;
        const int collapseTop = GetClientMode() == ClientMode::MeetingRoom ? kCollapseTopMeetingRoom : kCollapseTop;
        const int thumbnails = static_cast<int>(m_thumbnails.size());
        const int column =
            thumbnails * (m_thumbnailSize.cy + m_thumbnailGap) + m_thumbnailGap + kButtonHeight + collapseTop;
        minimum.cy = std::max({static_cast<int>(info.ptMinTrackSize.y), extent, column});
        minimum.cx = std::max(static_cast<int>(info.ptMinTrackSize.x), static_cast<int>(minimum.cy * 4 / 3));
    }
    info.ptMinTrackSize.x = minimum.cx + frame.cx;
    info.ptMinTrackSize.y = minimum.cy + frame.cy;
}

} // namespace CorvaneClient
