/*
 * Renders an annotation into a bitmap and, for SaveAsImageElement, embeds it in the page as a PNG.
 * RenderToBitmap takes the dirty rectangle, lets ChooseOutputSize fix the pixel size, and draws
 * with a matching zoom. SaveAsImageElement renders and encodes before it writes its first element,
 * so a failure there leaves the writer as it was.
 */
#include "annotation/ImageExport.h"

#include "annotation/AttributeValues.h"
#include "annotation/PageGeometry.h"
#include "foundation/XmlWriter.h"
#include "graphics/Bitmap.h"
#include "graphics/GraphicsContext.h"
#include "graphics/ImageFiles.h"

namespace
{
// For bounds of 200 by 100, asking for 100 by 100 with the aspect kept takes the smaller factor,
// 0.5, and gives 100 by 50. If only the width is 100, the other factor is 0 and the larger one,
// again 0.5, is right.
CSize ChooseOutputSize(const RectF& bounds, int askedWidth, int askedHeight, bool keepAspect)
{
    const auto factorFor = [](int asked, float natural) { return static_cast<float>(asked) / natural; };
    float factor = 1;
    if (askedWidth > 0 && askedHeight > 0)
        factor = std::min(factorFor(askedWidth, bounds.Width), factorFor(askedHeight, bounds.Height));
    else if (askedWidth > 0 || askedHeight > 0)
        factor = std::max(factorFor(askedWidth, bounds.Width), factorFor(askedHeight, bounds.Height));

    PointF size(bounds.Width * factor, bounds.Height * factor);
    if (askedWidth > 0 && askedHeight > 0 && !keepAspect)
        size = ToPointF({askedWidth, askedHeight});

    // Both sides shrink by the same amount, so 8192 by 2048 becomes 4096 by 1024. A picture within
    // the limit is divided by 1.
    const float reduction = std::max({1.0f, size.X / kMaxExportSide, size.Y / kMaxExportSide});
    // The side that was asked for must not lose a pixel to rounding.
    constexpr float kRoundingAllowance = 0.001f;
    const auto pixels = [&](float side) { return std::max(1, TruncateToInt(side / reduction + kRoundingAllowance)); };
    return {pixels(size.X), pixels(size.Y)};
}

HRESULT EncodeAsPng(const std::shared_ptr<QDBitmap>& bitmap, std::vector<uint8_t>& png)
{
    CComPtr<IStream> stream;
    STATSTG status{};
    // STATFLAG_NONAME spares the stream from allocating a name that would have to be freed here.
    if (FAILED(SaveImageToStream(bitmap, stream.Put(), kMimeTypePng)) || FAILED(stream->Stat(&status, STATFLAG_NONAME)))
        return E_FAIL;
    png.resize(status.cbSize.LowPart);
    return stream->Read(png.data(), status.cbSize.LowPart, nullptr);
}
} // namespace

std::shared_ptr<QDBitmap> RenderToBitmap(IAnnotation4Base* annotation, int width, int height, bool keepAspect)
{
    if (!annotation)
        return nullptr;
    RectF bounds = ToRectF(annotation->GetDirtyRect(false, 1));
    // A flat line may have a rectangle without width or height, and both are divisors below.
    bounds.Width = std::max(bounds.Width, 1.0f);
    bounds.Height = std::max(bounds.Height, 1.0f);
    const CSize size = ChooseOutputSize(bounds, width, height, keepAspect);
    auto bitmap = std::make_shared<QDBitmap>(size.cx, size.cy);
    if (!bitmap->IsValid())
        return nullptr;

    QDGraphicsContext context(bitmap);
    context.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    // One zoom serves both axes, so nothing is distorted. The larger ratio fills the bitmap:
    // bounds of 200 by 100 in a bitmap of 100 by 100 give a zoom of 1, and the right half falls
    // outside.
    const float zoom =
        std::max(static_cast<float>(size.cx) / bounds.Width, static_cast<float>(size.cy) / bounds.Height);
    context.ScaleTransform(zoom, zoom);
    context.TranslateTransform(-bounds.X, -bounds.Y);
    // Plain, since a highlighter's mask pen would leave no trace on a transparent ground.
    return SUCCEEDED(annotation->Draw(context, bounds, true, 1)) ? bitmap : nullptr;
}

HRESULT SaveAsImageElement(IAnnotation4Base& annotation, IQuelmXMLWriter& writer)
{
    const auto bitmap = RenderToBitmap(&annotation, 0, 0, true);
    std::vector<uint8_t> png;
    if (!bitmap || FAILED(EncodeAsPng(bitmap, png)))
        return E_FAIL;
    writer.StartElement("image");
    writer.WriteAttribute("xmlns:xlink", kXLinkNamespace);
    WriteRectAttributes(writer, ToRectF(annotation.GetDirtyRect(false, 1)));
    writer.WriteBase64Attribute("xlink:href", png);
    return writer.EndElement("image");
}
