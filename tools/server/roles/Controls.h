// The switches with which the owner or the presenter says what the others may do.
#pragma once

#include "server/roles/Room.h"

namespace CorvaneServer
{

class CControls : public CTopic
{
public:
    explicit CControls(CRoom& room);

    void Welcome(ClientId newcomer) override;

private:
    template <class Message>
    void AddSwitch(bool Permissions::*permission);
    // False when the sender may not change the switches.
    bool Publish(ClientId sender, const CConferenceMessage& change);

    std::map<MessageType, Bytes> m_changes; // A client starts out with the defaults.
};

} // namespace CorvaneServer
