// A four-part version number.
//
// The text lists the revision before the build: CVersion(4, 6, 0, 206) reads "4.6.206.0". Folder names and peers rely
// on that. Comparisons and the wire use the constructor's order.
#pragma once

#include <array>
#include <compare>
#include <string>

class CVersion
{
public:
    constexpr CVersion() = default;
    constexpr CVersion(int major, int minor, int build, int revision) : m_parts{major, minor, build, revision} {}
    // A text that does not parse is logged, and gives the parts before the fault, then zeros, and IsValid() false.
    explicit CVersion(const std::wstring& text);

    constexpr int GetMajor() const { return m_parts[Major]; }
    constexpr int GetMinor() const { return m_parts[Minor]; }
    constexpr int GetBuild() const { return m_parts[Build]; }
    constexpr int GetRevision() const { return m_parts[Revision]; }
    constexpr bool IsValid() const { return m_valid; }

    std::wstring ToString() const;

    // Comparisons ignore IsValid().
    constexpr bool operator==(const CVersion& other) const { return m_parts == other.m_parts; }
    constexpr std::strong_ordering operator<=>(const CVersion& other) const { return m_parts <=> other.m_parts; }

private:
    enum Field
    {
        Major,
        Minor,
        Build,
        Revision,
        FieldCount,
    };

    bool Parse(const std::wstring& text);

    std::array<int, FieldCount> m_parts{};
    bool m_valid = true;
};

// This client's own version; the same as in the project's CMakeLists.txt.
inline constexpr CVersion kClientVersion(4, 6, 0, 206);
