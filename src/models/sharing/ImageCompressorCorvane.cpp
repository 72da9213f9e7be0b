#include "models/sharing/ImageCompressorCorvane.h"

#include "foundation/OSBitmap.h"
#include "sharing/codec/ImageCompressor.h"

namespace CorvaneClient
{

CImageCompressorCorvane::CImageCompressorCorvane() = default;
CImageCompressorCorvane::~CImageCompressorCorvane() = default;

CImageCompressor* CImageCompressorCorvane::FindCompressor(int displayId) const
{
    const Entry* entry = FindDisplayRecord(m_entries, displayId);
    return entry ? entry->compressor.get() : nullptr;
}

std::shared_ptr<COSBitmap> CImageCompressorCorvane::GetBitmap(int displayId) const
{
    const CImageCompressor* compressor = FindCompressor(displayId);
    return compressor ? compressor->GetBitmap() : std::make_shared<COSBitmap>();
}

std::span<const std::uint8_t> CImageCompressorCorvane::GetCompressedData(int displayId) const
{
    const CImageCompressor* compressor = FindCompressor(displayId);
    return compressor ? compressor->GetCompressedData() : std::span<const std::uint8_t>();
}

bool CImageCompressorCorvane::WasKeyFrame(int displayId) const
{
    const CImageCompressor* compressor = FindCompressor(displayId);
    return compressor && compressor->WasKeyFrame();
}

std::uint32_t CImageCompressorCorvane::GetAddressee(int displayId) const
{
    const Entry* entry = FindDisplayRecord(m_entries, displayId);
    return entry ? entry->addressee : kEveryViewer;
}

void CImageCompressorCorvane::StartDisplay(std::shared_ptr<COSBitmap> bitmap, int displayId)
{
    if (!FindCompressor(displayId))
    {
        m_entries.push_back({displayId, std::make_unique<CImageCompressor>()});
        m_entries.back().compressor->SetFormat(m_format);
    }
    FindCompressor(displayId)->Start(std::move(bitmap));
}

void CImageCompressorCorvane::RemoveDisplay(int displayId)
{
    std::erase_if(m_entries, [displayId](const Entry& entry) { return SelectsDisplay(displayId, entry.displayId); });
}

void CImageCompressorCorvane::SetFormat(ImageFormat format)
{
    m_format = format;
    for (const Entry& entry : m_entries)
        entry.compressor->SetFormat(format);
}

void CImageCompressorCorvane::SetJpegHeaderAbbreviation(bool abbreviate)
{
    for (const Entry& entry : m_entries)
        entry.compressor->SetJpegHeaderAbbreviation(abbreviate);
}

void CImageCompressorCorvane::SetAddressee(std::uint32_t participantId, int displayId)
{
    if (Entry* entry = FindDisplayRecord(m_entries, displayId))
        entry->addressee = participantId;
}

void CImageCompressorCorvane::ForceKeyFrame(int displayId)
{
    for (const Entry& entry : m_entries)
    {
        if (SelectsDisplay(displayId, entry.displayId))
            entry.compressor->ForceKeyFrame();
    }
}

void CImageCompressorCorvane::CompressChangedRegion(const CRegion& region, int displayId)
{
    CImageCompressor* compressor = FindCompressor(displayId);
    if (compressor && compressor->Compress(region))
        NotifyObservers({}, {displayId});
}

void CImageCompressorCorvane::CompressFull(int displayId)
{
    const std::shared_ptr<COSBitmap> bitmap = GetBitmap(displayId);
    CompressChangedRegion(CRegion(0, 0, bitmap->GetWidth(), bitmap->GetHeight()), displayId);
}

void CImageCompressorCorvane::CompressAllFull()
{
    // By index, because observers may change the list.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        CompressFull(m_entries[i].displayId);
}

} // namespace CorvaneClient
