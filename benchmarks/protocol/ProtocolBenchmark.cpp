// The cost of one block of a shared image, against the least that any codec must do: allocate and copy it.
#include "protocol/SharingMessages.h"
#include "support/Measure.h"

using namespace CorvaneClient;

int main()
{
    constexpr int kCalls = 20'000;
    constexpr double kTargetRatio = 3;

    const std::vector<std::uint8_t> block(kMaxBlockSize, 0x5A);
    const CSharingDataMessage message(1, 0, ImageKind::Complete, 0, 1, kMaxBlockSize, block, 0);
    const std::vector<std::uint8_t> encoded = message.Encode();

    const auto copy = [&] { Keep(std::vector(block)); };
    const auto encode = [&] { Keep(message.Encode()); };
    const auto decode = [&] {
        CSharingDataMessage decoded;
        Keep(decoded.Decode(encoded));
        Keep(decoded);
    };

    ReportAtMost("encoding a sharing block / allocating and copying it", MeasureRatio(encode, copy, kCalls),
                 kTargetRatio);
    ReportAtMost("decoding a sharing block / allocating and copying it", MeasureRatio(decode, copy, kCalls),
                 kTargetRatio);
}
