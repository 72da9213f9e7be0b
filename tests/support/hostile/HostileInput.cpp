/*
 * Builds damaged and extreme inputs and feeds each one to a reader callback. The public methods of
 * CHostileReader shape the bytes, and their inputs end in ReadOne, which places them in guarded
 * memory, starts the deadline, runs the callback under an allocation meter and checks the budget.
 * The callback runs on the calling thread while a second thread watches the clock. Calls on one
 * object share its tokens and random generator, so tokens must be set before the calls that should
 * use them.
 */
#include "support/hostile/HostileInput.h"

#include "support/hostile/AllocationMeter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace
{
constexpr int kDefaultRounds = 300;
// Far longer than any reader takes on a busy machine: what runs this long has hung.
constexpr auto kDeadline = std::chrono::seconds(30);
constexpr int kReportedFailures = 5;

// An unset or empty variable gives the fallback. Text that does not start with a number gives 0,
// which as a round count means no mutations.
int FromEnvironment(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

std::string Hex(std::span<const std::uint8_t> bytes)
{
    std::string text;
    char digits[4];
    for (const std::uint8_t byte : bytes.first(std::min<std::size_t>(bytes.size(), 48)))
    {
        std::snprintf(digits, sizeof digits, "%02X ", byte);
        text += digits;
    }
    return bytes.size() > 48 ? text + "..." : text;
}
} // namespace

int HostileRounds()
{
    return FromEnvironment("CORVANE_HOSTILE_ROUNDS", kDefaultRounds);
}

unsigned HostileSeed()
{
    return static_cast<unsigned>(FromEnvironment("CORVANE_HOSTILE_SEED", 1));
}

void OverwriteWithDangerousValue(HostileBytes& bytes, std::mt19937& random, std::size_t from)
{
    if (bytes.size() <= from)
        return;
    const std::uint32_t values[] = {0, 1, 1024, 0x10000, 10'240'000, 0x40000000, 0x80000001, 0xFFFFFFFF, random()};
    const std::uint32_t value = values[random() % std::size(values)];
    // A one-byte write takes the value's first byte in memory: on a little-endian machine 1024
    // writes 00. At position 8 of 10 bytes a four-byte write is clipped to two.
    const std::size_t width = random() % 2 ? 1 : sizeof value;
    const std::size_t position = from + random() % (bytes.size() - from);
    std::memcpy(&bytes[position], &value, std::min(width, bytes.size() - position));
}

HostileBytes BytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

HostileBytes BytesOf(std::wstring_view text)
{
    HostileBytes bytes;
    for (const wchar_t unit : text)
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(unit & 0xFF), static_cast<std::uint8_t>(unit >> 8)});
    return bytes;
}

