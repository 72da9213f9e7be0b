// Hostile input for a reader of what other people and programs send: every truncation of a sample, dangerous values at
// every offset, seeded mutations and hand-made extremes. Each input is read from a buffer that ends at a page that
// cannot be touched, under a deadline, with its allocations metered, so that an over-read crashes the suite, a hang
// ends it with the input named, and an input that makes the reader allocate out of proportion fails the test.
//
//     CHostileReader strings("strings files", [](auto bytes) { std::ignore = ParseStringsFile(bytes); });
//     strings.Everything(sample).Input(Repeat("\"", 100000), "unclosed quotes");
//
// CORVANE_HOSTILE_ROUNDS sets the mutations of each sample (300 by default; scripts/soak sets more) and
// CORVANE_HOSTILE_SEED their seed (1 by default): the same seed makes the same inputs.
#pragma once

#include "support/GuardedBuffer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using HostileBytes = std::vector<std::uint8_t>;

int HostileRounds();
unsigned HostileSeed();

// Overwrites a place at or after `from` with a value that is dangerous as a count, a size or an offset.
void OverwriteWithDangerousValue(HostileBytes& bytes, std::mt19937& random, std::size_t from = 0);

HostileBytes BytesOf(std::string_view text);
HostileBytes BytesOf(std::wstring_view text); // UTF-16, little-endian
HostileBytes Repeat(std::string_view text, std::size_t times);

struct HostileBudget
{
    std::uint64_t fixedBytes = 1 << 20; // what the reader may allocate for any input
    std::uint64_t bytesPerByte = 256;   // and for each byte of it
};

class CHostileReader
{
public:
    using Read = std::function<void(std::span<const std::uint8_t> input)>;

    CHostileReader(std::string parser, Read read, HostileBudget budget = {});
    CHostileReader(const CHostileReader&) = delete;
    CHostileReader& operator=(const CHostileReader&) = delete;
    ~CHostileReader(); // prints how many inputs were read

    // Words of the format that mutations insert, and that DangerousValues inserts at every offset.
    CHostileReader& Tokens(std::vector<std::string> tokens);

    // Every length short of the whole.
    CHostileReader& Truncations(std::span<const std::uint8_t> sample);
    // Each dangerous byte and 32-bit value written at every offset (or at the first ones), and each token inserted
    // there.
    CHostileReader& DangerousValues(std::span<const std::uint8_t> sample, std::size_t offsets = SIZE_MAX);
    // One to three of: a dangerous value, a flipped byte, a token, a cut, a repeated stretch, an early end.
    CHostileReader& Mutations(std::span<const std::uint8_t> sample, int rounds = HostileRounds());
    // The three above.
    CHostileReader& Everything(std::span<const std::uint8_t> sample);
    // A hand-made extreme.
    CHostileReader& Input(std::span<const std::uint8_t> input, std::string description = "a hand-made extreme");

    std::uint64_t GetCount() const { return m_count; }

private:
    class CDeadline;

    void ReadOne(std::span<const std::uint8_t> input, const std::string& description);

    std::string m_parser;
    Read m_read;
    HostileBudget m_budget;
    std::vector<std::string> m_tokens;
    std::mt19937 m_random;
    std::unique_ptr<CGuardedBuffer> m_memory;
    std::size_t m_capacity = 0;
    std::unique_ptr<CDeadline> m_deadline;
    std::uint64_t m_count = 0;
    int m_failures = 0;
};
