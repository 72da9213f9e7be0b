/*
 * Lists the fields of the drawing messages in the order in which they are encoded. One list serves
 * measuring, writing and reading, so a changed order or type alters the format for both sides.
 */
#include "protocol/AnnotationMessages.h"

namespace CorvaneClient
{
namespace
{

void PointFields(CFieldArchive& fields, CPoint& point)
{
    fields(point.x, point.y);
}

void RectFields(CFieldArchive& fields, CRect& rect)
{
    fields(rect.left, rect.top, rect.right, rect.bottom);
}

} // namespace

void HatchingEntry::Fields(CFieldArchive& fields)
{
    fields.List(rectangles, RectFields);
    fields(areaId, displayId);
}

CHatchingMessage::CHatchingMessage(std::vector<HatchingEntry> entries)
{
    // A first pass over the same fields finds the encoded size, so the buffer can be reserved
    // before writing.
    auto measure = CFieldArchive::Measuring();
    measure(entries);
    data.clear();
    data.reserve(measure.GetPosition());
    CFieldArchive::Writing(data)(entries);
}

std::optional<std::vector<HatchingEntry>> CHatchingMessage::GetEntries() const
{
    std::vector<HatchingEntry> entries;
    auto reader = CFieldArchive::Reading(data);
    reader(entries);
    // Entries read before the failure are dropped, so the caller never gets a partial list.
    if (reader.Failed())
        return std::nullopt;
    return entries;
}

void CEraseMessage::Fields(CFieldArchive& fields)
{
    fields(strokeWidth, circleAndTap);
    fields.DisplayId(displayId);
    fields.List(points, PointFields);
}

void DrawableRectangle::Fields(CFieldArchive& fields)
{
    // Called directly, in the same order of sides as the hatching rectangles.
    RectFields(fields, rect);
    fields(groupId);
    fields.DisplayId(displayId);
    fields(drawable, hitResult);
}

} // namespace CorvaneClient
