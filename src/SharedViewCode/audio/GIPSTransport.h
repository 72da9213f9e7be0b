// The voice engine's way out: every packet that it makes goes through here to the audio-data model, from which the
// conference-server view sends it. Called on the microphone's thread.
#pragma once

#include "voice/VoiceEngine.h"

namespace CorvaneClient
{

class CAudioAPIWrapper;
class CControllerManager;

class CGIPSTransport : public Voice::ITransport
{
public:
    CGIPSTransport(CAudioAPIWrapper& wrapper, CControllerManager& manager) : m_wrapper(wrapper), m_manager(manager) {}

    // Only while sending is on and the set-up wizard is not testing the devices.
    void SendPacket(Voice::Bytes packet) override;

private:
    CAudioAPIWrapper& m_wrapper;
    CControllerManager& m_manager;
};

} // namespace CorvaneClient
