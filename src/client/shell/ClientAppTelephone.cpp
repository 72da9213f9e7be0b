// The meeting's telephone conference: it offers to phone the local user, when it starts and when somebody asks for
// the user's presence.
#include "client/shell/ClientApp.h"

#include "client/audio/PromptToDialOutDlg.h"
#include "controllers/audio/AudioInfoController.h"

namespace CorvaneClient
{

// The model sends both hints from the message loop, so the prompt may run modally here.
void CClientApp::UpdateTelephone(AudioHint hint)
{
    if (hint != AudioHint::PhoneConferenceState && hint != AudioHint::CallRequest)
        return;
    const CAudioInfo& audio = m_manager->GetAudioInfoController()->GetModel();
    if (audio.GetPhoneConferenceState() != kPhoneNotConnected || audio.GetAudioMode() != AudioMode::VoiceBridge ||
        !audio.IsAudioActive())
        return;
    const DialOutMode mode =
        hint == AudioHint::CallRequest ? DialOutMode::PresenceRequested : DialOutMode::ConferenceStarted;
    CPromptToDialOutDlg({}, mode).DoModal();
}

} // namespace CorvaneClient
