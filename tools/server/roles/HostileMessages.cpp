#include "server/roles/HostileMessages.h"

#include "protocol/MessageCatalogue.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace CorvaneServer
{

namespace
{

// Past the last type id, so that unknown ones come too.
constexpr std::uint32_t kTypeCount = 170;
constexpr std::size_t kMaxFieldBytes = 600;
constexpr std::size_t kRareLargeFieldBytes = 70'000;
constexpr std::size_t kMaxReencodedBytes = 1 << 20;
constexpr std::uint32_t kOldShortHeaderVersion = PackVersion(3, 3, 0, 1);
constexpr std::uint32_t kTooOldVersion = PackVersion(3, 2, 255, 2047);

// Values at which arithmetic on sizes, counts and indexes tends to break.
constexpr std::array<std::uint32_t, 16> kEdgeWords = {
    0,          1,          2,          0x7F,       0x80, 0xFF,       0xFFFF,     0x10000,
    0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 4000, 10'240'000, 10'240'001, 0x3FFFFFFF};

// What decodes of the bytes as the type's class, laid out anew: the fields that did not fit keep their defaults, so
// the result is well-formed whatever the bytes were. A read can stop at a size that was refused, and the bytes stay as
// they are when that size would be written. A type without a class keeps its bytes.
Bytes Reencode(MessageType type, Bytes bytes)
{
    const auto message = MakeMessage(type);
    if (!message)
        return bytes;
    (void)message->Decode(bytes);
    if (message->GetEncodedSize() > kMaxReencodedBytes)
        return bytes;
    return message->Encode();
}

void PutWord(Bytes& bytes, std::size_t offset, std::uint32_t word)
{
    if (offset + sizeof word <= bytes.size())
        std::memcpy(bytes.data() + offset, &word, sizeof word);
}

Bytes Header(MessageType type, std::uint32_t version)
{
    Bytes header(CConferenceMessage::GetHeaderSize(version));
    PutWord(header, 0, version);
    PutWord(header, 4, static_cast<std::uint32_t>(type));
    return header;
}

} // namespace

// The server's end of the meeting, a participant sent away, and one sent to another meeting.
constexpr std::array<MessageType, CHostileMessages::kFarewellTypes> kFarewells = {
    MessageType::EndConference, MessageType::ExpelledFromConference, MessageType::MoveToConference};

Bytes CHostileMessages::Next()
{
    auto type = static_cast<MessageType>(m_nextType);
    do
    {
        type = static_cast<MessageType>(m_nextType);
        m_nextType = (m_nextType + 1) % kTypeCount;
    } while (std::ranges::count(kFarewells, type) > 0);
    return Make(type);
}

Bytes CHostileMessages::NextFarewell()
{
    const MessageType type = kFarewells[m_nextFarewell];
    m_nextFarewell = (m_nextFarewell + 1) % kFarewells.size();
    return Make(type);
}

Bytes CHostileMessages::Make(MessageType type)
{
    Bytes message = WellFormed(type);
    // A few stay whole, so that handlers see well-formed messages with absurd values too.
    if (!OneIn(4))
        Damage(message);
    return message;
}

// Mostly zeros and small numbers, so that counts are small enough for texts and lists to be read.
Bytes CHostileMessages::RandomFields(std::size_t size)
{
    Bytes fields(size);
    for (std::uint8_t& byte : fields)
    {
        const std::uint32_t kind = Below(10);
        byte = kind < 5   ? 0
               : kind < 8 ? static_cast<std::uint8_t>(1 + Below(8))
                          : static_cast<std::uint8_t>(Below(256));
    }
    return fields;
}

Bytes CHostileMessages::WellFormed(MessageType type)
{
    const std::uint32_t version = OneIn(10) ? kOldShortHeaderVersion : kProtocolVersion;
    Bytes message = Header(type, version);
    const Bytes fields = RandomFields(OneIn(200) ? kRareLargeFieldBytes : Below(kMaxFieldBytes));
    message.insert(message.end(), fields.begin(), fields.end());
    return Reencode(type, std::move(message));
}

void CHostileMessages::Damage(Bytes& message)
{
    const std::size_t header = CConferenceMessage::GetHeaderSize(kProtocolVersion);
    for (std::uint32_t count = 1 + Below(3); count > 0; --count)
    {
        const std::size_t size = message.size();
        const auto anywhere = [&] { return static_cast<std::size_t>(Below(static_cast<std::uint32_t>(size) + 1)); };
        // Past the header as a rule, so that the damage reaches the class's fields.
        const auto inFields = [&] {
            return size > header ? header + static_cast<std::size_t>(Below(static_cast<std::uint32_t>(size - header)))
                                 : anywhere();
        };
        switch (Below(8))
        {
        case 0:
            if (size > 0)
                message[inFields() % size] ^= static_cast<std::uint8_t>(1u << Below(8));
            break;
        case 1:
            PutWord(message, inFields(), kEdgeWords[Below(kEdgeWords.size())]);
            break;
        case 2:
            PutWord(message, inFields(), Below(64));
            break;
        case 3:
            message.resize(inFields());
            break;
        case 4: {
            const Bytes tail = RandomFields(Below(64));
            message.insert(message.end(), tail.begin(), tail.end());
            break;
        }
        case 5:
            if (const std::size_t from = inFields(); from < size)
                message.erase(message.begin() + static_cast<std::ptrdiff_t>(from),
                              message.begin() + static_cast<std::ptrdiff_t>(std::min(size, from + 1 + Below(16))));
            break;
        case 6:
            if (const std::size_t from = inFields(); from < size)
            {
                const Bytes copy(message.begin() + static_cast<std::ptrdiff_t>(from),
                                 message.begin() + static_cast<std::ptrdiff_t>(std::min(size, from + 1 + Below(32))));
                message.insert(message.begin() + static_cast<std::ptrdiff_t>(inFields()), copy.begin(), copy.end());
            }
            break;
        default:
            // The header itself: a version too old, or the fields of one type under the id of another.
            if (OneIn(4))
                PutWord(message, 0, kTooOldVersion);
            else if (const std::uint32_t other = Below(kTypeCount);
                     std::ranges::count(kFarewells, static_cast<MessageType>(other)) == 0)
                PutWord(message, 4, other);
            break;
        }
    }
}

} // namespace CorvaneServer
