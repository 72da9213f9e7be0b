#include "controls/ButtonContent.h"

namespace CorvaneClient
{

namespace
{
constexpr int kGap = 4;
constexpr int kHalfGap = kGap / 2;

CRect CentredAt(CPoint centre, CSize size)
{
    return {centre - CSize(size.cx / 2, size.cy / 2), size};
}

bool CaptionFits(const ButtonContent& content, const CRect& face)
{
    const CSize both = content.iconSize + *content.captionSize;
    switch (content.arrangement)
    {
    case ButtonArrangement::IconBeforeText:
    case ButtonArrangement::IconAfterText:
        return both.cx + kGap <= face.Width();
    case ButtonArrangement::IconBelowText:
    case ButtonArrangement::IconAboveText:
        return both.cy + kHalfGap <= face.Height();
    case ButtonArrangement::TextOnly:
        break;
    }
    return true;
}

// Starts from an icon and a caption that are both centred.
void PlaceIconAndCaption(const ButtonContent& content, CRect& icon, CRect& caption)
{
    switch (content.arrangement)
    {
    case ButtonArrangement::IconBeforeText:
        icon.OffsetRect(-caption.Width() / 2 - kHalfGap, 0);
        caption.MoveToX(icon.right + kGap);
        break;
    case ButtonArrangement::IconAfterText:
        caption.OffsetRect(-content.iconSize.cx / 2 - kHalfGap, 0);
        icon.MoveToX(caption.right + kGap);
        break;
    case ButtonArrangement::IconBelowText:
        caption.OffsetRect(0, -icon.Height() / 2 - kHalfGap);
        icon.MoveToY(caption.bottom + kGap);
        break;
    case ButtonArrangement::IconAboveText:
        icon.OffsetRect(0, -caption.Height() / 2 - kHalfGap);
        caption.MoveToY(icon.bottom + kHalfGap);
        break;
    case ButtonArrangement::TextOnly:
        icon.SetRectEmpty();
        break;
    }
}
} // namespace

ButtonContentPlaces ArrangeButtonContent(const ButtonContent& content, const CRect& face)
{
    ButtonContentPlaces places;
    places.icon = CentredAt(face.CenterPoint(), content.iconSize);
    if (content.captionSize && CaptionFits(content, face))
    {
        places.caption = CentredAt(face.CenterPoint(), *content.captionSize);
        PlaceIconAndCaption(content, places.icon, places.caption);
    }
    return places;
}

} // namespace CorvaneClient
