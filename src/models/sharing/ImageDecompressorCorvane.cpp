#include "models/sharing/ImageDecompressorCorvane.h"

#include "foundation/Log.h"
#include "foundation/OSBitmap.h"
#include "protocol/SharingMessages.h"
#include "sharing/codec/ImageDecompressor.h"

namespace CorvaneClient
{

std::shared_ptr<COSBitmap> CImageDecompressorCorvane::TargetOf(const Entry& entry)
{
    return entry.decompressor ? entry.decompressor->GetBitmap() : entry.target;
}

IImageCompressDecompress& CImageDecompressorCorvane::DecompressorOf(Entry& entry)
{
    if (!entry.decompressor)
    {
        entry.decompressor = std::make_unique<CImageDecompressor>();
        entry.decompressor->Start(std::move(entry.target));
    }
    return *entry.decompressor;
}

std::shared_ptr<COSBitmap> CImageDecompressorCorvane::GetBitmap(int displayId) const
{
    const Entry* entry = FindDisplayRecord(m_entries, displayId);
    return entry ? TargetOf(*entry) : std::make_shared<COSBitmap>();
}

bool CImageDecompressorCorvane::HasDecoded(int displayId) const
{
    return std::ranges::any_of(m_entries, [displayId](const Entry& entry) {
        return SelectsDisplay(displayId, entry.displayId) && entry.decompressor && entry.decompressor->HasDecoded();
    });
}

CRegion CImageDecompressorCorvane::GetUpdatedRegion(int displayId) const
{
    const Entry* entry = FindDisplayRecord(m_entries, displayId);
    return entry && entry->decompressor ? entry->decompressor->GetUpdatedRegion() : CRegion();
}

void CImageDecompressorCorvane::SetTargetBitmap(std::shared_ptr<COSBitmap> bitmap, int displayId)
{
    Entry* entry = FindDisplayRecord(m_entries, displayId);
    if (!entry)
        entry = &m_entries.emplace_back(Entry{displayId});
    entry->frame.reset();
    if (entry->decompressor)
        entry->decompressor->Start(std::move(bitmap));
    else
        entry->target = std::move(bitmap);
}

void CImageDecompressorCorvane::ResetDecoders(int displayId)
{
    std::erase_if(m_entries, [displayId](const Entry& entry) { return SelectsDisplay(displayId, entry.displayId); });
}

void CImageDecompressorCorvane::AddSharingData(const CSharingDataMessage& block)
{
    Entry* entry = FindDisplayRecord(m_entries, block.displayId);
    if (!entry)
        return;

    std::optional<PartialFrame>& frame = entry->frame;
    if (block.blockIndex == 0)
    {
        // The total is only the peer's claim: more than the raw picture is not set aside before it arrives.
        frame = PartialFrame{{}, block.imageSize};
        frame->bytes.reserve(std::min<std::size_t>(block.imageSize, TargetOf(*entry)->GetImageSize()));
    }
    if (!frame)
        return;

    if (!frame->Append(block))
        frame.reset();
    else if (frame->nextBlock == block.blockCount)
        Decompress(std::exchange(frame, std::nullopt)->bytes, block.displayId);
}

bool CImageDecompressorCorvane::PartialFrame::Append(const CSharingDataMessage& block)
{
    const std::size_t missing = total - bytes.size();
    if (block.data.size() > missing)
    {
        LogError(L"Received invalid sharing data. Received data size=%d Current data size=%d Total data size=%d ",
                 bytes.size(), block.data.size(), total);
        return false;
    }
    if (block.data.empty())
    {
        LogError(L"Invalid sharing data. Sharing data pointer is %s. Sharing data size %d ",
                 block.data.data() ? L"not null" : L"null", block.data.size());
        return false;
    }
    if (block.blockIndex != nextBlock || (++nextBlock == block.blockCount && block.data.size() != missing))
    {
        LogError(L"Dropping an incomplete frame of sharing data at block %d of %d", block.blockIndex, block.blockCount);
        return false;
    }
    bytes.insert(bytes.end(), block.data.begin(), block.data.end());
    return true;
}

void CImageDecompressorCorvane::Decompress(std::span<const std::uint8_t> frame, int displayId)
{
    if (Entry* entry = FindDisplayRecord(m_entries, displayId))
    {
        DecompressorOf(*entry).Decompress(frame);
        NotifyObservers({}, {displayId});
    }
}

} // namespace CorvaneClient
