// The modeless "Invite Participant" window of a meeting: shows what an invitee needs, and composes the invitation
// e-mail. After Create it is hidden; the window-position model (WindowKind::Invite) places and shows it.
#pragma once

#include "controls/AutoHatching.h"
#include "controls/HyperLink.h"
#include "controls/PngAwareStatic.h"
#include "models/application/LanguageInfo.h"
#include "models/audio/AudioInfo.h"
#include "models/meeting/ConferenceInfo.h"
#include "models/participants/ParticipantList.h"
#include "models/windows/WindowPosition.h"

namespace CorvaneClient
{

class CInviteDlg : public CAutoHatchingDialog
{
public:
    explicit CInviteDlg(CWindow parent = {});

    // Hidden, here and in the model.
    bool Create(CWindow parent);

private:
    bool OnInitDialog() override;
    void OnDestroy();
    void OnMove();
    void OnOK() override { OnEmail(); }
    void OnCancel() override;
    void OnEmail();
    void OnViewPassword();

    void LocalizeAndLayout();
    void Localize() const;
    // Whether the local user may give the password away: not one who was let in by knocking.
    static bool CanShowPassword();
    void UpdatePasswordChoice(bool tick) const;
    void UpdateOwnerName() const;
    void UpdateVoiceBridgeFields() const;

    void OnWindowPositionUpdate(WindowKind kind);
    void OnConferenceInfoUpdate(ConferenceInfoHint hint);
    void OnParticipantListUpdate(ParticipantListHint hint, const ParticipantChange& change);
    void OnLanguageUpdate(LanguageHint hint);
    void OnAudioInfoUpdate(AudioHint hint);

    CPngAwareStatic m_invitePicture;
    CPngAwareStatic m_meetingPicture;
    CHyperLink m_passwordLink;

    IWindowPositionObserver m_windowPosition{this, &CInviteDlg::OnWindowPositionUpdate};
    IConferenceInfoObserver m_conferenceInfo{this, &CInviteDlg::OnConferenceInfoUpdate};
    IParticipantListObserver m_participants{this, &CInviteDlg::OnParticipantListUpdate};
    ILanguageObserver m_language{this, &CInviteDlg::OnLanguageUpdate};
    IAudioInfoObserver m_audioInfo{this, &CInviteDlg::OnAudioInfoUpdate};
};

} // namespace CorvaneClient
