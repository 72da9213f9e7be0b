// Who holds the floor, and the voices of those who do.
#pragma once

#include "protocol/AudioMessages.h"
#include "server/roles/Room.h"

namespace CorvaneServer
{

// The flags for talking and requesting live in the room's participants, so there is no separate
// list here to keep in step with them.
class CVoice : public CTopic
{
public:
    CVoice(CRoom& room, bool autoOpenMics);

    void Welcome(ClientId newcomer) override;

private:
    void OnTalkState(const Participant& sender, const CChangeTalkStateMessage& wish);
    void OnVoice(const Participant& sender, CAudioDataMessage& packet);
    void OnOptType(const Participant& sender, const CAudioOptTypeUpdateMessage& change);

    bool HasFreeFloor() const;
    void SetTalkState(Participant& participant, bool talking, bool requesting) const;

    const bool m_autoOpenMics;
    // Empty until the owner first changes the type, and until then Welcome does not mention it.
    std::optional<AudioOptType> m_optType;
};

} // namespace CorvaneServer
