#include "models/sharing/DesktopBitmap.h"

namespace CorvaneClient
{

std::shared_ptr<COSBitmap> CDesktopBitmap::GetBitmap(int displayId) const
{
    const Entry* entry = FindDisplayRecord(m_entries, displayId);
    return entry ? entry->current : std::make_shared<COSBitmap>();
}

CRegion CDesktopBitmap::GetChangedRegion(int displayId) const
{
    const Entry* entry = FindDisplayRecord(m_entries, displayId);
    return entry ? entry->changed : CRegion();
}

void CDesktopBitmap::SetChangedRegion(const CRegion& region, int displayId)
{
    if (Entry* entry = FindDisplayRecord(m_entries, displayId))
    {
        entry->changed = region;
        NotifyObservers({}, {displayId});
    }
}

bool CDesktopBitmap::ResizeBitmap(CSize size, int bitsPerPixel, int displayId)
{
    const CRect whole(CPoint(), size);
    const auto bitmap = std::make_shared<COSBitmap>();
    const bool created = bitmap->Create(size.cx, size.cy, bitsPerPixel);
    bitmap->ClearRect(whole);

    Entry* entry = FindDisplayRecord(m_entries, displayId);
    if (entry)
    {
        bitmap->StretchFrom(*entry->current);
        entry->previous = entry->current;
    }
    else
    {
        entry = &m_entries.emplace_back();
        entry->displayId = displayId;
    }
    entry->current = bitmap;
    SetChangedRegion(CRegion(whole), displayId);
    return created;
}

void CDesktopBitmap::RemoveDisplay(int displayId)
{
    const auto isSelected = [displayId](const Entry& entry) { return SelectsDisplay(displayId, entry.displayId); };
    for (const Entry& entry : m_entries)
    {
        if (!isSelected(entry))
            continue;
        entry.current->Free();
        if (const auto previous = entry.previous.lock())
            previous->Free();
    }
    std::erase_if(m_entries, isSelected);
}

} // namespace CorvaneClient
