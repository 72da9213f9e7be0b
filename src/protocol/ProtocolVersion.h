// The packed version that opens every conference message: 8 bits major, 8 minor, 5 build, 11 revision.
#pragma once

#include <cstdint>

namespace CorvaneClient
{

constexpr std::uint32_t PackVersionMajor(std::uint32_t major)
{
    return (major & 0xFF) << 24;
}

constexpr std::uint32_t PackVersionMinor(std::uint32_t minor)
{
    return (minor & 0xFF) << 16;
}

constexpr std::uint32_t PackVersionBuild(std::uint32_t build)
{
    return (build & 0x1F) << 11;
}

constexpr std::uint32_t PackVersionRevision(std::uint32_t revision)
{
    return revision & 0x7FF;
}

constexpr std::uint32_t GetVersionMajor(std::uint32_t version)
{
    return (version >> 24) & 0xFF;
}

constexpr std::uint32_t GetVersionMinor(std::uint32_t version)
{
    return (version >> 16) & 0xFF;
}

constexpr std::uint32_t GetVersionBuild(std::uint32_t version)
{
    return (version >> 11) & 0x1F;
}

constexpr std::uint32_t GetVersionRevision(std::uint32_t version)
{
    return version & 0x7FF;
}

constexpr std::uint32_t PackVersion(std::uint32_t major, std::uint32_t minor, std::uint32_t build,
                                    std::uint32_t revision)
{
    return PackVersionMajor(major) | PackVersionMinor(minor) | PackVersionBuild(build) | PackVersionRevision(revision);
}

// What this program speaks.
inline constexpr std::uint32_t kProtocolVersion = PackVersion(4, 6, 0, 206);

// Messages of older peers are refused.
inline constexpr std::uint32_t kOldestProtocolVersion = PackVersion(3, 3, 0, 0);

// From here on the header is 16 bytes long instead of 8, and many messages carry further fields.
inline constexpr std::uint32_t kExtendedProtocolVersion = PackVersion(3, 3, 0, 2);

} // namespace CorvaneClient
