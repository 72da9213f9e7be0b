// The slots for webcams, and the streams of those who hold one. A sender itself starts its stream again for a newcomer.
#pragma once

#include "protocol/VideoMessages.h"
#include "server/roles/Room.h"

namespace CorvaneServer
{

class CWebcams : public CTopic
{
public:
    explicit CWebcams(CRoom& room);

    void Welcome(ClientId newcomer) override;
    void OnLeft(ClientId leaver) override { Release(leaver); }

private:
    void OnRequest(const Participant& sender, const CVideoStartSharingRequestMessage& request);
    void OnStart(const Participant& sender, CVideoStartMessage& start);
    void OnData(const Participant& sender, CVideoDataMessage& data);
    void OnStop(const Participant& sender, const CVideoStopMessage&) { Release(sender.userId); }

    bool MayHaveSlot(ClientId id) const;
    void Release(ClientId id);
    CVideoStreamCounterMessage Count() const;

    std::set<ClientId> m_slots;
};

} // namespace CorvaneServer
