/*
 * Works out where a button's icon, caption and side icons go within its face; it draws nothing and
 * keeps no state. ArrangeButtonContent centres the icon and a caption that fits, and the Place
 * functions then push them apart according to the arrangement. Side icons come last, because their
 * places are derived from the final icon or caption.
 */
#include "client/controls/ButtonContent.h"

namespace CorvaneClient
{

namespace
{
constexpr int kGap = 4;
constexpr int kHalfGap = kGap / 2;
constexpr int kLeftMargin = 9;
constexpr CSize kSmallIconSize(8, 8);
constexpr CSize kSideIconSize(16, 16);
// The leading icon's left edge lies its own width and half a gap before the main icon: 16 + 2 =
// 18.
constexpr int kLeadingIconOffset = kSideIconSize.cx + kHalfGap;

// How far icon and caption move to the left of the middle to make room for an additional icon.
constexpr int kShiftForSmallIcon = 8;
constexpr int kShiftForTrailingIcon = 10;
// Negative because the shift is subtracted: the icon moves right, making room on its left.
constexpr int kShiftForLeadingIcon = -6;
constexpr int kCaptionFirstShiftForSmallIcon = 6;

CRect CentredAt(CPoint centre, CSize size)
{
    // The halves are rounded down, so an odd width of 15 puts 7 pixels before the centre and 8
    // after it.
    return {centre - CSize(size.cx / 2, size.cy / 2), size};
}

CSize GetExtraIconSize(ExtraIcon icon)
{
    // None would also get the larger size, so callers test for it first.
    return icon == ExtraIcon::Small ? kSmallIconSize : kSideIconSize;
}

bool IsAlignedLeft(const ButtonContent& content)
{
    // Left alignment gives way to a vertical layout and to side icons, which have their own
    // shifts.
    return content.leftAligned && !content.vertical && !content.leadingIcon && content.extraIcon == ExtraIcon::None;
}

bool CaptionFits(const ButtonContent& content, const CRect& face)
{
    // The caption size must be present here; the caller checks that first. Only the direction in
    // which icon and caption follow each other is tested, and side icons are not counted. An icon
    // of 16 and a caption of 40 need a width of 60.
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

int GetIconFirstShift(const ButtonContent& content)
{
    // An extra icon takes precedence over a leading one when both are set.
    if (content.extraIcon != ExtraIcon::None)
        return content.extraIcon == ExtraIcon::Small ? kShiftForSmallIcon : kShiftForTrailingIcon;
    return content.leadingIcon ? kShiftForLeadingIcon : kHalfGap;
}

int GetCaptionFirstShift(const ButtonContent& content)
{
    if (content.leadingIcon)
        return content.iconSize.cx / 2 - kLeadingIconOffset;
    if (content.extraIcon == ExtraIcon::Small && !content.vertical)
        return kCaptionFirstShiftForSmallIcon;
    // Half the icon and half a gap keep the pair centred: with an icon of 16, the caption moves 10
    // to the left.
    return content.iconSize.cx / 2 + kHalfGap;
}

// The Place functions start from an icon and a caption that are both centred.

void PlaceIconAlone(const ButtonContent& content, const CRect& face, CRect& icon)
{
    if (IsAlignedLeft(content))
        icon.MoveToX(face.left + kLeftMargin);
    if (content.extraIcon == ExtraIcon::None)
        return;
    // Half of the extra icon and of the gap, so that the pair stays centred: 2 + 4 = 6 for the
    // small icon, 2 + 8 = 10 for the larger one.
    const int shift = kHalfGap + GetExtraIconSize(content.extraIcon).cx / 2;
    icon.OffsetRect(content.vertical ? CSize(0, -shift) : CSize(-shift, 0));
}

void PlaceIconBeforeText(const ButtonContent& content, const CRect& face, CRect& icon, CRect& caption)
{
    if (IsAlignedLeft(content))
    {
        icon.MoveToX(face.left + kLeftMargin);
        // The caption stays centred unless the icon would touch it. With the face at 0 and an icon
        // of 16, the icon ends at 25 and the caption starts at 29 or later.
        caption.MoveToX(std::max(caption.left, icon.right + kGap));
        return;
    }
    // With the centre at 50, an icon of 16, a caption of 40 and no side icons, the icon moves 22
    // left to 20 and the caption follows from 40 to 80.
    icon.OffsetRect(-caption.Width() / 2 - GetIconFirstShift(content), 0);
    caption.MoveToX(icon.right + kGap);
}

void PlaceIconAndCaption(const ButtonContent& content, const CRect& face, CRect& icon, CRect& caption)
{
    switch (content.arrangement)
    {
    case ButtonArrangement::IconBeforeText:
        PlaceIconBeforeText(content, face, icon, caption);
        break;
    case ButtonArrangement::IconAfterText:
        caption.OffsetRect(-GetCaptionFirstShift(content), 0);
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
        // The empty rectangle also tells ArrangeButtonContent to leave out the leading icon.
        icon.SetRectEmpty();
        break;
    }
}

CRect PlaceExtraIcon(const ButtonContent& content, const CRect& face, const CRect& predecessor)
{
    CRect extra = CentredAt(face.CenterPoint(), GetExtraIconSize(content.extraIcon));
    if (content.vertical)
        extra.MoveToY(predecessor.bottom + kGap);
    else
        extra.MoveToX(predecessor.right + kGap);
    return extra;
}
} // namespace

ButtonContentPlaces ArrangeButtonContent(const ButtonContent& content, const CRect& face)
{
    ButtonContentPlaces places;
    places.icon = CentredAt(face.CenterPoint(), content.iconSize);

    // A caption that does not fit is dropped, and the icon then simply stays in the middle,
    // without left alignment.
    const bool showsCaption = content.captionSize && CaptionFits(content, face);
    if (showsCaption)
    {
        places.caption = CentredAt(face.CenterPoint(), *content.captionSize);
        PlaceIconAndCaption(content, face, places.icon, places.caption);
    }
    else if (!content.captionSize)
        PlaceIconAlone(content, face, places.icon);

    if (content.leadingIcon && !places.icon.IsRectEmpty())
        places.leadingIcon = {places.icon.TopLeft() - CSize(kLeadingIconOffset, 0), kSideIconSize};
    if (content.extraIcon != ExtraIcon::None)
        places.extraIcon = PlaceExtraIcon(content, face, showsCaption ? places.caption : places.icon);
    return places;
}

} // namespace CorvaneClient
