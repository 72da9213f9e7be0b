#include "SharedViewCode/audio/GIPSTransport.h"

#include "SharedViewCode/audio/AudioAPIWrapper.h"
#include "controllers/ControllerManager.h"
#include "controllers/audio/AudioDataController.h"
#include "controllers/audio/AudioInfoController.h"

namespace CorvaneClient
{

void CGIPSTransport::SendPacket(Voice::Bytes packet)
{
    if (!m_wrapper.IsSending() || packet.empty())
        return;
    const CAudioInfoController* info = m_manager.GetAudioInfoController();
    CAudioDataController* data = m_manager.GetAudioDataController();
    if (!info || !data || info->GetModel().IsAudioWizardRunning())
        return;
    // The sender is named, so that a server that relays packets as they came still lets each voice have its own
    // channel at the listeners.
    data->SetSentPacket(m_manager.GetMyUserId(), packet);
}

} // namespace CorvaneClient
