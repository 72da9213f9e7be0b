// A shape in the page format.
#include "annotation/objects/AnnotationShape.h"

#include "annotation/BrushDefinitions.h"
#include "annotation/FloatBounds.h"
#include "annotation/objects/ShapeOutlines.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlWriter.h"
#include "framework/Format.h"

namespace
{
// All of them are required.
HRESULT ReadNumbers(const TiXmlElement& element, std::initializer_list<std::pair<const char*, float*>> attributes)
{
    // Stops at the first number that cannot be read; the targets before it have been written by
    // then.
    for (const auto& [name, value] : attributes)
    {
        if (const HRESULT result = ReadNumber(element, name, *value); FAILED(result))
            return result;
    }
    return S_OK;
}

void WriteNumbers(IQuelmXMLWriter& writer, std::initializer_list<std::pair<const char*, float>> attributes)
{
    for (const auto& [name, value] : attributes)
        writer.WriteFloatAttribute(name, value);
}

// Rectangles and polygons are held as outlines too, so they are saved as "path" and not under the
// name they were loaded from.
const char* ElementNameOf(ShapeKind kind)
{
    if (kind == ShapeKind::Polygon)
        return "path";
    return kind == ShapeKind::Ellipse ? "ellipse" : "arc";
}
} // namespace

HRESULT CoAnnotationShape::LoadFromXml(const TiXmlElement& element)
{
    // The base goes first: ReadFill may still override the opacity, and the stroke colour is
    // examined below.
    CAnnotationLinebased::LoadFromXml(element);
    ReadFill(element);
    // Copied only after ReadFill, which resets the opacity of a shape without a fill.
    m_fill.opacity = m_attributes.opacity;
    m_startsHatched = XmlGetIntAttributeWithDefault(&element, "PicFill", 0) != 0;
    // An unset stroke colour takes that of the fill, with a width of zero. This needs the fill to
    // have been read.
    if (m_strokeColor == kAnnotationColorUnset)
    {
        m_strokeColor = GetFillColor();
        SetStrokeWidth(0);
    }
    return ReadGeometry(element);
}

void CoAnnotationShape::ReadFill(const TiXmlElement& element)
{
    COLORREF color = kAnnotationColorNone;
    std::string style;
    int id = 0;
    // A "fill" attribute wins over "style", which is looked at only when no colour can be read.
    if (SUCCEEDED(XmlGetColorAttribute(&element, "fill", color)))
    {
        m_fill.kind = color == kAnnotationColorNone ? FillKind::None : FillKind::Solid;
        if (m_fill.kind == FillKind::None)
            m_attributes.opacity = kAnnotationOpaque;
        XmlGetIntAttribute(&element, "st_id", id);
    }
    else if (SUCCEEDED(XmlGetStringAttributeA(&element, "style", style)))
    {
        // A definition that is found supplies the whole fill, so the colour and id steps below are
        // skipped.
        if (FindBrushDefinition(ExtractFillUrlId(style), m_fill))
            return;
        // A style without a known definition still counts as a solid fill. As long as `color` is
        // kAnnotationColorNone, it comes out white.
        m_fill.kind = FillKind::Solid;
    }
    else
    {
        m_fill.kind = FillKind::None;
    }
    m_fill.solidColor = color == kAnnotationColorNone ? kOpaqueWhite : OpaqueArgbFromColorRef(color);
    // Only a positive id is kept; a fill without one gets a new id.
    if (id > 0)
        m_fill.AdoptId(id);
    else
        m_fill.AssignNewId();
}

// The element name picks the reader. Rectangles, polygons and paths all end in SetOutlines, and so
// become ShapeKind::Polygon.
HRESULT CoAnnotationShape::ReadGeometry(const TiXmlElement& element)
{
    const std::string_view name = element.Value();
    if (name == "rect")
        return ReadRect(element);
    if (name == "ellipse")
        return ReadEllipse(element);
    if (name == "arc")
        return ReadArc(element);
    if (name == "polygon")
    {
        std::vector<PointF> outline;
        ReadPointList(element, outline);
        // Checked here because SetOutlines rejects only an empty list, and a list holding one
        // empty outline would pass.
        return outline.empty() ? E_INVALIDARG : SetOutlines({outline});
    }
    if (name == "path")
    {
        std::string data;
        XmlGetStringAttributeA(&element, "d", data);
        return SetOutlines(ParsePathData(data));
    }
    // Another element name is no error: the shape gets an empty rectangle and keeps its kind.
    m_placement.rect = {};
    return S_OK;
}

HRESULT CoAnnotationShape::ReadRect(const TiXmlElement& element)
{
    RectF rect;
    const HRESULT result =
        ReadNumbers(element, {{"x", &rect.X}, {"y", &rect.Y}, {"width", &rect.Width}, {"height", &rect.Height}});
    if (FAILED(result))
        return result;
    // A side that is zero or negative becomes 1, so the outline has an extent both ways: 40 by 0
    // is loaded as 40 by 1.
    const Quad corners =
        CornersOf({rect.X, rect.Y, rect.Width > 0 ? rect.Width : 1, rect.Height > 0 ? rect.Height : 1});
    return SetOutlines({std::vector(corners.begin(), corners.end())});
}

