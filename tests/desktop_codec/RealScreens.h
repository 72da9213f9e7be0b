// Real screens of real programs (benchmarks/frames), for the codec's tests and its replay benchmark: a program carries
// them as resources, FOLDER_NNN for each picture and FOLDER for the change rectangles.
#pragma once

#include "desktop_codec/Pictures.h"
#include "foundation/OSBitmap.h"
#include "foundation/Region.h"
#include "graphics/Bitmap.h"
#include "sharing/codec/BlobRecords.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace CorvaneClient
{
struct Workload
{
    std::string name;
    // 32-bit pictures, which the capture hands over one after another. The first is a key frame.
    std::vector<std::shared_ptr<COSBitmap>> frames;
    // Top-down; for the first picture the whole screen.
    std::vector<std::vector<CRect>> changes;
};

inline std::span<const uint8_t> FindScreenResource(const std::string& name)
{
    const std::wstring wide(name.begin(), name.end());
    HRSRC resource = ::FindResourceW(nullptr, wide.c_str(), RT_RCDATA);
    if (!resource)
        return {};
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, resource)));
    return {bytes, SizeofResource(nullptr, resource)};
}

// Null when the picture is missing.
inline std::shared_ptr<COSBitmap> DecodeScreen(std::span<const uint8_t> png)
{
    const std::shared_ptr<QDBitmap> image = png.empty() ? nullptr : QDBitmapFromBytes(png);
    Gdiplus::BitmapData pixels{};
    if (!image || FAILED(image->LockBits(RectF(0, 0, image->GetWidth(), image->GetHeight()), Gdiplus::ImageLockModeRead,
                                         PixelFormat32bppRGB, pixels)))
        return nullptr;
    auto screen = std::make_shared<COSBitmap>();
    screen->Create(image->GetWidth(), image->GetHeight(), 32);
    // The bitmap is bottom-up.
    for (int row = 0; row < screen->GetHeight(); ++row)
    {
        std::memcpy(screen->GetPixelAddress(0, screen->GetHeight() - 1 - row),
                    static_cast<const BYTE*>(pixels.Scan0) + row * pixels.Stride, screen->GetWidth() * 4);
    }
    image->UnlockBits(pixels);
    return screen;
}

// "INDEX N l t r b ..." a line.
inline std::vector<std::vector<CRect>> ParseChanges(std::span<const uint8_t> text)
{
    std::istringstream lines(std::string(text.begin(), text.end()));
    std::vector<std::vector<CRect>> changes;
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream fields(line);
        int index = 0, count = 0;
        if (!(fields >> index >> count))
            continue;
        std::vector<CRect>& rects = changes.emplace_back();
        for (CRect rect; count-- > 0 && fields >> rect.left >> rect.top >> rect.right >> rect.bottom;)
            rects.push_back(rect);
    }
    return changes;
}

// The folder's first pictures, or all of them. Nothing when one is missing.
inline std::optional<Workload> LoadWorkload(const std::string& folder, size_t frameCount = SIZE_MAX)
{
    std::string resource = folder;
    std::ranges::transform(resource, resource.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
    Workload workload{folder, {}, ParseChanges(FindScreenResource(resource))};
    workload.changes.resize(std::min(workload.changes.size(), frameCount));
    for (size_t index = 0; index < workload.changes.size(); ++index)
    {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "_%03u", static_cast<unsigned>(index));
        if (auto frame = DecodeScreen(FindScreenResource(resource + suffix)))
            workload.frames.push_back(std::move(frame));
        else
            return std::nullopt;
    }
    if (workload.frames.empty())
        return std::nullopt;
    return workload;
}

// The workload's pictures as the screen of another depth shows them.
inline Workload AtDepth(const Workload& workload, int depth)
{
    Workload converted{workload.name, {}, workload.changes};
    for (const auto& frame : workload.frames)
    {
        const CRect bounds = GetBounds(*frame);
        converted.frames.push_back(MakeBitmap(bounds.Size(), depth));
        PaintOn(*converted.frames.back(), [&](const CDC& dc) { frame->Draw(dc, bounds); });
    }
    return converted;
}

