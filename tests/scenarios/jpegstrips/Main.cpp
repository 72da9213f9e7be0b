// Writes every JPEG strip that the presenter's codec makes of real screens into a folder, whole, as a viewer decodes
// it, for another decoder to read:
//
//     jpeg_strips.exe FOLDER
//
// The screens are the key frames of the desktop, the office document, the photograph and the web page, the photograph
// on two screens whose sizes cut the last tiles short, and a video that passes in a window on the desktop. Each is
// coded at every depth, and at 32 bits once more with the standard header left out, which is put back as the viewer
// does. A strip's file is WORKLOAD-DEPTHbit[-short]-FRAME-STRIP-WIDTHxHEIGHT.jpg. Exits with 1 when a screen is
// missing, a frame makes no blob or a file cannot be written.
#include "desktop_codec/RealScreens.h"
#include "graphics/Startup.h"
#include "sharing/codec/ImageCompressor.h"
#include "sharing/codec/JpegHeaders.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>

using namespace CorvaneClient;

namespace
{
constexpr int kDepths[] = {8, 16, 24, 32};
constexpr int kShortFormDepth = 32;
// The first is not as wide as a multiple of the tiles, the second not as high.
constexpr CSize kUnevenScreens[] = {{1366, 768}, {1680, 1050}};
constexpr int kVideoFrames = 4;

std::string GetFileName(const std::string& coding, size_t frame, int strip, const BlobRecord& record)
{
    const int width = std::accumulate(record.rects.begin(), record.rects.end(), 0,
                                      [](int sum, const CRect& rect) { return sum + rect.Width(); });
    return coding + "-" + std::to_string(frame) + "-" + std::to_string(strip) + "-" + std::to_string(width) + "x" +
           std::to_string(record.rects.front().Height()) + ".jpg";
}

// Codes the frames one after another, as the capture hands them over, and writes each blob's strips. Returns how many,
// or nothing when it failed.
std::optional<int> WriteStrips(const Workload& workload, int depth, bool isShort, const std::filesystem::path& folder)
{
    std::string coding = workload.name + "-" + std::to_string(depth) + "bit" + (isShort ? "-short" : "");
    std::ranges::replace(coding, ' ', '_');
    const Workload screens = AtDepth(workload, depth);
    const CRect bounds = GetBounds(*screens.frames.front());
    const auto screen = MakeBitmap(bounds.Size(), depth);
    CImageCompressor compressor;
    compressor.SetFormat(ImageFormat::TiledTsccJpeg);
    compressor.SetJpegHeaderAbbreviation(isShort);
    compressor.Start(screen);
    int count = 0;
    for (size_t index = 0; index < screens.frames.size(); ++index)
    {
        screen->CopyFrom(*screens.frames[index]);
        CRegion changed;
        for (const CRect& rect : screens.changes[index])
            changed.AddRect(rect);
        if (!compressor.Compress(changed))
        {
            std::printf("%s: frame %u made no blob\n", coding.c_str(), static_cast<unsigned>(index));
            return std::nullopt;
        }
        int strip = 0;
        for (const BlobRecord& record : ReadRecords(compressor.GetCompressedData().subspan(1), bounds))
        {
            if (record.type != RecordType::JpegStrip)
                continue;
            const std::string name = GetFileName(coding, index, strip++, record);
            // Empty when a short form cannot be made whole, which the decoder then reports.
            const std::vector<uint8_t> jpeg = RestoreJpegHeader(record.data);
            std::ofstream file(folder / name, std::ios::binary);
            if (!file.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size())))
            {
                std::printf("%s could not be written\n", name.c_str());
                return std::nullopt;
            }
            ++count;
        }
    }
    std::printf("%s: %d strips\n", coding.c_str(), count);
    return count;
}

std::optional<std::vector<Workload>> LoadScreens()
{
    std::vector<Workload> workloads;
    for (const char* name : {"desktop", "office", "photo", "webpage"})
    {
        std::optional<Workload> workload = LoadWorkload(name);
        if (!workload)
        {
            std::printf("The frames of %s are missing\n", name);
            return std::nullopt;
        }
        workloads.push_back(std::move(*workload));
    }
    std::vector<Workload> made;
    for (const CSize size : kUnevenScreens)
        made.push_back(ScalePhotograph(workloads[2], size));
    made.push_back(MakeVideo(workloads[0], workloads[2], kVideoFrames));
    std::ranges::move(made, std::back_inserter(workloads));
    return workloads;
}

int WriteAllStrips(const std::filesystem::path& folder)
{
    const std::optional<std::vector<Workload>> workloads = LoadScreens();
    if (!workloads)
        return 1;
    for (const Workload& workload : *workloads)
    {
        for (const int depth : kDepths)
        {
            if (!WriteStrips(workload, depth, false, folder))
                return 1;
        }
        if (!WriteStrips(workload, kShortFormDepth, true, folder))
            return 1;
    }
    return 0;
}
} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2)
    {
        std::printf("usage: jpeg_strips.exe FOLDER\n");
        return 2;
    }
    ULONG_PTR graphics = 0;
    if (FAILED(QDStartup(graphics)))
        return 1;
    const int status = WriteAllStrips(argv[1]);
    QDShutdown(graphics);
    return status;
}
