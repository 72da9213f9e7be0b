/*
 * Keeps the stroke settings of an annotation and carries them between properties, XML attributes
 * and a GDI+ pen. Widths from a property, a file or incoming ink all pass through SetStrokeWidth,
 * which holds them between 0 and kMaxStrokeWidth. Saving has a fixed order:
 * SaveLinebasedAttributes writes the attributes and remembers the names of the line ends, then
 * EndLinebasedElement closes the element and, for SVG, writes the definitions under those names.
 */
#include "annotation/objects/AnnotationLinebased.h"

#include "annotation/AttributeValues.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlWriter.h"
#include "framework/Format.h"
#include "graphics/Pen.h"

namespace
{
constexpr float kBoardWidthsPerUnit = 30;

// Returns the name that the reference was given.
std::string WriteLineEndReference(IQuelmXMLWriter& writer, const char* attribute, LineEnd lineEnd, bool atStart)
{
    std::string name = MakeLineEndName(lineEnd, atStart);
    // A line end with an empty name gets no attribute, and the empty name is still returned for
    // the definitions step.
    if (!name.empty())
        writer.WriteAttribute(attribute, FormatNarrow("url(#%s)", name));
    return name;
}
} // namespace

void MakePenRound(QDPen& pen)
{
    pen.SetStartCap(Gdiplus::LineCapRound);
    pen.SetEndCap(Gdiplus::LineCapRound);
    pen.SetLineJoin(Gdiplus::LineJoinRound);
}

CAnnotationBase::PropertyField CAnnotationLinebased::FindField(PropertyId id)
{
    switch (id)
    {
    case PropertyId::StrokeWidth:
        return &m_strokeWidth;
    case PropertyId::StartLineEnd:
        return &m_startLineEnd;
    case PropertyId::EndLineEnd:
        return &m_endLineEnd;
    case PropertyId::Dash:
        return &m_dash;
    case PropertyId::MagicPen:
        return &m_magicPen;
    case PropertyId::ShapeRecognition:
        return &m_shapeRecognition;
    default:
        return CAnnotationBase::FindField(id);
    }
}

HRESULT CAnnotationLinebased::SetProperty(const CAnnProp& property)
{
    const HRESULT result = CAnnotationBase::SetProperty(property);
    // FindField hands out the width's address, so a value can be stored there without passing the
    // limits. Setting the width to itself applies them: -5 becomes 0.
    SetStrokeWidth(m_strokeWidth);
    return result;
}

HRESULT CAnnotationLinebased::LoadFromXml(const TiXmlElement& element)
{
    int width = 0;
    if (const HRESULT result = XmlGetIntAttribute(&element, "stroke-width", width); FAILED(result))
        return result;
    // The reads that follow are not checked, so past this point just the base class can make
    // loading fail.
    SetStrokeWidth(width);
    XmlGetColorAttribute(&element, "stroke", m_strokeColor);
    XmlGetBoolAttribute(&element, "fixedratio", m_keepRatio);
    ReadDashArray(element, m_dash);
    ReadDuvizeReference(element, "duvize-start", m_startLineEnd);
    ReadDuvizeReference(element, "duvize-end", m_endLineEnd);
    XmlGetBoolAttribute(&element, "magicpen", m_magicPen);
    XmlGetBoolAttribute(&element, "shaperecognition", m_shapeRecognition);
    return CAnnotationBase::LoadFromXml(element);
}

HRESULT CAnnotationLinebased::SetInkStroke(std::span<const POINT>, COLORREF color, float width, int transparency)
{
    m_strokeColor = color;
    // Rounds down: a width of 100 gives 3, and one below 30 gives 0.
    SetStrokeWidth(TruncateToInt(width / kBoardWidthsPerUnit));
    m_attributes.opacity = kAnnotationOpaque - std::clamp(transparency, 0, kAnnotationOpaque);
    return S_OK;
}

void CAnnotationLinebased::ApplyDash(QDPen& pen) const
{
    // The cast needs these dashes to have the same numbers as in GDI+. Any other value leaves the
    // pen's style as it was.
    if (m_dash >= LineDash::Dash && m_dash <= LineDash::DashDotDot)
        pen.SetDashStyle(static_cast<Gdiplus::DashStyle>(m_dash));
}

void CAnnotationLinebased::SaveLinebasedAttributes(SaveMode mode, IQuelmXMLWriter& writer, int strokeWidth)
{
    writer.WriteColorAttribute("stroke", m_strokeColor);
    writer.WriteIntAttribute("stroke-width", strokeWidth);
    WriteFlag(writer, "fixedratio", m_keepRatio);
    if (m_dash != LineDash::Solid)
        WriteDashArrayAttribute(writer, m_dash, strokeWidth);
    m_startLineEndName = WriteLineEndReference(writer, "duvize-start", m_startLineEnd, true);
    m_endLineEndName = WriteLineEndReference(writer, "duvize-end", m_endLineEnd, false);
    WriteFlag(writer, "magicpen", m_magicPen);
    WriteFlag(writer, "shaperecognition", m_shapeRecognition);
    SaveCommonAttributes(mode, writer);
}

HRESULT CAnnotationLinebased::EndLinebasedElement(SaveMode mode, IQuelmXMLWriter& writer, const char* name) const
{
    const HRESULT result = writer.EndElement(name);
    return SUCCEEDED(result) && mode == SaveMode::Svg ? WriteDuvizeDefinitions(writer) : result;
}

HRESULT CAnnotationLinebased::WriteDuvizeDefinitions(IQuelmXMLWriter& writer) const
{
    // Uses the names stored by the last save, so the references and definitions agree. If the
    // first definition fails, the second is not tried.
    const HRESULT result = WriteLineEndDefinition(writer, m_startLineEndName, m_startLineEnd, true, m_strokeColor);
    return FAILED(result) ? result
                          : WriteLineEndDefinition(writer, m_endLineEndName, m_endLineEnd, false, m_strokeColor);
}