// The photograph as it fills a screen of another size.
inline Workload ScalePhotograph(const Workload& photograph, CSize size)
{
    const auto frame = MakeBitmap(size, 32);
    const COSBitmap& source = *photograph.frames.front();
    const CAutoCompatibleDC target, from;
    const CAutoSelectObject targetSelection(target, frame->GetHBitmap());
    const CAutoSelectObject sourceSelection(from, source.GetHBitmap());
    SetStretchBltMode(target, HALFTONE);
    StretchBlt(target, 0, 0, size.cx, size.cy, from, 0, 0, source.GetWidth(), source.GetHeight(), SRCCOPY);
    GdiFlush();
    return {photograph.name + " " + std::to_string(size.cy) + "p", {frame}, {{CRect(CPoint(), size)}}};
}

// A video of 854 x 480 in a window on the desktop: the photograph passing behind it, a new view every frame.
inline Workload MakeVideo(const Workload& desktop, const Workload& photograph, int frames)
{
    constexpr CRect kWindow(533, 300, 533 + 854, 300 + 480);
    constexpr CSize kStep(24, 9);
    const COSBitmap& background = *desktop.frames.front();
    Workload video{"video 854x480", {}, {{GetBounds(background)}}};
    for (int index = 0; index < frames; ++index)
    {
        auto frame = MakeBitmap({background.GetWidth(), background.GetHeight()}, 32);
        frame->CopyFrom(background);
        // Bottom-up: the window's buffer rows.
        const CRect rows = FlipRows(kWindow, frame->GetHeight());
        frame->CopyRect(*photograph.frames.front(), rows, CPoint(kStep.cx * index, kStep.cy * index));
        video.frames.push_back(std::move(frame));
        if (index > 0)
            video.changes.push_back({kWindow});
    }
    return video;
}

// Follows what JPEG painted last on a viewer's copy, outside of which the copy must equal the presenter's picture.
// Rows count in memory order.
class CJpegArea
{
public:
    void Apply(std::span<const uint8_t> blob, const CRect& bounds, bool wasKeyFrame)
    {
        const auto records = ReadRecords(blob.subspan(1), bounds);
        CRegion preserved, changed, jpeg;
        bool hasFrame = false, hasPreserved = false;
        for (const BlobRecord& record : records)
        {
            CRegion& area = record.type == RecordType::PreservedRects ? preserved
                            : record.type == RecordType::JpegStrip    ? jpeg
                                                                      : changed;
            if (record.type != RecordType::ScreenCodecFrame)
            {
                for (const CRect& rect : record.rects)
                    area.AddRect(rect);
            }
            hasFrame |= record.type == RecordType::ScreenCodecFrame;
            hasPreserved |= record.type == RecordType::PreservedRects;
        }
        // A frame without reference rewrites all but what it preserves.
        if (hasFrame && (wasKeyFrame || hasPreserved))
            m_area.Intersect(preserved);
        else
            m_area.Subtract(changed);
        m_area.Union(jpeg);
    }

    bool IsExactOutside(const COSBitmap& source, const COSBitmap& copy)
    {
        const size_t width = source.GetWidth();
        m_isJpeg.assign(width * source.GetHeight(), 0);
        for (const CRect& rect : m_area.GetRects())
        {
            for (int y = rect.top; y < rect.bottom; ++y)
                std::fill_n(&m_isJpeg[y * width + rect.left], rect.Width(), 1);
        }
        const size_t pixelSize = source.GetBytesPerPixel();
        for (int y = 0; y < source.GetHeight(); ++y)
        {
            const BYTE* sourceRow = source.GetPixelAddress(0, y);
            const BYTE* copyRow = copy.GetPixelAddress(0, y);
            if (std::memcmp(sourceRow, copyRow, width * pixelSize) == 0)
                continue;
            for (size_t x = 0; x < width; ++x)
            {
                if (!m_isJpeg[y * width + x] &&
                    std::memcmp(sourceRow + x * pixelSize, copyRow + x * pixelSize, pixelSize) != 0)
                    return false;
            }
        }
        return true;
    }

private:
    CRegion m_area;
    std::vector<uint8_t> m_isJpeg; // For each pixel.
};
} // namespace CorvaneClient
