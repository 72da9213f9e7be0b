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
    m_ignoreHotspot = ignoreHotspot;
    if (m_shape.width == 0)
        return;

    PlaceShape();
    NotifyObservers(Hint::Position);
}

void CCursorData::PlaceShape()
{
    m_offset = m_ignoreHotspot ? CPoint() : CPoint(m_shape.hotspotX, m_shape.hotspotY);
    m_rect = CRect(m_placement.position, CSize(m_shape.width, m_shape.height)) - m_offset;
}

void CCursorData::SetCursorShape(const CCursorDataMessage& shape)
{
    std::vector<std::uint8_t> encoding = shape.Encode();
    if (encoding == m_lastShapeEncoding)
        return;
    m_lastShapeEncoding = std::move(encoding);
    m_shape = {};

    if (shape.width == 0 || shape.height == 0)
        m_trace.Log(LogLevel::Severe, L"Cursor had zero size.");
    else if (shape.width < shape.hotspotX || shape.height < shape.hotspotY)
        m_trace.Log(LogLevel::Severe, L"Cursor message has invalid hotspot: %d,%d", shape.hotspotX, shape.hotspotY);
    else
        ReplaceShape(shape);
}

// The cursor stays where it points: a new shape with another hot spot or size covers another rectangle, even while
// the position does not change. The old one is what to repaint.
void CCursorData::ReplaceShape(const CCursorDataMessage& shape)
{
    m_shape = shape;
    m_previousRect = m_rect;
    m_previousDisplayId = m_placement.displayId;
    PlaceShape();
    NotifyObservers(Hint::Shape);
}

void CCursorData::NotifyCursorAll()
{
    NotifyObservers(Hint::Shape);
    NotifyObservers(Hint::Position);
}

} // namespace CorvaneClient
