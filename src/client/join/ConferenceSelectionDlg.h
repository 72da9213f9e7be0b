// The client's main window outside a meeting: the user joins a running meeting here, knocks on one, or creates one.
// Modeless: call Create. It shows itself unless the way the client was started makes that needless, connects to the
// stored server, and requests AppState::Viewer when it has brought the client into a meeting.
#pragma once

#include "client/connection/ServerSelectionDlg.h"
#include "client/join/ConferenceComboBox.h"
#include "controls/BubbleWindow.h"
#include "controls/EnterTrapping.h"
#include "controls/FollowingObserver.h"
#include "controls/HyperLink.h"
#include "controls/PngAwareStatic.h"
#include "controls/TextIconButton.h"
#include "foundation/Timerable.h"
#include "framework/CommonControls.h"
#include "framework/Dialog.h"
#include "framework/Gdi.h"
#include "framework/Handles.h"
#include "framework/ScopedWindowDisabler.h"
#include "framework/ToolTipCtrl.h"
#include "models/application/LanguageInfo.h"
#include "models/audio/AudioInfo.h"
#include "models/meeting/ConferenceList.h"
#include "models/meeting/KnockToJoinData.h"
#include "models/server/MasterServerConnection.h"
#include "models/windows/WindowPosition.h"

#include <initializer_list>
#include <memory>

namespace CorvaneClient
{

// What the dialog needs of the application.
class IConferenceSelectionHost
{
public:
    virtual ~IConferenceSelectionHost() = default;

    virtual bool LoadGdiplus() = 0;

    // The meeting that is never listed; empty for none.
    virtual std::wstring GetRemovedConferenceId() const = 0;

    // Called at each login to a master server.
    virtual void SetCurrentServerName(const std::wstring& name) = 0;
};

class CConferenceSelectionDlg : public CDialog, private CTimerable
{
public:
    // Which tabs there are. With one, the other page is never shown.
    enum class TabMode
    {
        JoinOnly = 0,
        CreateOnly = 1,
        Both = 2
    };
    enum class Page
    {
        Join = 0,
        Create = 1
    };

    explicit CConferenceSelectionDlg(IConferenceSelectionHost& host);
    ~CConferenceSelectionDlg() override;

    bool PreTranslateMessage(MSG& message) override;

    Page GetPageShown() const { return m_pageShown; }
    // How often the rows were rebuilt for a change of the list.
    int GetListFollowCount() const { return m_conferenceList.GetFollowCount(); }

private:
    enum Timer
    {
        ConnectTimer = 0,      // connects to the stored server, or offers the choice of one
        OfferServersTimer = 1, // offers the choice when the stored server could not be reached
        HideWhatsNewTimer = 2,
        ShowWhatsNewTimer = 3 // the first time that this user sees the meeting list
    };

    // ConferenceSelectionDlg.cpp: the window, its start modes, pages and observers
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnDestroy();
    void OnMove();
    void OnActivateApp(bool active);
    void OnActivate(UINT state, HWND other);
    void OnTimer(int timerId) override;
    void ShowWhatsNewFirstTime();
    void ShowWhatsNewBalloon();
    void HideWhatsNewBalloon();
    void LoadIcons();
    void ApplyStartMode();
    void StartCreateOnlyMode();
    void SubscribeObservers();
    void SetTabMode(TabMode mode);
    void OnTabChanged();
    void ShowPage(Page page);
    void ShowControls(std::initializer_list<int> ids, bool show) const;
    void EnableControls(bool enable);
    void MaybeSetPortalUserName();
    void RestorePlacement();
    CRect GetPlacedRect(const CRect& stored, const CSize& size) const;
    void StoreWindowRect();
    void OnServerButton();
    void OnVoiceBridgeCheck();
    void EnableVoiceBridgeFields(bool enable) const;
    void OnFindInformation();
    void OnPrivacyPolicy();
    LRESULT OnEnterInField();
    void OnMeetingsDropDown();
    void OnCreateNameChanged();
    void OnPlaceholderFocus();
    void OnPlaceholderChanged();
    void OnCreatePasswordChanged();
    void OnCreatePasswordLostFocus();
    void ShowRealPassword(const std::wstring& text);
    bool IsAudioQuestionWanted() const;
    bool IsAutoOpenMicsWanted() const;
    bool IsVoiceBridgeWanted() const;
    void OnWindowPositionUpdate(WindowKind kind);
    void OnAudioInfoUpdate(AudioHint hint);
    void OnLanguageUpdate(LanguageHint hint, int index);

    // ConferenceSelectionList.cpp: the meeting list, its search and knocking
    void OnConferenceListUpdate();
    void ReplaceRows(const std::vector<CConferenceListEntry>& matches);
    void AddInformationRow(const std::wstring& text);
    bool UpdateSelection();
    void ApplySelectedMeeting(const CConferenceListEntry& meeting);
    void ClearSelectedMeeting();
    void OnMeetingsEditChange();
    void OnMeetingsSelChange();
    void OnMeetingsCloseUp();
    LRESULT OnEnterInMeetings();
    LRESULT OnTabInMeetings();
    void RestoreTypedText(const std::wstring& text) const;
    void RefreshKnockButton(const CConferenceListEntry& meeting);
    void OnBnClickedKnock();
    void OnKnockToJoinUpdate(KnockToJoinHint hint);