HRESULT CoAnnotationShape::ReadEllipse(const TiXmlElement& element)
{
    PointF centre;
    PointF radii;
    const HRESULT result =
        ReadNumbers(element, {{"cx", &centre.X}, {"cy", &centre.Y}, {"rx", &radii.X}, {"ry", &radii.Y}});
    // Kind and rectangle are set even when a number was missing; the caller learns of that only
    // from the result. A centre of 50 with a radius of 20 spans 30 to 70.
    m_kind = ShapeKind::Ellipse;
    m_placement.rect = BoxBetween(centre - radii, centre + radii);
    return result;
}

HRESULT CoAnnotationShape::ReadArc(const TiXmlElement& element)
{
    // The numbers go straight into the member, so a failed read can leave it partly changed.
    RectF& rect = m_placement.rect;
    const HRESULT result = ReadNumbers(element, {{"pointx", &rect.X},
                                                 {"pointy", &rect.Y},
                                                 {"width", &rect.Width},
                                                 {"height", &rect.Height},
                                                 {"start-angle", &m_startAngle},
                                                 {"sweep-angle", &m_sweepAngle}});
    m_kind = ShapeKind::Arc;
    // The format doubles the height of every arc, also of those that open sideways.
    rect.Height /= 2;
    return result;
}

// Takes over the outlines and makes the shape a polygon. An empty list fails before anything is
// changed.
HRESULT CoAnnotationShape::SetOutlines(Outlines outlines)
{
    if (outlines.empty())
        return E_INVALIDARG;
    CFloatBounds bounds;
    for (auto& outline : outlines)
    {
        // Cleaned before it is measured, so that the bounds describe the points that are kept.
        CleanOutline(outline);
        bounds.AddPoints(outline);
    }
    m_kind = ShapeKind::Polygon;
    m_outlines = std::move(outlines);
    // Frame and rectangle start out equal, so the outlines are drawn as loaded until the rectangle
    // changes.
    m_placement.rect = m_outlineFrame = bounds.GetRect();
    return S_OK;
}

HRESULT CoAnnotationShape::SaveElement(SaveMode mode, IQuelmXMLWriter& writer)
{
    // The request holds for one save: it is cleared here, and the present hatch becomes the
    // starting state. Other saves write the starting state as it was, even if the shape has been
    // uncovered since.
    if (std::exchange(m_savesHatch, false))
        m_startsHatched = m_hatched;
    // The definition has to be written before the element opens, since WriteFill then refers to it
    // by id.
    m_fill.WriteDefinition(writer);
    writer.StartElement(ElementNameOf(m_kind));
    WriteGeometry(writer);
    WriteFlag(writer, "PicFill", m_startsHatched);
    WriteFill(writer);
    SaveLinebasedAttributes(mode, writer, GetStrokeWidth());
    return EndLinebasedElement(mode, writer, ElementNameOf(m_kind));
}

void CoAnnotationShape::WriteGeometry(IQuelmXMLWriter& writer) const
{
    const RectF& rect = m_placement.rect;
    const PointF centre = m_placement.Centre();
    switch (m_kind)
    {
    case ShapeKind::Ellipse:
        WriteNumbers(writer, {{"cx", centre.X}, {"cy", centre.Y}, {"rx", rect.Width / 2}, {"ry", rect.Height / 2}});
        break;
    case ShapeKind::Polygon:
        writer.WriteAttribute("fill-rule", "evenodd");
        // The placed points are written, so the shape's present size is in the path itself and the
        // frame need not be saved.
        writer.WriteAttribute("d", FormatPathData(GetOutlines(PointSpace::Placed)));
        break;
    case ShapeKind::Arc:
        // Undoes the halving in ReadArc: a stored height of 80 is held as 40 and written as 80
        // again.
        WriteNumbers(writer,
                     {{"pointx", rect.X}, {"pointy", rect.Y}, {"width", rect.Width}, {"height", 2 * rect.Height}});
        WriteNumbers(writer, {{"start-angle", m_startAngle}, {"sweep-angle", m_sweepAngle}});
        break;
    }
}

void CoAnnotationShape::WriteFill(IQuelmXMLWriter& writer) const
{
    if (m_fill.IsPattern())
    {
        writer.WriteAttribute("style", FormatNarrow("fill:url(#%s)", m_fill.GetDefinitionId()));
        return;
    }
    // A shape without a fill writes kAnnotationColorNone, which ReadFill turns back into
    // FillKind::None. The id goes along only here, as ReadFill looks for it only beside a "fill"
    // colour.
    writer.WriteColorAttribute("fill", GetFillColor());
    writer.WriteAttribute("st_id", FormatNarrow("%u", m_fill.id));
}
