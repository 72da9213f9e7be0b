// The participant window of a presenter or a viewer who watches a shared desktop: the participant list, beside it
// the chat panel that an arrow on the splitter folds in and out, and along the bottom the knock and invitation
// buttons. It is the window-position model's "Participant Popup": it saves its rectangle there, and shows, hides and
// moves itself when the model says so. Closing it only hides it; the application destroys it with the state.
// User-interface thread only.
#pragma once

#include "client/audio/PhoneConferenceAudioWindow.h"
#include "client/chat/ChatWnd.h"
#include "client/participants/ParticipantListWnd.h"
#include "client/participants/SendInviteButton.h"
#include "controls/AutoHatching.h"
#include "framework/ActivationFocus.h"
#include "controls/ButtonImages.h"
#include "controls/UpdateTurns.h"
#include "framework/Controls.h"
#include "models/application/LanguageInfo.h"
#include "models/audio/AudioInfo.h"
#include "models/participants/ParticipantList.h"
#include "models/windows/WindowPosition.h"
#include "protocol/ProtocolCodes.h"

#include <memory>
#include <optional>

namespace CorvaneClient
{

class CDisplayInfo;

class CParticipantPopup : public CAutoHatchingWnd
{
public:
    static constexpr int kInitialWidth = 280;

    // The display information is passed on to the list; not owned, and it must outlive the window.
    explicit CParticipantPopup(const CDisplayInfo* displayInfo);
    ~CParticipantPopup() override;

    // A hidden top-level tool window, owned by the parent, at the saved place moved onto positive coordinates.
    bool Create(CWindow parent, ClientMode mode);

    // "Participants: 5".
    void UpdateTitle(int count);
    void LayoutControls();
    // Stores the window's place in the window-position model.
    void SavePosition();
    void OnLanguageChanged();

    CParticipantListWnd& GetList() const { return *m_list; }
    CChatWnd& GetChat() const { return *m_chat; }
    CPhoneConferenceAudioWindow& GetBridgeWindow() const { return *m_bridge; }
    const CButton& GetKnockButton() const { return m_knockButton; }
    const CSendInviteButton& GetInviteButton() const { return m_inviteButton; }

    // In client coordinates; empty while chat is off on the server.
    CRect GetSplitterRect() const { return m_splitterRect; }
    int GetListWidth() const { return m_listWidth; }
    int GetChatWidth() const { return m_chatWidth; }

    // Tab goes round the window's controls, the chat's among them, and Enter presses a button.
    bool PreTranslateMessage(MSG& message) override
    {
        return TranslateDialogKeys(*this, message) || CAutoHatchingWnd::PreTranslateMessage(message);
    }

private:
    enum class Fold
    {
        Folded,   // chat on the server, panel folded in
        Unfolded, // chat on the server, panel shown
        NoChat
    };

    int OnCreate();
    void OnDestroy();
    void OnPaint();
    void OnSize(UINT type, CSize client);
    void OnMove();
    void OnClose();
    void OnGetMinMaxInfo(MINMAXINFO& info);
    LRESULT OnNcHitTest(CPoint screen);
    void OnLButtonUp(UINT keys, CPoint point);
    void OnShowWindow(bool shown, UINT reason);
    void OnKnockButton();

    void CreateButtons();
    void GreySizingCommands() const;
    void Subscribe();
    void Unsubscribe();
    void DrawSeparators(CDC dc, const CRect& client) const;
    void ToggleChatPanel();
    Fold GetFold() const;
    bool IsPortalMode() const;
    int GetBottomBarHeight() const;
    int PlaceBridgeWindow(const CRect& client);

    void OnParticipantListUpdate(ParticipantListHint hint);
    void BringTitleUpToDate();
    void OnWindowPositionUpdate(WindowKind kind);
    void ShowBehindVideoWindow();
    void KeepFocus();
    void RestoreFocus();
    void OnLanguageUpdate(LanguageHint hint);
    void OnAudioInfoUpdate(AudioHint hint);

    const CDisplayInfo* m_displayInfo;
    std::unique_ptr<CParticipantListWnd> m_list;
    std::unique_ptr<CChatWnd> m_chat;
    std::unique_ptr<CPhoneConferenceAudioWindow> m_bridge; // shown while the meeting has a telephone bridge
    CSendInviteButton m_inviteButton;
    CButton m_knockButton;
    std::optional<ButtonImages> m_foldArrow;   // the panel is shown; a click folds it in
    std::optional<ButtonImages> m_unfoldArrow; // the panel is folded in

    CRect m_splitterRect;
    int m_minColumnWidth;
    int m_listWidth;
    int m_chatWidth;
    int m_listTop = 0;
    HWND m_keptFocus = nullptr; // in the pop-up, or its chat, as it was put away
    CActivationFocus m_activationFocus;

    // The title follows a crowd that comes or goes a few times a turn, not at each of its records.
    static constexpr UINT kTitleDueMessage = WM_APP + 1;
    CUpdateTurns m_titleTurns{[this] { Post(kTitleDueMessage); }, [this] { BringTitleUpToDate(); }};

    // Declared last, so that they end first.
    IParticipantListObserver m_participants{this, &CParticipantPopup::OnParticipantListUpdate};
    IWindowPositionObserver m_positions{this, &CParticipantPopup::OnWindowPositionUpdate};
    ILanguageObserver m_language{this, &CParticipantPopup::OnLanguageUpdate};
    IAudioInfoObserver m_audioInfo{this, &CParticipantPopup::OnAudioInfoUpdate};
};

} // namespace CorvaneClient
