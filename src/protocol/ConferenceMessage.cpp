#include "protocol/ConferenceMessage.h"

#include "foundation/Log.h"

namespace CorvaneClient
{

CConferenceMessage::~CConferenceMessage() = default;

// One field list serves both directions and so cannot be const, but measuring and writing only look at it.

std::vector<std::uint8_t> CConferenceMessage::Encode() const
{
    std::vector<std::uint8_t> buffer;
    buffer.reserve(GetEncodedSize());
    auto writer = CFieldArchive::Writing(buffer);
    const_cast<CConferenceMessage*>(this)->HeaderAndFields(writer);
    return buffer;
}

std::size_t CConferenceMessage::GetEncodedSize() const
{
    auto measure = CFieldArchive::Measuring();
    const_cast<CConferenceMessage*>(this)->HeaderAndFields(measure);
    return measure.GetPosition();
}

bool CConferenceMessage::Decode(std::span<const std::uint8_t> payload)
{
    auto reader = CFieldArchive::Reading(payload);
    HeaderAndFields(reader);
    if (version < kOldestProtocolVersion)
        LogSevere(L"Got unexpected version in CConferenceMessage::Decode: %08x", version);
    return !reader.Failed();
}

bool CConferenceMessage::Fill(IFieldSource& source)
{
    auto filling = CFieldArchive::Filling(source);
    filling.SetVersion(version);
    Fields(filling);
    return !filling.Failed();
}

void CConferenceMessage::Fields(CFieldArchive&) {}

void CConferenceMessage::HeaderAndFields(CFieldArchive& fields)
{
    fields(version);
    fields.Require(version >= kOldestProtocolVersion);
    fields.SetVersion(version);
    fields(typeId);
    if (fields.HasExtendedFields())
        fields(extraWord1, extraWord2);
    if (!fields.Failed())
        Fields(fields);
}

} // namespace CorvaneClient
