#include "protocol/SharingMessages.h"

namespace CorvaneClient
{

void CCursorDataMessage::Fields(CFieldArchive& fields)
{
    fields(width, height, hotspotX, hotspotY);
    fields.Require(width <= kMaxSide && height <= kMaxSide);
    fields.Block(mask, width * height);
    fields.Block(pixels, width * height);
}

void CCursorLocationMessage::Fields(CFieldArchive& fields)
{
    if (fields.IsReading())
    {
        fields(x, y);
        visible = x != 0 || y != 0;
    }
    else if (visible)
        fields(x, y);
    else
        fields.Gap(sizeof x + sizeof y);
    fields.DisplayId(displayId);
}

} // namespace CorvaneClient
