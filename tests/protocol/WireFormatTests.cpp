#include "support/hostile/AllocationMeter.h"
#include "protocol/WireSamples.h"
#include "support/GuardedBuffer.h"
#include "support/hostile/HostileInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>

namespace CorvaneClient
{
namespace
{

constexpr std::uint32_t kVersions[] = {0x03030000, 0x03030001, 0x03030002, kCurrentVersion};

template <class Check>
void ForEachSampleAndVersion(Check check)
{
    for (WireSample& sample : MakeWireSamples())
    {
        for (const std::uint32_t version : kVersions)
        {
            SCOPED_TRACE(testing::Message() << "type " << sample.typeId << ", version " << std::hex << version);
            sample.message->version = version;
            check(sample, sample.GetBytes(version));
        }
    }
}

TEST(WireFormat, EveryMessageEncodesToItsBytes)
{
    ForEachSampleAndVersion([](const WireSample& sample, const auto& bytes) {
        EXPECT_EQ(sample.message->Encode(), bytes);
        EXPECT_EQ(sample.message->GetEncodedSize(), bytes.size());
    });
}

TEST(WireFormat, EveryMessageDecodesFromItsBytes)
{
    ForEachSampleAndVersion([](const WireSample& sample, const auto& bytes) {
        const auto message = sample.makeEmpty();
        EXPECT_EQ(message->typeId, MessageType(sample.typeId));
        EXPECT_TRUE(message->Decode(bytes));
        EXPECT_EQ(message->Encode(), bytes);
    });
}

TEST(WireFormat, EncodingAllocatesOnceUnlessThereIsAMeetingListToFormat)
{
    ForEachSampleAndVersion([](const WireSample& sample, const auto&) {
        if (std::set{10, 123, 160, 161}.contains(sample.typeId))
            return;
        const CAllocationMeter allocations;
        const auto encoded = sample.message->Encode();
        EXPECT_EQ(allocations.GetCount(), 1u);
    });
}

TEST(WireFormat, EveryTruncationFailsWithinThePayload)
{
    CGuardedBuffer memory;
    ForEachSampleAndVersion([&](const WireSample& sample, const auto& bytes) {
        for (std::size_t size = 0; size < bytes.size(); ++size)
            ASSERT_FALSE(sample.makeEmpty()->Decode(memory.Place({bytes.data(), size}))) << size << " bytes";
    });
}

TEST(WireFormat, MutationsStayWithinThePayloadAndAllocateInProportion)
{
    CGuardedBuffer memory;
    std::mt19937 random(20121205);
    ForEachSampleAndVersion([&](const WireSample& sample, const auto& bytes) {
        for (int round = 0; round < 300; ++round)
        {
            auto mutated = bytes;
            for (int i = 0; i <= round % 3; ++i)
                OverwriteWithDangerousValue(mutated, random, sizeof(std::uint32_t)); // after the version
            const auto message = sample.makeEmpty();
            const CAllocationMeter allocations;
            std::ignore = message->Decode(memory.Place(mutated));
            ASSERT_LE(allocations.GetBytes(), 4096 + 32 * bytes.size()) << "round " << round;
        }
    });
}

} // namespace
} // namespace CorvaneClient
