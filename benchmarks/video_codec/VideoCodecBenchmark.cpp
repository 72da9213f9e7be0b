// Bit rate, quality and cost of the webcam codec in a full meeting.
#include "support/Measure.h"
#include "video_codec/CodecLibrary.h"

#include <list>

int main()
{
    constexpr CSize kSize(352, 288);
    constexpr int kSeconds = 10;
    constexpr int kStreams = 9;

    CEncoder encoder(kSize);
    std::list<CDecoder> decoders;
    for (int stream = 0; stream < kStreams; ++stream)
        decoders.emplace_back(kSize);

    Bytes pixels(GetPictureSize(kSize));
    double kilobits = 0;
    double busySeconds = 0;
    double worstPsnr = INFINITY;
    for (int time = 0; time < kSeconds * CEncoder::kFramesPerSecond; ++time)
    {
        const Bytes scene = MakeScene(kSize, time);
        const auto carryFrame = [&] {
            const Payload payload = encoder.Encode(scene);
            kilobits += payload.bytes.size() * CHAR_BIT / 1000.0;
            for (CDecoder& decoder : decoders)
                decoder.Decode(payload.bytes, pixels);
        };
        busySeconds += MeasureSeconds(carryFrame, 1, 1);
        worstPsnr = std::min(worstPsnr, GetPsnr(scene, pixels));
    }

    ReportAtMost("deviation from the bit rate", std::abs(kilobits / kSeconds / CEncoder::kBitRate - 1), 0.25);
    ReportAtLeast("PSNR of the worst frame, in dB", worstPsnr, 30);
    ReportAtMost("share of a core for one encode and nine decodes", busySeconds / kSeconds, 0.25);
}
