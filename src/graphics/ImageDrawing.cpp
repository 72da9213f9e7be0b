/*
 * Draws an image faded into a given rectangle, or at its pixel size on a device context. The two
 * device context functions share a helper that picks a context to suit the layout and hands it,
 * with the destination, to a callback. The faded variant's callback goes on to the function that
 * builds the colour matrix. A null image draws nothing.
 */
#include "graphics/ImageDrawing.h"

#include "graphics/BufferedContexts.h"
#include "graphics/Image.h"
#include "graphics/ImageAttributes.h"

#include <algorithm>

namespace
{
constexpr int kInvisible = 255;

// Calls draw(context, destination) with a context that is safe for the device context's layout.
template <class Draw>
void DrawAtCorner(HDC dc, const RECT& rect, const QDImage& image, std::optional<COLORREF> background, Draw draw)
{
    if (GetLayout(dc) & LAYOUT_RTL)
    {
        // The translator is given the rectangle, so the destination here starts at (0, 0); the
        // other branch has to add the rectangle's corner itself.
        CSafeQDGraphicsAndHDCTranslator translator(rect, dc, background);
        draw(translator, MakeRectF(0, 0, image.GetWidth(), image.GetHeight()));
    }
    else
    {
        QDGraphicsContext context(dc);
        draw(context, MakeRectF(rect.left, rect.top, image.GetWidth(), image.GetHeight()));
    }
}
} // namespace

void DrawImageWithTransparency(QDGraphicsContext& context, const std::shared_ptr<QDImage>& image, int transparency,
                               const RectF& destination)
{
    if (!image)
        return;
    QDColorMatrix fade;
    fade.SetIdentity();
    // A transparency of 0 gives an alpha factor of 1, 51 gives 204 / 255 = 0.8, and 255 gives 0.
    // The cast comes before the division, which would otherwise drop the fraction.
    fade.GetGdiColorMatrix().m[QDColorMatrix::kAlpha][QDColorMatrix::kAlpha] =
        static_cast<float>(kInvisible - std::clamp(transparency, 0, kInvisible)) / kInvisible;
    QDImageAttributes attributes;
    attributes.SetColorMatrix(&fade);
    context.DrawImage(image, destination, 0, 0, static_cast<float>(image->GetWidth()),
                      static_cast<float>(image->GetHeight()), Gdiplus::UnitPixel, &attributes);
}

void DrawImageOnDC(HDC dc, const RECT& rect, const std::shared_ptr<QDImage>& image, COLORREF background)
{
    if (!image)
        return;
    DrawAtCorner(dc, rect, *image, background,
                 [&](QDGraphicsContext& context, const RectF& destination) { context.DrawImage(image, destination); });
}

void DrawImageOnDCWithTransparency(HDC dc, const RECT& rect, const std::shared_ptr<QDImage>& image, int transparency)
{
    if (!image)
        return;
    DrawAtCorner(dc, rect, *image, std::nullopt, [&](QDGraphicsContext& context, const RectF& destination) {
        DrawImageWithTransparency(context, image, transparency, destination);
    });
}
