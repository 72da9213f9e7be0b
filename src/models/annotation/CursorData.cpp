#include "models/annotation/CursorData.h"

#include "foundation/Log.h"

namespace CorvaneClient
{

void CCursorData::SetCursorPosition(const CursorPlacement& placement, bool force, bool ignoreHotspot)
{
    if (placement == m_placement && !force)
        return;
    m_previousRect = m_rect;
    m_previousDisplayId = m_placement.displayId;
    m_placement = placement;
    if (m_shape.width == 0)
        return;

    m_offset = ignoreHotspot ? CPoint() : CPoint(m_shape.hotspotX, m_shape.hotspotY);
    m_rect = CRect(placement.position, CSize(m_shape.width, m_shape.height)) - m_offset;
    NotifyObservers(Hint::Position);
}

void CCursorData::SetCursorShape(const CCursorDataMessage& shape)
{
    std::vector<std::uint8_t> encoding = shape.Encode();
    if (encoding == m_lastShapeEncoding)
        return;
    m_lastShapeEncoding = std::move(encoding);
    m_shape = {};

    if (shape.width == 0 || shape.height == 0)
        LogSevere(L"Cursor had zero size.");
    else if (shape.width < shape.hotspotX || shape.height < shape.hotspotY)
        LogSevere(L"Cursor message has invalid hotspot: %d,%d", shape.hotspotX, shape.hotspotY);
    else
        SetAndNotify(m_shape, shape, Hint::Shape);
}

void CCursorData::NotifyCursorAll()
{
    NotifyObservers(Hint::Shape);
    NotifyObservers(Hint::Position);
}

} // namespace CorvaneClient
