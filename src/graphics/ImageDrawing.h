// Draws an image in one call. A transparency runs from 0 (the image's own alpha) to 255 (invisible), and is clamped.
#pragma once

#include "graphics/GraphicsTypes.h"

#include <memory>

class QDGraphicsContext;
class QDImage;

void DrawImageWithTransparency(QDGraphicsContext& context, const std::shared_ptr<QDImage>& image, int transparency,
                               const RectF& destination);

// These two draw at the image's pixel size in the rectangle's corner, also on a device context with a right-to-left
// layout. Only there is the image cut to the rectangle, and the rest of the rectangle filled with the background.
void DrawImageOnDC(HDC dc, const RECT& rect, const std::shared_ptr<QDImage>& image, COLORREF background);
void DrawImageOnDCWithTransparency(HDC dc, const RECT& rect, const std::shared_ptr<QDImage>& image, int transparency);