    // ConferenceSelectionCommands.cpp: the master server's state, joining and creating
    void OnMasterServerConnectionStateUpdate();
    void OnMasterServerLoggedIn();
    void OnMasterServerNotConnected();
    void ShowServerStatus(MasterServerState state);
    void OnMasterServerConnected();
    bool ConnectToMeetingServer();
    void RunAutomaticJoin();
    void RunSupportSession();
    void CreateForMeetingRoom();
    void OnBnClickedJoin();
    void JoinSelectedMeeting(const CConferenceListEntry& meeting);
    void OnBnClickedCreate();
    void CreateMeeting(const std::wstring& userName, const std::wstring& meetingName, const std::wstring& password);
    void PlaceConferenceWindowOnThisMonitor() const;
    void PlaceFirstConferenceWindow() const;
    CConferenceListEntry GetSelectedConference() const;
    bool CheckMeetingSelected(const CConferenceListEntry& meeting);
    void StoreConferenceInfo(const CConferenceListEntry& meeting) const;
    std::wstring GetUserName() const;
    bool ValidateCreateInput(const std::wstring& userName, const std::wstring& meetingName,
                             const std::wstring& password, const std::wstring& confirmation);
    void StoreCreateInfo(const std::wstring& userName, const std::wstring& meetingName,
                         const std::wstring& password) const;
    void SaveVoiceBridgeDetails() const;
    // The messages that bare input brings; `plain` says whether the one-touch share shows them in the plain box.
    void ShowCommandError(const std::wstring& text, bool plain = true);

    // ConferenceSelectionLayout.cpp: texts, the system menu, the layout and the background
    void Translate();
    void BuildSystemMenu();
    void SetTexts();
    void SizeControlsToTexts();
    void LayOut();
    void ResizeWindow(CSize size);
    void OnSysCommand(UINT command);
    void ChooseLanguage(int index);
    void UpdateBackgroundBrush();
    HBRUSH OnCtlColor(CDC dc, HWND control);
    void DrawTab();
    void OnPaint();
    bool OnEraseBkgnd(CDC dc);

    IConferenceSelectionHost& m_host;
    std::unique_ptr<CServerSelectionDlg> m_serverSelection;

    CEditBoxWithEnterTrapping m_userName;
    CTabCtrl m_tabs;
    CPngAwareStatic m_logo;
    CHyperLink m_whatsNewLink;
    CConferenceComboBox m_meetings;
    CEditBoxWithEnterTrapping m_joinPassword;
    CHyperLink m_findInformationLink;
    CTextIconButton m_joinButton;
    CTextIconButton m_knockButton;
    CEditBoxWithEnterTrapping m_createName;
    CEditBoxWithEnterTrapping m_createPassword;
    CEditBoxWithEnterTrapping m_noPassword;
    CEditBoxWithEnterTrapping m_confirmPassword;
    CEditBoxWithEnterTrapping m_bridgeNumber;
    CEditBoxWithEnterTrapping m_bridgeCode;
    CTextIconButton m_createButton;
    CHyperLink m_privacyLink;
    CTextIconButton m_serverButton;
    CTextIconButton m_helpButton;
    CToolTipCtrl m_toolTip;
    std::unique_ptr<CBubbleWindow> m_whatsNewBalloon;
    // Its time came while another window was active: it shows once this dialog is active again.
    bool m_whatsNewDeferred = false;

    CFont m_privacyFont;
    CFont m_linkFont;
    CIconHandle m_logoIcon;
    CIconHandle m_connectedIcon;
    CIconHandle m_notConnectedIcon;
    CBrush m_backgroundBrush;
    bool m_themed = false;

    TabMode m_tabMode = TabMode::Both;
    Page m_pageShown = Page::Join;
    bool m_connectedOnce = false;
    bool m_notConnectedSeen = false;
    bool m_positionSavingSuppressed = true;
    std::wstring m_audioChoiceMeetingId; // the meeting for which the user chose whether to join with audio
    CScopedWindowDisabler::Owner m_runningCommand;

    IMasterServerConnectionStateObserver m_masterState{this,
                                                       &CConferenceSelectionDlg::OnMasterServerConnectionStateUpdate};
    IMasterServerConnectionDataObserver m_masterData{[] {}}; // nothing that it says is shown
    // Rebuilding the rows is dear with a long list: a burst of lists is shown as it stands at the end of a turn.
    CFollowingObserver<CConferenceList> m_conferenceList{this, &CConferenceSelectionDlg::OnConferenceListUpdate};
    ILanguageObserver m_language{this, &CConferenceSelectionDlg::OnLanguageUpdate};
    IWindowPositionObserver m_windowPosition{this, &CConferenceSelectionDlg::OnWindowPositionUpdate};
    IAudioInfoObserver m_audioInfo{this, &CConferenceSelectionDlg::OnAudioInfoUpdate};
    IKnockToJoinObserver m_knockToJoin{this, &CConferenceSelectionDlg::OnKnockToJoinUpdate};
};

} // namespace CorvaneClient
