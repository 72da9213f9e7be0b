// Messages that a broken or hostile server might send: every type id of the protocol, each made from a well-formed
// message of its class with random field values, and most of them damaged besides. The same seed makes the same
// messages, so that a fault they show can be shown again.
#pragma once

#include "protocol/MessageType.h"
#include "server/roles/ServerOptions.h"

#include <random>

namespace CorvaneServer
{

class CHostileMessages
{
public:
    explicit CHostileMessages(std::uint32_t seed) : m_random(seed) {}

    // Goes through the type ids in turn, so that a few hundred messages already hold every type. Those that may
    // end the meeting for the client come only from NextFarewell, so that the others can all reach it first.
    Bytes Next();
    Bytes NextFarewell();
    static constexpr std::size_t kFarewellTypes = 3;

private:
    Bytes RandomFields(std::size_t size);
    Bytes Make(MessageType type);
    Bytes WellFormed(MessageType type);
    void Damage(Bytes& message);
    std::uint32_t Below(std::uint32_t bound)
    {
        return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(m_random);
    }
    bool OneIn(std::uint32_t chances) { return Below(chances) == 0; }

    std::mt19937 m_random;
    std::uint32_t m_nextType = 0;
    std::size_t m_nextFarewell = 0;
};

} // namespace CorvaneServer
