// The short notices beside a tab of what changes in the meeting: permissions that the owner switches, people who come
// and go, microphones that open and close, webcams that start and stop, remote control that the presenter offers or
// withdraws, and the audio's optimisation. Each is a line that goes after three seconds. Joins and leaves also beep,
// when the user asked for that; those that come in a burst share one line and one beep. One exists for each tab, and
// one for the meeting room's communication window. User-interface thread only.
#pragma once

#include "controls/ToolTipWindow.h"
#include "controls/UpdateTurns.h"
#include "framework/OleDateTime.h"
#include "models/audio/AudioInfo.h"
#include "models/meeting/ControlSettings.h"
#include "models/participants/ParticipantList.h"
#include "models/remotecontrol/RemoteControl.h"
#include "models/video/VideoDecompressor.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace CorvaneClient
{

class CStatusToolTipWnd : public CToolTipWindow
{
public:
    using MenuCheck = std::function<bool()>;

    static constexpr UINT kFlushTimer = 131;
    static constexpr UINT kQuietTimer = 132;
    static constexpr UINT kBurstTimer = 133;
    static constexpr UINT kBurstRefreshMs = 500;
    // A join or leave this soon after the one before belongs to its burst.
    static constexpr DWORD kBurstGapMs = 1000;
    static constexpr UINT kTimerPeriodMs = 5000;

    // The owner is the host's display information; not owned. The menu check says whether a tab's menu is open,
    // during which notices wait; it is the application's own unless a test passes another.
    explicit CStatusToolTipWnd(const CDisplayInfo* owner, MenuCheck isAnyTabMenuOpen = {});

    // Shown at once, or held back while a tab's menu or a modal dialog is open. A notice of a setting's state has that
    // setting as its subject (see CToolTipWindow): the latest replaces the one before, shown or held back, since a
    // flood of switches would otherwise stack a line for each. Notices of people's comings, goings and microphones are
    // events, and each keeps its line.
    void PostNotice(const std::wstring& text, int subject = kNoSubject);
    CPoint GetAnchorPoint() const;

    // The window in whose client area the tab model places the tab: the notices stand beside the tab, leave it
    // uncovered and stay on its meeting window.
    void SetTabParent(CWindow parent) { m_tabParent = parent; }
    // The tab has moved, or been placed for the first time: the notices shown go along with it. A participant who
    // joins while remote control is on hears of it before the presenter's picture has come and the tab has its place.
    void FollowTab();

    // True when it sounded: at most once in two seconds, and never in the first two after creation.
    bool BeepForParticipantEvent();

    // The translated format of a notice about someone's microphone, or nothing when there is none to give.
    static std::wstring GetTalkUpdateFormat(const ParticipantChange& change, std::uint32_t localUserId);

    std::vector<std::wstring> GetPendingNotices() const;

private:
    int OnCreate();
    void OnDestroy();
    void OnTimer(UINT id);
    bool IsAnyTabMenuOpen() const;
    bool MustNoticesWait() const;
    CRect GetShownParticipantWindowRect() const;
    CRect GetShownTabRect() const;
    void ShowNotice(const std::wstring& text, ToolTipIcon icon, int subject);
    void StandByTheTab();
    void Unsubscribe();

    void OnParticipantListUpdate(ParticipantListHint hint, const ParticipantChange& change);
    void OnComingOrGoing(bool joined, const std::wstring& name);
    void ShowBurst(bool joined);
    void OnControlSettingsUpdate(ControlSettingsHint hint);
    void OnRemoteControlUpdate(RemoteControlHint hint);
    void OnAudioInfoUpdate(AudioHint hint);
    void OnVideoDecompressorUpdate(VideoDecompressorHint hint, std::uint32_t participantId);
    void ShowWebcamNotices();

    struct PendingNotice
    {
        std::wstring text;
        int subject;
    };

    // Those who came, or went, one soon after the other: the first by name, the others counted, and two both named.
    struct Burst
    {
        std::wstring firstName;
        std::wstring secondName;
        // The first name where the line also counts others, short enough that the count stays on the screen.
        std::wstring countingName;
        int others = 0;
        std::optional<DWORD> last; // tick count
        int subject = kNoSubject;
        bool toShow = false; // counted more than the line says
    };

    static const std::wstring& CountingName(Burst& burst);

    MenuCheck m_isAnyTabMenuOpen;
    Burst m_joins;
    Burst m_leaves;
    int m_lastBurstSubject = 0;
    CWindow m_tabParent;
    std::vector<PendingNotice> m_pendingNotices;
    bool m_quietPeriod = true; // webcams that run already when the window comes announce nothing
    COleDateTime m_lastBeepTime;
    // Webcams started and stopped since the notices last followed, who and whether started: no more than the tip shows.
    std::vector<std::pair<std::wstring, bool>> m_webcamChanges;
    CUpdateTurns m_webcamTurns{[this] { ShowWebcamNotices(); }};

    // Declared last, so that they end first.
    IParticipantListObserver m_participantList{this, &CStatusToolTipWnd::OnParticipantListUpdate};
    IControlSettingsObserver m_controlSettings{this, &CStatusToolTipWnd::OnControlSettingsUpdate};
    IRemoteControlObserver m_remoteControl{this, &CStatusToolTipWnd::OnRemoteControlUpdate};
    IAudioInfoObserver m_audioInfo{this, &CStatusToolTipWnd::OnAudioInfoUpdate};
    IVideoDecompressorObserver m_videoDecompressor{this, &CStatusToolTipWnd::OnVideoDecompressorUpdate};
};

} // namespace CorvaneClient
