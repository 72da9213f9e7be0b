// A sample of every message class, with the bytes that peers expect for it.
#pragma once

#include "protocol/ConferenceListEntry.h"
#include "protocol/ConferenceMessage.h"

#include <memory>
#include <string_view>

namespace CorvaneClient
{

inline constexpr std::uint32_t kCurrentVersion = 0x040600CE;

// Bytes from a short notation:
//   0A       one byte, in hexadecimal
//   #10      a decimal number as four bytes, lowest first
//   'ab'     a count of units as four bytes, then each character as two
//   [ ... ]  only for versions above 3.3.0.1
//   < ... >  only for version 3.3.0.1
std::vector<std::uint8_t> Bytes(std::string_view notation, std::uint32_t version = kCurrentVersion);

struct WireSample
{
    // The header and `fields`.
    std::vector<std::uint8_t> GetBytes(std::uint32_t version) const;

    int typeId;
    std::unique_ptr<CConferenceMessage> message;
    std::unique_ptr<CConferenceMessage> (*makeEmpty)();
    std::string fields;
};

std::vector<WireSample> MakeWireSamples();

CConferenceListEntry MakeSampleMeeting();

} // namespace CorvaneClient
