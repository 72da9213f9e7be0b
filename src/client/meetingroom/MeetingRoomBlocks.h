// The data blocks that the communication window exchanges with WM_COPYDATA. dwData is the number of the registered
// message whose name a block bears, cbData its size, and the fields follow each other without gaps, little-endian:
// a text is a 32-bit count of UTF-16 units and the units, without a terminator. Each layout is written once, here.
#pragma once

#include "framework/Geometry.h"
#include "protocol/FieldArchive.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace CorvaneClient
{

// Left, top, width and height, each the low 16 bits of a signed number, so that monitors left of or above the primary
// one survive. The receiver sign-extends.
struct BlockRect
{
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;

    static BlockRect From(const CRect& rect);
    CRect ToRect() const;
    void Fields(CFieldArchive& fields) { fields(left, top, width, height); }
};

// "CORVANE_ConferenceNameAndPassword", to the partner windows.
struct MeetingNameBlock
{
    std::wstring name;
    std::wstring password; // empty when the meeting has none
    void Fields(CFieldArchive& fields) { fields(name, password); }
};

// "CORVANE_ServerConnectedTo", to the partner windows: the master server's address.
struct ServerBlock
{
    std::wstring address;
    void Fields(CFieldArchive& fields) { fields(address); }
};

// "CORVANE_PresenterInfo", to the partner windows.
struct PresenterBlock
{
    std::wstring presenterName;
    BlockRect sharedRect;
    bool presenting = false; // this client presents
    BlockRect viewingRect;   // the conference window, while viewing
    void Fields(CFieldArchive& fields) { fields(presenterName, sharedRect, presenting, viewingRect); }
};

// "CORVANE_AdditionalPresenterDisplayInfo", to the partner windows.
struct AdditionalDisplaysBlock
{
    std::wstring presenterName;
    bool presenting = false;
    std::int16_t displayCount = 0;
    void Fields(CFieldArchive& fields) { fields(presenterName, presenting, displayCount); }
};

// "CORVANE_EmailText", to the partner windows. The body is plain text.
struct EmailBlock
{
    std::wstring subject;
    std::wstring body;
    std::wstring joinLink;
    void Fields(CFieldArchive& fields) { fields(subject, body, joinLink); }
};

// "CORVANE_MoveToConference", from one client to another: where the sender's new meeting is.
struct MoveToConferenceBlock
{
    std::wstring serverAddress;
    std::wstring password;
    std::wstring conferenceId;
    std::wstring joinedByKnocking; // the digit 0 or 1
    void Fields(CFieldArchive& fields) { fields(serverAddress, password, conferenceId, joinedByKnocking); }
};

template <class Block>
std::vector<std::uint8_t> EncodeBlock(Block block)
{
    CFieldArchive measuring = CFieldArchive::Measuring();
    measuring(block);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(measuring.GetPosition());
    CFieldArchive writing = CFieldArchive::Writing(bytes);
    writing(block);
    return bytes;
}

// Nothing for a block that ends before its last field or goes on after it.
template <class Block>
std::optional<Block> DecodeBlock(std::span<const std::uint8_t> bytes)
{
    Block block;
    CFieldArchive reading = CFieldArchive::Reading(bytes);
    reading(block);
    if (reading.Failed() || reading.GetPosition() != bytes.size())
        return std::nullopt;
    return block;
}

// The invitation builder writes its body for a mail link ("%25", "%0d%0a", "%09"); the block carries plain text.
// A "%" followed by two characters takes them as a hexadecimal code, as far as they are hexadecimal digits; one
// among the last two characters, or followed by no digit at all, stays as it is.
std::wstring DecodeMailLinkEscapes(const std::wstring& text);

} // namespace CorvaneClient