HostileBytes Repeat(std::string_view text, std::size_t times)
{
    HostileBytes bytes;
    bytes.reserve(text.size() * times);
    while (times-- > 0)
        bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// Ends the suite, naming the input, when one is read for longer than the deadline.
class CHostileReader::CDeadline
{
public:
    explicit CDeadline(std::string parser) : m_parser(std::move(parser)), m_watch([this] { Watch(); }) {}
    ~CDeadline()
    {
        {
            // The lock is given back before the join: Watch needs the mutex to leave its loop, so
            // joining with it held would never return.
            const std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_changed.notify_one();
        m_watch.join();
    }

    void Begin(const std::string& description)
    {
        const std::lock_guard lock(m_mutex);
        m_description = description;
        m_start = std::chrono::steady_clock::now();
        m_reading = true;
    }

    void End()
    {
        const std::lock_guard lock(m_mutex);
        m_reading = false;
    }

private:
    void Watch()
    {
        std::unique_lock lock(m_mutex);
        while (!m_ending)
        {
            // The wait gives up the mutex, so Begin and End can run meanwhile. The regular waking
            // finds a hang without a signal from the stuck thread.
            m_changed.wait_for(lock, std::chrono::milliseconds(250));
            if (m_reading && std::chrono::steady_clock::now() - m_start > kDeadline)
            {
                std::fprintf(stderr, "The %s reader did not end within %d s on %s.\n", m_parser.c_str(),
                             static_cast<int>(kDeadline.count()), m_description.c_str());
                std::fflush(stderr);
                // The hung reader still holds its thread, so the process is ended outright,
                // without unwinding or destructors; hence the flush before it.
                TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
            }
        }
    }

    const std::string m_parser;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_description;
    std::chrono::steady_clock::time_point m_start;
    bool m_reading = false;
    bool m_ending = false;
    // Declared last because the thread starts in the constructor and uses the mutex, the condition
    // and the flags at once.
    std::thread m_watch;
};

// Mixing the name into the seed lets readers with different names draw different sequences. Later
// initialisers use m_parser, as the parameter has been moved from.
CHostileReader::CHostileReader(std::string parser, Read read, HostileBudget budget)
    : m_parser(std::move(parser)), m_read(std::move(read)), m_budget(budget),
      m_random(HostileSeed() ^ static_cast<unsigned>(std::hash<std::string>()(m_parser))),
      m_deadline(std::make_unique<CDeadline>(m_parser))
{
}

CHostileReader::~CHostileReader()
{
    std::printf("[ hostile  ] %s: %llu inputs\n", m_parser.c_str(), static_cast<unsigned long long>(m_count));
}

CHostileReader& CHostileReader::Tokens(std::vector<std::string> tokens)
{
    m_tokens = std::move(tokens);
    return *this;
}

CHostileReader& CHostileReader::Truncations(std::span<const std::uint8_t> sample)
{
    for (std::size_t size = 0; size < sample.size(); ++size)
        ReadOne(sample.first(size), "the first " + std::to_string(size) + " bytes");
    return *this;
}

// Makes eight inputs, and one more for each token, at every offset visited: 10 bytes with two
// tokens give 100 inputs.
CHostileReader& CHostileReader::DangerousValues(std::span<const std::uint8_t> sample, std::size_t offsets)
{
    constexpr std::uint8_t kBytes[] = {0x00, 0x7F, 0x80, 0xFF};
    constexpr std::uint32_t kWords[] = {0x00010000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    for (std::size_t offset = 0; offset < std::min(sample.size(), offsets); ++offset)
    {
        const std::string where = " at offset " + std::to_string(offset);
        HostileBytes input(sample.begin(), sample.end());
        for (const std::uint8_t value : kBytes)
        {
            // Restores the sample first, so that each input differs from it in one place at most
            // rather than piling up changes.
            std::copy(sample.begin(), sample.end(), input.begin());
            input[offset] = value;
            ReadOne(input, "byte " + std::to_string(value) + where);
        }
        for (const std::uint32_t value : kWords)
        {
            std::copy(sample.begin(), sample.end(), input.begin());
            std::memcpy(&input[offset], &value, std::min(sizeof value, input.size() - offset));
            ReadOne(input, "word " + std::to_string(value) + where);
        }
        for (const std::string& token : m_tokens)
        {
            HostileBytes inserted(sample.begin(), sample.end());
            inserted.insert(inserted.begin() + static_cast<std::ptrdiff_t>(offset), token.begin(), token.end());
            ReadOne(inserted, "\"" + token + "\"" + where);
        }
    }
    return *this;
}

// Rounds make one, two or three changes in turn, each on the result of the one before. The
// generator runs on from earlier calls, so repeating a reported mutation takes its seed and the
// same calls before it.
CHostileReader& CHostileReader::Mutations(std::span<const std::uint8_t> sample, int rounds)
{
    for (int round = 0; round < rounds; ++round)
    {
        HostileBytes input(sample.begin(), sample.end());
        for (int change = 0; change <= round % 3; ++change)
        {
            // Keeps place + length within the input: with 100 bytes and place 90 the length is 1
            // to 10. An input emptied by an earlier change gives 0 for both, which the cases below
            // accept.
            const std::size_t place = input.empty() ? 0 : m_random() % input.size();
            const std::size_t length =
                input.empty() ? 0 : 1 + m_random() % std::min<std::size_t>(input.size() - place, 64);
            switch (m_random() % 6)
            {
            case 0:
                OverwriteWithDangerousValue(input, m_random);
                break;
            case 1:
                if (!input.empty())
                    input[place] ^= static_cast<std::uint8_t>(1 << m_random() % 8);
                break;
            case 2:
                if (!m_tokens.empty())
                {
                    const std::string& token = m_tokens[m_random() % m_tokens.size()];
                    input.insert(input.begin() + static_cast<std::ptrdiff_t>(place), token.begin(), token.end());
                }
                break;
            case 3:
                input.erase(input.begin() + static_cast<std::ptrdiff_t>(place),
                            input.begin() + static_cast<std::ptrdiff_t>(place + length));
                break;
            case 4: {
                // Copied out first, since a vector's own range must not be inserted into itself.
                // This adds at most 16 * 64 = 1024 bytes.
                const HostileBytes stretch(input.begin() + static_cast<std::ptrdiff_t>(place),
                                           input.begin() + static_cast<std::ptrdiff_t>(place + length));
                for (std::size_t times = 1 + m_random() % 16; times > 0; --times)
                    input.insert(input.begin() + static_cast<std::ptrdiff_t>(place), stretch.begin(), stretch.end());
                break;
            }
            default:
                input.resize(place);
                break;
            }
        }
        ReadOne(input, "mutation " + std::to_string(round) + " (seed " + std::to_string(HostileSeed()) + ")");
    }
    return *this;
}

CHostileReader& CHostileReader::Everything(std::span<const std::uint8_t> sample)
{
    return Truncations(sample).DangerousValues(sample).Mutations(sample);
}

CHostileReader& CHostileReader::Input(std::span<const std::uint8_t> input, std::string description)
{
    ReadOne(input, description);
    return *this;
}

void CHostileReader::ReadOne(std::span<const std::uint8_t> input, const std::string& description)
{
    // The buffer is kept between inputs and replaced only by a larger one. It holds at least 64
    // KiB, so small inputs do not each need a new one.
    if (!m_memory || input.size() > m_capacity)
    {
        m_capacity = std::max<std::size_t>(input.size(), 0x10000);
        m_memory.reset();
        m_memory = std::make_unique<CGuardedBuffer>(m_capacity);
    }
    const std::span<const std::uint8_t> guarded = m_memory->Place(input);
    ++m_count;
    m_deadline->Begin(description);
    // Made after Begin has copied the description, so that the total covers the reader's call and
    // not the bookkeeping before it.
    const CAllocationMeter allocations;
    m_read(guarded);
    const std::uint64_t allocated = allocations.GetBytes();
    m_deadline->End();

    // With the default budget, 100 bytes of input may cost 1,048,576 + 25,600 = 1,074,176 bytes.
    // Only inputs over budget raise the failure count; after five the rest go unreported, though
    // reading goes on.
    if (allocated > m_budget.fixedBytes + m_budget.bytesPerByte * input.size() && m_failures++ < kReportedFailures)
        ADD_FAILURE() << "The " << m_parser << " reader allocated " << allocated << " bytes for " << input.size()
                      << " bytes of input, " << description << ": " << Hex(input);
}
