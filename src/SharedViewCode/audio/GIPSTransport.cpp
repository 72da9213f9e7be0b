#include "SharedViewCode/audio/GIPSTransport.h"

#include "SharedViewCode/audio/AudioAPIWrapper.h"
#include "controllers/ControllerManager.h"
#include "controllers/audio/AudioDataController.h"
#include "controllers/audio/AudioInfoController.h"

namespace CorvaneClient
{

// Outgoing packets carry no sender: the server fills it in.
constexpr std::uint32_t kOwnSourceId = 0;

void CGIPSTransport::SendPacket(Voice::Bytes packet)
{
    if (!m_wrapper.IsSending() || packet.empty())
        return;
    const CAudioInfoController* info = m_manager.GetAudioInfoController();
    CAudioDataController* data = m_manager.GetAudioDataController();
    if (!info || !data || info->GetModel().IsAudioWizardRunning())
        return;
    data->SetSentPacket(kOwnSourceId, packet);
}

} // namespace CorvaneClient
