#include "annotation/tools/DrawingTool.h"

#include "annotation/PageFormat.h"
#include "foundation/XmlHelpers.h"

#include <algorithm>

namespace
{
constexpr std::string_view kShapeElements[] = {"ellipse", "rect", "polygon", "path", "g", "line", "defs"};

std::optional<int> IntAttribute(const TiXmlElement& element, const char* name)
{
    int value = 0;
    return SUCCEEDED(XmlGetIntAttribute(&element, name, value)) ? std::optional(value) : std::nullopt;
}

ToolKind KindOfPolyline(const TiXmlElement& root)
{
    if (const auto highlighter = IntAttribute(root, "hilighter"))
        return *highlighter != 0 ? ToolKind::Highlighter : ToolKind::Pen;
    // These two count whatever their value is.
    if (IntAttribute(root, "shaperecognition").has_value())
        return ToolKind::ShapeRecognition;
    return IntAttribute(root, "magicpen").has_value() ? ToolKind::MagicPen : ToolKind::Pen;
}

ToolKind KindOf(const TiXmlElement& root, std::string_view xml)
{
    const std::string_view name = root.Value();
    if (name == "no_tool")
        return ToolKind::NoTool;
    if (name == "eraser_tool")
        return ToolKind::Eraser;
    if (name == "polyline")
        return KindOfPolyline(root);
    if (std::ranges::find(kShapeElements, name) == std::end(kShapeElements))
        return ToolKind::None;
    return xml.find("fancypen") != xml.npos ? ToolKind::FancyPen : ToolKind::Shape;
}
} // namespace

CDrawingTool::CDrawingTool(std::string_view xml) : m_xml(xml)
{
    TiXmlDocument document;
    if (FAILED(XmlParseString(document, xml)))
        return;
    const TiXmlElement& root = *XmlRootElement(&document);
    m_wellFormed = true;
    m_kind = KindOf(root, xml);
    m_strokeWidth = IntAttribute(root, "stroke-width");
    m_fromBoard = XmlFirstChildElement(&document, "tool_meta_data") != nullptr;
}

AnnotationPtr CDrawingTool::CreateAnnotation() const
{
    AnnotationPtr annotation;
    LoadAnnotationFromXmlString(m_xml, annotation);
    return annotation;
}
