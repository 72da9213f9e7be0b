/*
 * Loads icons from the program's resources and measures an icon by the bitmaps it is made of.
 */
#include "controls/Icons.h"

#include "framework/Gdi.h"
#include "framework/WinApp.h"

namespace CorvaneClient
{

CIconHandle LoadIconResource(UINT id)
{
    // Without LR_DEFAULTSIZE, LoadImageW takes 0 as the resource's own size.
    constexpr int kOwnSize = 0;
    return LoadIconResourceAtSize(id, kOwnSize);
}

CIconHandle LoadIconResourceAtSize(UINT id, int size)
{
    return CIconHandle(static_cast<HICON>(
        LoadImageW(GetProgramModule(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
}

CSize GetIconResourceSize(UINT id)
{
    return GetIconSize(LoadIconResource(id));
}

CSize GetIconSize(HICON icon)
{
    ICONINFO parts{};
    if (!icon || !GetIconInfo(icon, &parts))
        return {};

    // The mask of a black-and-white icon has the picture below it.
    const CBitmap mask(parts.hbmMask);
    // Null for a black-and-white icon, whose 32 by 64 mask then gives 32 by 32.
    const CBitmap colour(parts.hbmColor);
    const CSize size = GetBitmapSize(mask);
    return {size.cx, colour ? size.cy : size.cy / 2};
}

} // namespace CorvaneClient
