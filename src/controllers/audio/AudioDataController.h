// The road of voice packets between the conference-server view and the voice engine. Any thread may call it.
#pragma once

#include "controllers/Controller.h"
#include "models/audio/AudioData.h"

namespace CorvaneClient
{

class CAudioDataController : public CController<CAudioData>
{
public:
    using CAudioData::SetReceivedPacket;
    using CAudioData::SetSentPacket;
};

} // namespace CorvaneClient
