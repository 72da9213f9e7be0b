// Every type id of the protocol that has a name: the class that carries it, or why none does. Whatever makes
// messages of every type (the development server's floods and hostile messages, the tests of every type) takes them
// from here, so that a type given its class here is made without anyone writing a case for it.
#pragma once

#include "protocol/ConferenceMessage.h"

#include <cstdint>
#include <memory>
#include <span>

namespace CorvaneClient
{

struct MessageClass
{
    MessageType type;
    // A message of the class with its defaults; null where the type has none.
    std::unique_ptr<CConferenceMessage> (*make)();
    // Why the type has no class; null where it has one.
    const wchar_t* reason;
};

// In the order of the type ids, one for each named type.
std::span<const MessageClass> GetMessageClasses();
// Null for a type without a name.
const MessageClass* FindMessageClass(MessageType type);
// Null for a type without a class.
std::unique_ptr<CConferenceMessage> MakeMessage(MessageType type);

// Well-formed messages of one type whose contents change from each to the next: numbers, texts and lists change with
// the message's place in the sequence, and every kAtBoundEvery-th has each field at its bound (numbers at the most
// that their width holds, texts of `textAtBound` units, lists and blocks of kItemsAtBound items), where the class
// takes that and the message stays within `mostBytes`, as a link's frame bounds it; elsewhere that message is an
// ordinary one.
class CMessageVariety
{
public:
    static constexpr std::size_t kAtBoundEvery = 1000;
    static constexpr std::size_t kItemsAtBound = 64;
    static constexpr std::size_t kLongestOrdinaryText = 200;

    // `type` has a class.
    CMessageVariety(MessageType type, std::size_t textAtBound, std::size_t mostBytes = SIZE_MAX);

    std::vector<std::uint8_t> Next();
    std::size_t GetCount() const { return m_next; }

private:
    const MessageClass& m_class;
    const std::size_t m_textAtBound;
    const std::size_t m_mostBytes;
    std::size_t m_next = 0;
};

} // namespace CorvaneClient
