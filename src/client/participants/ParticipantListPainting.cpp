// How the rows of the participant list are laid out and drawn.
#include "client/audio/AudioIconButton.h"
#include "client/audio/CiscoAudioIconButtonPool.h"
#include "client/chat/ChatIconButton.h"
#include "client/participants/ParticipantListWnd.h"
#include "client/participants/RaiseHandIconButton.h"
#include "controllers/ControllerManager.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/sharing/DelayController.h"
#include "controls/ControlDrawing.h"
#include "graphics/Bitmap.h"
#include "localisation/LocalizedString.h"
#include "registrations/LayoutMetrics.h"
#include "resources/audio/AudioIds.h"
#include "resources/chat/ChatIds.h"
#include "resources/participants/ParticipantsIds.h"

#include <algorithm>
#include <optional>

namespace CorvaneClient
{
namespace
{

constexpr VerticalMetric kRowHeight{22};
constexpr VerticalMetric kIconSize{16};
constexpr VerticalMetric kRowMargin{4};
constexpr ScaledMetric kButtonSize{18};
constexpr ScaledMetric kIconInset{1};
constexpr ScaledMetric kRemoteControlLift{2};
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The kind of audio whose column the rows show, if any.
std::optional<AudioMode> GetAudioColumn()
{
    const auto* audio = g_pControllerManager->GetAudioInfoController(false);
    if (!audio || !audio->GetModel().IsAudioEnabledOnServer())
        return std::nullopt;
    const AudioMode mode = audio->GetModel().GetAudioMode();
    if (mode != AudioMode::Computer && mode != AudioMode::VoiceBridge)
        return std::nullopt;
    return mode;
}

bool IsChatEnabledOnServer()
{
    const auto* chat = g_pControllerManager->GetConversationDataController(false);
    return chat && chat->GetModel().IsChatEnabledOnServer();
}

} // namespace

int CParticipantListWnd::MeasureRow(const CParticipantEntry& participant, const ParticipantRoles& roles) const
{
    int height = kRowHeight;
    if (roles.HasRoleLine(participant))
        height += m_roleLineHeight + kRowMargin;
    if (roles.remoteControllerId != 0 && participant.id == roles.remoteControllerId)
        height += m_roleLineHeight + kRowMargin;
    return height;
}

// Stacks the rows from 0 in content coordinates, before any scrolling: heights of 22, 40 and 22
// give tops of 0, 22 and 62, and a bottom of 84. A row whose index does not fit the participants
// takes no height, so the next row gets the same top.
void CParticipantListWnd::LayoutRows()
{
    if (!m_participantList.IsSubscribed())
        return;
    const auto& participants = m_participantList->GetParticipants();
    const ParticipantRoles roles = GetRoles();
    int top = 0;
    for (Row& row : m_rows)
    {
        row.top = top;
        if (row.modelIndex >= 0 && row.modelIndex < static_cast<int>(participants.size()))
            top += MeasureRow(participants[row.modelIndex], roles);
    }
    m_contentBottom = top;
}

// Draws the rows into a buffer and places their child buttons in the same pass, for it is here
// that the rows in view are found. The layout comes first, because each row's top is read from it;
// the buttons out of view are hidden last, once the list of rows in view is complete.
void CParticipantListWnd::OnPaint()
{
    m_repaint.Painted();
    // Made before any return: beginning the paint marks the window's area as valid, without which
    // Windows would go on sending WM_PAINT.
    const CPaintDC paint(*this);
    const CRect client = GetClientRect();
    const CBufferedDC dc(paint, client);
    dc.FillSolidRect(client, m_whiteBackground ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, m_whiteBackground ? kBlack : GetSysColor(COLOR_BTNTEXT));
    if (!m_participantList.IsSubscribed() || !IsInitialConnectComplete())
        return;

    const auto& participants = m_participantList->GetParticipants();
    // Rows that wait for the end of the turn are drawn as they will be; the scroll bar follows then.
    if (m_layoutPending || participants.size() != m_rows.size())
        SortParticipants();
    else
        LayoutRows();

    // Only the rows in view are drawn and get buttons; the others' buttons are hidden.
    const ParticipantRoles roles = GetRoles();
    const int scroll = GetScrollPosition();
    std::vector<std::uint32_t> inView;
    for (const Row& row : m_rows)
    {
        const int top = row.top - scroll;
        if (row.modelIndex >= static_cast<int>(participants.size()))
            continue;
        const CParticipantEntry& participant = participants[row.modelIndex];
        // Scrolled by 30, a row from 0 to 22 of the content ends at -8 and is skipped, while one
        // from 22 to 44 ends at 14 and is drawn, cut off at the top.
        if (top + MeasureRow(participant, roles) <= 0 || top >= client.bottom)
            continue;
        inView.push_back(row.participantId);
        PaintRow(dc, row, participant, roles, client.Width());
    }
    HideButtonsOutOfView(inView);
    if (::GetFocus() == Handle())
        ::DrawFocusRect(dc, &client);
}

// Undoes the shift made in painting: scrolled by 30, a client y of 10 is 40 in the content, which
// can be compared with a row's top.
int CParticipantListWnd::ClientToContentY(int clientY) const
{
    return clientY + GetScrollPosition();
}

void CParticipantListWnd::PaintRow(CDC dc, const Row& row, const CParticipantEntry& participant,
                                   const ParticipantRoles& roles, int width)
{
    // The rows begin at the top of the content; its margin of 3 only makes room below the last one.
    const int top = row.top - GetScrollPosition();
    // Both move on with each column. At a scale of 1 the text starts at 4 without columns, at 28
    // with one and at 52 with both, and the chat button stands at 24 when the audio column comes
    // before it.
    int textX = kRowMargin;
    int iconX = kRowMargin;
    // A microphone for voice over the computer, the bridge's handset for the service's telephone conference; a bridge
    // that the owner arranged elsewhere knows nothing of who talks, and gets no column.
    if (const std::optional<AudioMode> audio = GetAudioColumn())
    {
        if (*audio == AudioMode::VoiceBridge)
            PlaceBridgeButton(participant, {iconX, top});
        else if (!PlaceMicrophoneButton(participant, {iconX, top}))
            DrawMicrophone(dc, participant, {iconX, top});
        iconX += kIconSize + kRowMargin;
        textX += kIconSize + 2 * kRowMargin;
    }
    if (IsChatEnabledOnServer())
    {
        PlaceChatButton(participant, {iconX, top});
        textX += kIconSize + 2 * kRowMargin;
    }

    // Room for the hand is left at the right even when none is raised. At a scale of 1, in a list
    // 300 wide, the text ends at 274 and the hand button takes 278 to 296.
    CRect text(textX, top, width - kButtonSize - 2 * kRowMargin, top + kRowHeight);
    const bool local = participant.id == g_pControllerManager->GetMyUserId();
    const CAutoSelectObject nameFont(dc, local ? m_nameBoldFont.Get() : m_nameFont.Get());
    if (const auto* delay = g_pControllerManager->GetDelayController(false))
    {
        if (const std::wstring delayText = delay->FormatDelay(participant); !delayText.empty())
        {
            dc.DrawText(delayText, text, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
            // The name, and the lines below that use the same rectangle, now end where the delay
            // begins, so a long name gets an ellipsis instead of running into it.
            text.right -= dc.GetTextExtent(delayText).cx;
        }
    }
    dc.DrawText(participant.shownName, text, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (participant.handRaised)
        PlaceHandButton(participant, {width - kButtonSize - kRowMargin, top});

    const CAutoSelectObject roleFont(dc, m_roleFont.Get());
    const std::wstring roleLine = FormatRoleLine(participant, roles);
    if (!roleLine.empty())
    {
        text.OffsetRect(0, kRowHeight);
        dc.DrawText(roleLine, text, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    if (const std::wstring controlLine = FormatRemoteControlLine(participant, roles); !controlLine.empty())
    {
        // Below a role line the rectangle has already moved down once, and this adds a second,
        // slightly shorter step. At a scale of 1 the line starts 22 below the row's top without a
        // role line, and 22 + 20 = 42 below it with one.
        text.OffsetRect(0, roleLine.empty() ? kRowHeight : kRowHeight - kRemoteControlLift);
        dc.DrawText(controlLine, text, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
}

// Talking goes before requesting. An unavailable participant keeps the closed set whatever the two
// counts say, and the disabled picture is taken from it. A set that is not there draws nothing.
void CParticipantListWnd::DrawMicrophone(CDC dc, const CParticipantEntry& participant, CPoint at) const
{
    const std::optional<ButtonImages>* images = &m_microphoneClosed;
    const bool unavailable = participant.clientType == ClientType::NoAudioVideo || !participant.clientModeFlag;
    if (!unavailable && participant.talking > 0)
        images = &m_microphoneOpen;
    else if (!unavailable && participant.requesting > 0)
        images = &m_microphoneRequested;
    if (!*images)
        return;
    const auto& picture = unavailable ? (*images)->disabled : (*images)->normal;
    DrawButtonImage(
        dc, {at.x + kIconInset, at.y + kIconInset, at.x + kIconInset + kIconSize, at.y + kIconInset + kIconSize},
        picture);
}

// Tells the caller whether a button now stands at the place; after false, PaintRow draws the plain
// picture there. Only an owner or presenter gets a button, and only for someone who talks or asks
// to. The call matters for the other rows too, since it hides a button that is no longer wanted.
bool CParticipantListWnd::PlaceMicrophoneButton(const CParticipantEntry& participant, CPoint at)
{
    const auto* audio = g_pControllerManager->GetAudioInfoController(false);
    const bool unavailable = participant.clientType == ClientType::NoAudioVideo || !participant.clientModeFlag;
    const bool wanted = audio && audio->GetModel().GetAudioMode() == AudioMode::Computer && !unavailable &&
                        (participant.talking > 0 || participant.requesting > 0) &&
                        g_pControllerManager->IsLocalUserOwnerOrPresenter();
    if (!wanted)
    {
        if (CAudioIconButton* const button = FindMicrophoneButton(participant.id); button && button->IsVisible())
            button->ShowWindow(SW_HIDE);
        return false;
    }
    CAudioIconButton* button = FindMicrophoneButton(participant.id);
    if (!button)
    {
        if (!m_micButtonPool)
            m_micButtonPool = std::make_unique<CAudioIconButtonPool>();
        button = m_micButtonPool->TakeButton(*this);
        if (!button)
            return false;
        m_micButtons[participant.id] = button;
    }
    button->SetIconData(participant.id);
    const UINT image = participant.talking > 0 ? IDB_MICROPHONE_OPEN : IDB_MICROPHONE_REQUESTED;
    const CRect place(at, CSize(kButtonSize, kButtonSize));
    // This runs at each paint, so a button that already stands right is left alone. The tip needs
    // no check of its own, as it depends on the same talking test as the image.
    if (button->IsVisible() && ScreenToClient(button->GetWindowRect()) == place && button->GetImageResource() == image)
        return true;
    button->SetWindowPos(nullptr, place, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    button->SetImageResource(image);
    button->SetIconSize(kIconSize, kIconSize);
    m_buttonTips.AddTool(*button, participant.talking > 0
                                      ? LoadLocalizedString(L"Click to close microphone")
                                      : LoadLocalizedString(L"Click to grant the request to speak"));
    return true;
}

void CParticipantListWnd::PlaceBridgeButton(const CParticipantEntry& participant, CPoint at)
{
    auto& slot = m_bridgeButtons[participant.id];
    if (!slot)
    {
        if (!m_bridgeButtonPool)
            m_bridgeButtonPool = std::make_unique<CCiscoAudioIconButtonPool>();
        slot = m_bridgeButtonPool->GetButton(*this);
        if (!slot || !slot->Handle())
        {
            // The lookup above has added an empty entry for a new id. It must go again when the
            // pool gives no button with a window, because HideButtonsOutOfView dereferences each
            // entry. The erase also ends the life of what slot refers to, hence the return at
            // once.
            m_bridgeButtons.erase(participant.id);
            return;
        }
    }
    CCiscoAudioIconButton& button = *slot;
    button.SetIconData(participant.id);
    const CRect place(at, CSize(kButtonSize, kButtonSize));
    if (button.IsVisible() && ScreenToClient(button.GetWindowRect()) == place &&
        button.GetImageResource() == IDB_AUDIO_PHONE)
        return;
    button.SetWindowPos(nullptr, place, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    button.SetImageResource(IDB_AUDIO_PHONE);
    button.SetIconSize(kIconSize, kIconSize);
}

void CParticipantListWnd::PlaceChatButton(const CParticipantEntry& participant, CPoint at)
{
    CChatIconButton* button = FindChatButton(participant.id);
    if (!button)
    {
        auto created = std::make_unique<CChatIconButton>();
        // Created with an empty rectangle; the place is set below, for new and old buttons alike.
        // If this fails, nothing is kept, and the next paint of the row tries again.
        if (!created->Create(WS_VISIBLE | BS_OWNERDRAW, {}, *this, IDC_CHAT_ICON_BUTTON))
            return;
        created->SetImageResource(IDB_CHAT_ROW);
        created->SetIconSize(kIconSize, kIconSize);
        created->SetShowTextAndIcon(true, false);
        created->SetDrawFocusRect(false);
        created->SetParticipantId(participant.id);
        button = created.get();
        m_chatButtons.push_back(std::move(created));
    }
    button->SetWindowPos(nullptr, {at.x, at.y, at.x + kButtonSize, at.y + kButtonSize},
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    button->Enable(participant.clientType != ClientType::NoAudioVideo);
}

void CParticipantListWnd::PlaceHandButton(const CParticipantEntry& participant, CPoint at)
{
    CRaiseHandIconButton* button = FindHandButton(participant.id);
    if (!button)
    {
        auto created = std::make_unique<CRaiseHandIconButton>();
        if (!created->Create(WS_VISIBLE | BS_OWNERDRAW, {}, *this, IDC_HAND_ICON_BUTTON))
            return;
        created->SetImageResource(IDB_HAND_ROW);
        created->SetIconSize(kIconSize, kIconSize);
        created->SetShowTextAndIcon(true, false);
        created->SetDrawFocusRect(false);
        // HideButtonsOutOfView reads this id back to tell whose row the button belongs to.
        created->SetUserId(participant.id);
        button = created.get();
        m_handButtons.push_back(std::move(created));
    }
    button->SetWindowPos(nullptr, {at.x, at.y, at.x + kButtonSize, at.y + kButtonSize},
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// The buttons are windows of their own, so one whose row was not painted would otherwise stay
// where it was last put. The button of a participant who has left the list is hidden as well, as
// that id is not among those in view. Hidden buttons stay in their collections and are shown again
// when their row is next placed.
void CParticipantListWnd::HideButtonsOutOfView(const std::vector<std::uint32_t>& inView)
{
    const auto hide = [&](CWindow button, std::uint32_t id) {
        if (std::ranges::find(inView, id) == inView.end() && button.IsVisible())
            button.ShowWindow(SW_HIDE);
    };
    for (const auto& [id, button] : m_micButtons)
        hide(*button, id);
    for (const auto& [id, button] : m_bridgeButtons)
        hide(*button, id);
    for (const auto& button : m_chatButtons)
        hide(*button, button->GetParticipantId());
    for (const auto& button : m_handButtons)
        hide(*button, button->GetUserId());
}

} // namespace CorvaneClient
