// The sound devices of one direction through the core audio API, reached through an enumerator that the caller makes:
// the system's for the program, a stand-in for a test of what the devices do where the API fails.
#pragma once

#include "framework/Com.h"
#include "voice/SoundSystem.h"

#include <mmdeviceapi.h>

#include <functional>

namespace Voice
{

// Called on the devices' threads, each in the multithreaded apartment; null where the API is missing.
using EnumeratorSource = std::function<CComPtr<IMMDeviceEnumerator>()>;

std::unique_ptr<ISoundDevices> MakeCoreAudioDevices(EDataFlow flow, EnumeratorSource createEnumerator);

} // namespace Voice
