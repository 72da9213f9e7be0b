/*
 * Turns a small annotation into a pen or a stamp for drawing strokes. Loading and saving handle
 * the whole list of sub-annotations, while drawing uses just the first. GetPen builds its pen on
 * demand and keeps it until another width is asked for; a texture's tile is rendered once and
 * serves all widths. SetTextureOrigin changes that kept pen, so it works only after GetPen and
 * must be repeated once the pen is rebuilt. Stamps use no pen: SetStampSize fits the picture at
 * the origin, then DrawStamp moves it into place.
 */
#include "annotation/objects/PenInk.h"

#include "annotation/AnnotationUtilities.h"
#include "annotation/BrushConfigure.h"
#include "annotation/PageFormat.h"
#include "annotation/objects/Placement.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlWriter.h"
#include "graphics/Bitmap.h"
#include "graphics/Brush.h"
#include "graphics/GraphicsContext.h"
#include "graphics/Pen.h"

namespace
{
constexpr int kDefaultTileSize = 20;
constexpr int kMaxTileSize = 256;
constexpr int kDefaultOutlineWidth = 3;
// A texture is this much thinner than the stroke, which lets an outline show beside it.
constexpr float kTextureInset = 3;
} // namespace

// Defined here because the header only declares QDBitmap and QDPen, and unique_ptr needs the full
// type to delete its pen.
CPenInk::CPenInk() = default;
CPenInk::~CPenInk() = default;

HRESULT CPenInk::LoadFromXml(const TiXmlElement& element)
{
    if (const HRESULT result = XmlGetIntAttribute(&element, "inkstyle", m_style); FAILED(result))
        return result;
    // Clamped because it becomes the side of a bitmap: 1000 gives 256, and -5 gives 0, which
    // selects the default.
    m_tileSize = std::clamp(XmlGetIntAttributeWithDefault(&element, "tiled_size", 0), 0, kMaxTileSize);
    // A stamp's annotations each sit in a wrapper element, as SaveToXml writes them; other inks
    // hold them directly. The style must therefore be read first.
    for (const TiXmlElement* parent : IsStamp() ? XmlGetChildElements(&element) : XmlElements{&element})
    {
        if (const HRESULT result = LoadAnnotationChildren(m_subAnnotations, *parent); FAILED(result))
            return result;
    }
    return S_OK;
}

HRESULT CPenInk::SaveToXml(SaveMode mode, IQuelmXMLWriter& writer, int order) const
{
    writer.StartElement("g");
    writer.WriteAttribute("class", "penink");
    writer.WriteIntAttribute("inkstyle", m_style);
    writer.WriteIntAttribute("order", order);
    if (m_tileSize != 0)
        writer.WriteIntAttribute("tiled_size", m_tileSize);

    HRESULT result = S_OK;
    // Stops at the first failure, but the elements already opened are still closed.
    for (int i = 0; i < std::ssize(m_subAnnotations) && SUCCEEDED(result); ++i)
    {
        if (IsStamp())
        {
            writer.StartElement("g");
            writer.WriteAttribute("class", "imageink");
            writer.WriteIntAttribute("anno_num", i);
        }
        result = m_subAnnotations[i]->SaveToXml(mode, writer);
        if (IsStamp())
            writer.EndElement("g");
    }
    writer.EndElement("g");
    return result;
}

float CPenInk::GetExtraWidth() const
{
    // A stroke drawn 8 wide with a sub-annotation of width 3 gets a pen of 11, so 1.5 shows on
    // each side.
    if (m_style != kOutline || m_subAnnotations.empty())
        return 0;
    return static_cast<float>(GetPropertyOr(*m_subAnnotations.front(), PropertyId::StrokeWidth, kDefaultOutlineWidth));
}

QDPen* CPenInk::GetPen(float drawnWidth)
{
    if (IsStamp() || m_subAnnotations.empty())
        return nullptr;
    if (!m_pen || drawnWidth != m_regenerationWidth)
        Regenerate(drawnWidth);
    return m_pen.get();
}

// Needs at least one sub-annotation, which GetPen has checked.
void CPenInk::Regenerate(float drawnWidth)
{
    if (m_style == kOutline)
    {
        IAnnotation4Base& source = *m_subAnnotations.front();
        const COLORREF color = GetPropertyOr(source, PropertyId::StrokeColor, kAnnotationColorUnset);
        const int opacity = GetPropertyOr(source, PropertyId::Opacity, kAnnotationOpaque);
        m_pen =
            std::make_unique<QDPen>(WithAlpha(OpaqueArgbFromColorRef(color), opacity), drawnWidth + GetExtraWidth());
    }
    else
    {
        if (!m_tile)
            m_tile = RenderTile();
        // A stroke of 10 gets a texture of 7; one of 2 would get -1, so the width stops at 1.
        m_pen = std::make_unique<QDPen>(QDTextureBrush(*m_tile, Gdiplus::WrapModeTile),
                                        std::max(drawnWidth - kTextureInset, 1.0f));
    }
    m_pen->SetLineJoin(Gdiplus::LineJoinRound);
    m_regenerationWidth = drawnWidth;
}

std::shared_ptr<QDBitmap> CPenInk::RenderTile() const
{
    const int side = m_tileSize != 0 ? m_tileSize : kDefaultTileSize;
    const RectF area = MakeRectF(0, 0, side, side);
    auto tile = std::make_shared<QDBitmap>(side, side);
    QDGraphicsContext context(tile);
    context.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    const QDSolidBrush white(kOpaqueWhite);
    // One unit larger on each side, so that smoothing does not leave the tile's border pixels half
    // transparent and the seams visible.
    context.FillRectangle(&white, Grown(area, 1));
    // A clone is resized, since the original is what SaveToXml writes. Without a clone the tile
    // stays white.
    if (const AnnotationPtr motif = CloneAnnotation(m_subAnnotations.front()))
    {
        motif->SetRect(area);
        motif->DrawInRect(context, nullptr, true, 1);
    }
    return tile;
}

void CPenInk::SetTextureOrigin(PointF origin)
{
    if (!m_pen || !m_tile)
        return;
    // A fresh brush each time makes the origin absolute; translations do not add up.
    QDTextureBrush texture(*m_tile, Gdiplus::WrapModeTile);
    texture.TranslateTransform(origin.X, origin.Y);
    m_pen->SetBrush(&texture);
}

void CPenInk::SetStampSize(float size)
{
    m_stampSize = size;
    if (!m_subAnnotations.empty())
        m_subAnnotations.front()->SetCorners(0, 0, size, size);
}

void CPenInk::DrawStamp(QDGraphicsContext& context, PointF centre, bool plain) const
{
    RectF visible;
    context.GetVisibleClipBounds(visible);
    // A stamp of size 20 reaches 10 to each side, so one centred 25 outside the clip can be
    // skipped.
    if (m_subAnnotations.empty() || !Grown(visible, m_stampSize).Contains(centre))
        return;
    QDMatrix toCorner;
    toCorner.Translate(centre.X - m_stampSize / 2, centre.Y - m_stampSize / 2);
    const CScopedTransform transform(context, toCorner);
    m_subAnnotations.front()->DrawInRect(context, nullptr, plain, 1);
}
