// Where a text-and-icon button puts its icons and its caption. All sizes are pixels.
#pragma once

#include "framework/Geometry.h"

#include <optional>

namespace CorvaneClient
{

enum class ButtonArrangement
{
    IconBeforeText,
    IconAfterText,
    IconBelowText,
    IconAboveText,
    TextOnly
};

struct ButtonContent
{
    ButtonArrangement arrangement = ButtonArrangement::IconBeforeText;
    CSize iconSize;
    std::optional<CSize> captionSize{}; // As it lies on the button; none for a button without a caption.
};

// What is not shown is empty.
struct ButtonContentPlaces
{
    CRect icon;
    CRect caption;
};

// A caption that does not fit beside the icon is left out.
ButtonContentPlaces ArrangeButtonContent(const ButtonContent& content, const CRect& face);

} // namespace CorvaneClient
