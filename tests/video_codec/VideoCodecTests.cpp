/*
 * Puts generated scenes through the encoder and decoder of the built library and judges the result
 * by its likeness to the original, its payload sizes and its key frames. Both ends keep state from
 * picture to picture: a delta is of use just to a decoder that has seen the key frame before it,
 * so the order of calls matters throughout. Other tests feed in damaged payloads and impossible
 * sizes, which must be refused without harm to what follows.
 */
#include "foundation/FileVersionInfo.h"
#include "foundation/PublisherSignature.h"
#include "support/GuardedBuffer.h"
#include "video_codec/CodecLibrary.h"

#include <gmock/gmock.h>
#include <random>
#include <thread>

namespace
{
constexpr CSize kSize(176, 144);
// In decibels: a mean squared error of about 65, or 8 levels a byte.
constexpr double kGoodPsnr = 30;

void ExpectEachPictureComesBackAtOnce(CSize size)
{
    CEncoder encoder(size);
    CDecoder decoder(size);
    CGuardedBuffer input(GetPictureSize(size));
    CGuardedBuffer output(GetPictureSize(size));
    for (int time = 0; time < 8; ++time)
    {
        const Bytes scene = MakeScene(size, time);
        // One payload for each picture, and each decoded before the next is encoded: neither side
        // may hold a picture back.
        const Payload payload = encoder.Encode(input.Place(scene));
        EXPECT_GT(GetPsnr(scene, decoder.Decode(payload.bytes, output.GetLast(scene.size()))), kGoodPsnr)
            << size.cx << " x " << size.cy << " at " << time;
    }
}

TEST(VideoCodec, IsSignedAndHasTheClientsVersion)
{
    EXPECT_TRUE(IsSignedByPublisherOf(GetCodecLibraryPath(), GetCodecLibraryPath()));
    EXPECT_EQ(GetFileVersionNumbers(GetCodecLibraryPath()), (FileVersion{MAKELONG(6, 4), MAKELONG(0, 206)}));
}

TEST(VideoCodec, CarriesPicturesOfAnySizeOnSeveralThreadsAtOnce)
{
    // A jthread joins when it is destroyed, so the test ends after the last of them. Each has its
    // own encoder and decoder, and some sizes are odd or no multiple of 16.
    std::vector<std::jthread> threads;
    for (const CSize size : {CSize(352, 288), kSize, CSize(320, 240), CSize(161, 119), CSize(50, 38)})
        threads.emplace_back(ExpectEachPictureComesBackAtOnce, size);
}

TEST(VideoCodec, SendsKeyFramesFirstOnRequestPeriodicallyAndAfterALoss)
{
    CEncoder encoder(kSize);
    const Bytes scene = MakeScene(kSize, 0);
    std::vector<int> keyFrames;
    for (int time = 0; time < 40; ++time)
    {
        // At 35 there is room for one byte, so the picture is lost and the payload empty.
        const Payload payload = time == 35 ? encoder.Encode(scene, 0, 1) : encoder.Encode(scene, time == 5);
        EXPECT_EQ(payload.bytes.empty(), time == 35);
        if (payload.isKeyFrame)
            keyFrames.push_back(time);
    }
    // The period counts from the last key frame, so the one after 5 comes at 28 and not at 23. The
    // lost picture at 35 brings another at 36.
    EXPECT_THAT(keyFrames, testing::ElementsAre(0, 5, 5 + CEncoder::kRateValue, 36));
}

TEST(VideoCodec, WritesTheExtendedPictureHeaderOfH263Plus)
{
    const Bytes bytes = CEncoder(kSize).Encode(MakeScene(kSize, 0)).bytes;
    ASSERT_GT(bytes.size(), 5u);
    // The start code has 22 bits; the mask drops the two bits of the third byte that come after
    // it.
    EXPECT_EQ(bytes[0] << 16 | bytes[1] << 8 | (bytes[2] & 0xFC), 0x000080); // The start code.
    EXPECT_EQ(bytes[4] >> 2 & 7, 7);                                         // The source format.
}

TEST(VideoCodec, FollowsANewBitRate)
{
    CEncoder encoder(kSize);
    constexpr int kSeconds = 10;
    for (const int bitRate : {50, 80})
    {
        CODEC_EXPORT(VideoCodec_SetBaudwidth)(encoder.Get(), bitRate);
        double bits = 0;
        for (int time = 0; time < kSeconds * CEncoder::kFramesPerSecond; ++time)
            bits += encoder.Encode(MakeScene(kSize, time)).bytes.size() * CHAR_BIT;
        // In kilobits a second, within a quarter: 37.5 to 62.5 for the first rate. The same
        // encoder goes on to the second.
        EXPECT_NEAR(bits / kSeconds / 1000, bitRate, bitRate / 4.0);
    }
}

TEST(VideoCodec, DamageAndLateJoiningCostPicturesOnlyUntilTheNextKeyFrame)
{
    CEncoder encoder(kSize);
    const Bytes scene = MakeScene(kSize, 0);
    const Bytes key = encoder.Encode(scene).bytes;
    const Bytes delta = encoder.Encode(MakeScene(kSize, 1)).bytes;
    const Bytes larger = CEncoder({352, 288}).Encode(MakeScene({352, 288}, 0)).bytes;

    CDecoder decoder(kSize);
    CGuardedBuffer input;
    CGuardedBuffer output(scene.size());
    const auto decode = [&](const Bytes& bytes) {
        return decoder.Decode(input.Place(bytes), output.GetLast(scene.size()));
    };
    // No key frame has been seen yet, so there is nothing to apply the delta to.
    EXPECT_TRUE(decode(delta).empty());
    // A picture of another size, an empty payload and noise. After each, even the sound delta is
    // refused until a key frame comes.
    for (const Bytes& bad : {larger, Bytes(), Bytes(100, 0xFF)})
    {
        EXPECT_FALSE(decode(key).empty());
        EXPECT_TRUE(decode(bad).empty());
        EXPECT_TRUE(decode(delta).empty());
    }

    std::mt19937 random(1);
    for (int round = 0; round < 400; ++round)
    {
        Bytes damaged = round % 2 ? key : delta;
        // Every third round hits the first 12 bytes, the others any byte. Every fifth is also cut
        // short, perhaps to nothing. The fixed seed makes each run the same.
        damaged[random() % (round % 3 ? damaged.size() : 12)] = random();
        damaged.resize(round % 5 ? damaged.size() : random() % damaged.size());
        // The result is ignored, as damage may or may not show; what counts is that the next key
        // frame gives a good picture.
        decode(damaged);
        ASSERT_GT(GetPsnr(scene, decode(key)), kGoodPsnr) << round;
    }
}

TEST(VideoCodec, RefusesWhatItCannotDoAndToleratesTheNullHandle)
{
    EXPECT_EQ(CODEC_EXPORT(VideoCodec_Dec_Init)(1, 176, 144, 0), nullptr);
    EXPECT_EQ(CDecoder({0, 144}).Get(), nullptr);
    CEncoder tooWide({4096, 16});
    EXPECT_EQ(tooWide.Get(), nullptr);
    // With a null handle no picture is read, so one byte will do.
    EXPECT_TRUE(tooWide.Encode(Bytes(1)).bytes.empty());
}
} // namespace
