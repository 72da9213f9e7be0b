// The list of who is in the meeting: one row per participant, presenter first, then those who talk, those who wait
// for the microphone and everybody else by name. A row shows the microphone, a chat button, the name with the
// participant's delay, a raised hand, and lines for roles and remote control. Hosted by the participant pop-up and
// the viewer's conference window, which gives it a white background and its knock button.
//
// Rows are kept sorted as participants come and go, and only the rows in view are drawn and have buttons, so a join
// costs about the same in a large meeting as in a small one.
#pragma once

#include "client/participants/ParticipantOrder.h"
#include "controls/BubbleWindow.h"
#include "controls/ButtonImages.h"
#include "controls/FollowingObserver.h"
#include "controls/PendingRepaint.h"
#include "controls/UpdateTurns.h"
#include "foundation/Timerable.h"
#include "framework/Gdi.h"
#include "framework/ToolTipCtrl.h"
#include "framework/Wnd.h"
#include "models/application/LanguageInfo.h"
#include "models/meeting/ConferenceInfo.h"
#include "models/meeting/ControlSettings.h"
#include "models/meeting/UserInfo.h"
#include "models/participants/KnockData.h"
#include "models/participants/ParticipantList.h"
#include "models/remotecontrol/RemoteControl.h"
#include "models/sharing/HostInfo.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace CorvaneClient
{

class CAudioIconButton;
class CAudioIconButtonPool;
class CCiscoAudioIconButton;
class CCiscoAudioIconButtonPool;
class CChatIconButton;
class CDisplayInfo;
class CRaiseHandIconButton;
class CToolTipWindow;

// "Knocking (3)".
std::wstring FormatKnockingText(int count);

// The widths that hosts give their knock and invitation buttons.
int GetKnockingButtonWidth(CDC dc);
int GetInvitationButtonWidth(CDC dc);

class CParticipantListWnd : public CWnd, private CTimerable
{
public:
    static constexpr int kLineScroll = 10;

    // The display information is passed on to the notices' windows; not owned.
    explicit CParticipantListWnd(const CDisplayInfo* displayInfo);
    ~CParticipantListWnd() override;

    // Before creation.
    void SetWhiteBackground(bool white) { m_whiteBackground = white; }

    // The host's knock button, which the list keeps up to date; null for none. While the server lets people knock, the
    // button is shown where `hostShowsIt` answers true, or always without it; the list asks again as knocks come and
    // go. The conference window shows it only while knocks wait, and never to a portal user or over a desktop.
    void SetKnockButton(CWindow button, std::function<bool()> hostShowsIt = {});
    void RefreshKnockState();
    void UpdateKnockButtonText();

    // The balloon of pending knocks, which the host's knock button shows and hides, centred over the host.
    void FillKnockBubble();
    void PositionKnockBubble();
    void ToggleKnockBubble();
    void ShowKnockBubble(bool show);
    CBubbleWindow* GetKnockBubble() const { return m_knockBubble.get(); }

    // Rows in display order, as participant ids.
    std::vector<std::uint32_t> GetDisplayOrder();

    // The top of each row, in content coordinates, and where the last one ends.
    std::vector<int> GetRowTops();
    int GetContentBottom()
    {
        LayOutIfPending();
        return m_contentBottom;
    }

    int GetContentHeight() const;
    void SortParticipants();
    void UpdateScrollBar();
    int GetScrollPosition() const;
    bool IsScrollBarShown() const { return m_scrollBarShown; }

    // The participant whose row holds this content y, both row bounds excluded.
    std::optional<std::uint32_t> HitTestRow(int contentY);
    // Rows are drawn below a small top margin, and scrolled.
    int ClientToContentY(int clientY) const;

    CChatIconButton* FindChatButton(std::uint32_t participantId) const;
    CAudioIconButton* FindMicrophoneButton(std::uint32_t participantId) const;
    CCiscoAudioIconButton* FindBridgeButton(std::uint32_t participantId) const;
    CRaiseHandIconButton* FindHandButton(std::uint32_t participantId) const;

    bool PreTranslateMessage(MSG& message) override;

    // How often the rows were invalidated for what changed.
    int GetRepaintCount() const { return m_repaint.GetInvalidationCount(); }

private:
    struct Row
    {
        std::uint32_t participantId;
        int modelIndex;
        int top; // content coordinates
    };

    static constexpr UINT kTipCleanupTimer = 0;
    static constexpr UINT kKnockBubbleTopMostTimer = 1;
    // Posted once for all the changes of a turn.
    static constexpr UINT kLayoutDueMessage = WM_USER + 1;
    static constexpr UINT kTimerPeriodMs = 500;
    static constexpr int kMinimumSize = 10;

    // ParticipantListWnd.cpp
    int OnCreate();
    void OnDestroy();
    void OnSize(UINT type, CSize client);
    void OnVScroll(UINT code, int position, HWND control);
    void OnMouseWheel(UINT keys, int delta, CPoint screen);
    void OnKeyDown(UINT key, UINT flags);
    void OnRButtonUp(UINT keys, CPoint point);
    void OnMouseMove(UINT keys, CPoint point);
    void OnTimer(int timerId) override;
    void Subscribe();
    void Unsubscribe();
    void MakeFonts();

    void OnParticipantListUpdate(ParticipantListHint hint, const ParticipantChange& change);
    void OnUserInfoUpdate();
    void OnConferenceInfoUpdate(ConferenceInfoHint hint);
    void OnRemoteControlUpdate(RemoteControlHint hint);
    void OnHostInfoUpdate(HostInfoHint hint);
    void OnLanguageUpdate(LanguageHint hint);
    void OnKnockDataUpdate(KnockDataHint hint);
    void BringKnocksUpToDate();
    void SetKnockButtonText(int count);
    void EnableKnockButton(bool enable);
    void ShowKnockButton(bool show);
    void CreateKnockBubble();
    void Rebuild();
    void RequestLayout();
    void LayOutIfPending();
    void RemoveParticipantButtons(std::uint32_t participantId);
    void RemoveRaiseHandButton(std::uint32_t participantId);
    void RemoveStaleAudioButtons();
    void ShowMicrophoneNotice(const ParticipantChange& change);
    void ShowDueMicrophoneNotice();
    std::optional<int> FindRowTop(std::uint32_t participantId) const;
    void Repaint();

    // ParticipantListPainting.cpp
    void OnPaint();
    void LayoutRows();
    int MeasureRow(const CParticipantEntry& participant, const ParticipantRoles& roles) const;
    void PaintRow(CDC dc, const Row& row, const CParticipantEntry& participant, const ParticipantRoles& roles,
                  int width);
    void DrawMicrophone(CDC dc, const CParticipantEntry& participant, CPoint at) const;
    // For the owner and presenter: the button on the microphone of one who talks or waits. False when there is none.
    bool PlaceMicrophoneButton(const CParticipantEntry& participant, CPoint at);
    void ReturnMicrophoneButton(std::uint32_t participantId);
    // On the telephone bridge every row has a dial button.
    void PlaceBridgeButton(const CParticipantEntry& participant, CPoint at);
    void PlaceChatButton(const CParticipantEntry& participant, CPoint at);
    void PlaceHandButton(const CParticipantEntry& participant, CPoint at);
    void HideButtonsOutOfView(const std::vector<std::uint32_t>& inView);
    ParticipantRoles GetRoles() const;
    std::uint32_t GetPresenterId() const;
    bool IsInitialConnectComplete() const;

    const CDisplayInfo* m_displayInfo;
    bool m_whiteBackground = false;
    bool m_scrollBarShown = false;
    bool m_layoutPending = false; // the rows, their scroll bar and buttons wait for the end of the turn
    CPendingRepaint m_repaint;
    CWindow m_knockButton;
    std::function<bool()> m_hostShowsKnockButton;

    CFont m_nameFont;
    CFont m_nameBoldFont;
    CFont m_roleFont;
    int m_roleLineHeight = 0;

    std::vector<Row> m_rows;
    int m_contentBottom = 0;
    std::unique_ptr<CAudioIconButtonPool> m_micButtonPool;
    std::map<std::uint32_t, CAudioIconButton*> m_micButtons; // those taken from the pool
    std::unique_ptr<CCiscoAudioIconButtonPool> m_bridgeButtonPool;
    std::map<std::uint32_t, std::unique_ptr<CCiscoAudioIconButton>> m_bridgeButtons; // those taken from the pool
    std::vector<std::unique_ptr<CChatIconButton>> m_chatButtons;
    std::vector<std::unique_ptr<CRaiseHandIconButton>> m_handButtons;
    std::vector<std::unique_ptr<CToolTipWindow>> m_tipWindows;
    CToolTipCtrl m_buttonTips;
    std::unique_ptr<CBubbleWindow> m_knockBubble;
    // What the list of knocks shows: at most this many, the first that wait.
    static constexpr std::size_t kMostKnockCells = CBubbleWindowBase::kMostCellsOfAKind;
    struct ShownKnock
    {
        std::uint32_t requestId;
        bool answerButtons;
        bool blockButton;
        bool operator==(const ShownKnock&) const = default;
    };
    std::vector<ShownKnock> m_shownKnocks;

    std::optional<ButtonImages> m_microphoneOpen;
    std::optional<ButtonImages> m_microphoneClosed;
    std::optional<ButtonImages> m_microphoneRequested;

    IParticipantListObserver m_participantList{this, &CParticipantListWnd::OnParticipantListUpdate};
    IControlSettingsObserver m_controlSettings{[this] { Repaint(); }};
    CObserver<CLanguageInfo> m_language{this, &CParticipantListWnd::OnLanguageUpdate};
    CObserver<CUserInfo> m_userInfo{this, &CParticipantListWnd::OnUserInfoUpdate};
    CFollowingObserver<CConferenceInfo> m_conferenceInfo{
        this, &CParticipantListWnd::OnConferenceInfoUpdate, [](ConferenceInfoHint hint, const NoHintData&) {
            return hint == ConferenceInfoHint::OwnerId || hint == ConferenceInfoHint::Administrators;
        }};
    CObserver<CRemoteControl> m_remoteControl{this, &CParticipantListWnd::OnRemoteControlUpdate};
    CFollowingObserver<CHostInfo> m_hostInfo{this, &CParticipantListWnd::OnHostInfoUpdate};
    // The knocking button and the list of knocks follow the knocks once a turn, not at each of a crowd's.
    static constexpr UINT kKnocksDueMessage = WM_APP + 1;
    CUpdateTurns m_knockTurns{[this] { Post(kKnocksDueMessage); }, [this] { BringKnocksUpToDate(); }};
    bool m_knockStateDue = false; // the server let people knock, or stopped them, since the last update
    IKnockDataObserver m_knockData{this, &CParticipantListWnd::OnKnockDataUpdate};
    // The local user's talk spurts, which a hostile server sends by the thousand, are told a few times a turn.
    TalkChange m_dueMicrophoneNotice = TalkChange::None;
    CUpdateTurns m_microphoneNoticeTurns{[this] { ShowDueMicrophoneNotice(); }};
};

} // namespace CorvaneClient
