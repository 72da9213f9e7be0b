#include "annotation/AttributeValues.h"

#include "annotation/PageGeometry.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlWriter.h"
#include "framework/Format.h"

#include <map>

namespace
{
constexpr char kDashAttribute[] = "stroke-dasharray";
constexpr int kDashLengthInWidths = 3;

struct LineEndStyle
{
    LineEnd lineEnd;
    std::string_view name;
    // Path data in stroke widths; null for the circle.
    const char* outline;
};

constexpr LineEndStyle kLineEndStyles[] = {
    {LineEnd::Square, "Square", "M 0 0 L 4 0 L 4 4 L 0 4 z"},
    {LineEnd::Circle, "Circle", nullptr},
    {LineEnd::Diamond, "Diamond", "M 2.5 0 L 5.0 2.5 L 2.5 5.0 L 0 2.5 z"},
    {LineEnd::Arrow, "Arrow", "M 0 0 L 4 2 L 0 4 z"},
};
constexpr char kBackwardArrowOutline[] = "M 4 0 L 0 2 L 4 4 z";
constexpr int kLineEndSize = 4;
constexpr int kDiamondSize = 5;

const LineEndStyle* FindStyle(LineEnd lineEnd)
{
    const auto style = std::ranges::find(kLineEndStyles, lineEnd, &LineEndStyle::lineEnd);
    return style == std::end(kLineEndStyles) ? nullptr : style;
}

void WriteLineEndFrame(IQuelmXMLWriter& writer, LineEnd lineEnd)
{
    const int size = lineEnd == LineEnd::Diamond ? kDiamondSize : kLineEndSize;
    for (const char* name : {"refX", "refY"})
    {
        if (size % 2 == 0)
            writer.WriteIntAttribute(name, size / 2);
        else
            writer.WriteFloatAttribute(name, static_cast<float>(size) / 2);
    }
    writer.WriteIntAttribute("duvizeWidth", size);
    writer.WriteIntAttribute("duvizeHeight", size);
    writer.WriteAttribute("duvizeUnits", "strokeWidth");
    writer.WriteAttribute("orient", "auto");
}

void WriteLineEndFigure(IQuelmXMLWriter& writer, const char* outline, COLORREF color)
{
    const char* element = outline ? "path" : "ellipse";
    writer.StartElement(element);
    if (outline)
    {
        writer.WriteAttribute("d", outline);
    }
    else
    {
        for (const char* name : {"cx", "cy", "rx", "ry"})
            writer.WriteIntAttribute(name, kLineEndSize / 2);
    }
    writer.WriteColorAttribute("fill", color);
    writer.EndElement(element);
}

HRESULT ReadText(const TiXmlElement& element, const char* name, std::string& text)
{
    const HRESULT result = XmlGetStringAttributeA(&element, name, text);
    return SUCCEEDED(result) && text.empty() ? E_FAIL : result;
}
} // namespace

HRESULT ReadNumber(const TiXmlElement& element, const char* name, float& value)
{
    const HRESULT result = XmlGetFloatAttribute(&element, name, value);
    if (SUCCEEDED(result))
        value = LimitCoordinate(value);
    return result;
}

HRESULT ReadPointList(const TiXmlElement& element, std::vector<PointF>& points)
{
    std::string text;
    if (const HRESULT result = XmlGetStringAttributeA(&element, "points", text); FAILED(result))
        return result;
    points = ParsePointList(text);
    return S_OK;
}

std::vector<PointF> ParsePointList(const std::string& text)
{
    std::vector<PointF> points;
    for (const std::string& token : Split(text, ' '))
    {
        if (const size_t comma = token.find(','); comma != std::string::npos)
            points.emplace_back(ParseNumber(token.substr(0, comma)), ParseNumber(token.substr(comma + 1)));
    }
    return points;
}

std::string FormatPointList(std::span<const PointF> points)
{
    std::string text;
    for (const PointF& point : points)
        text += FormatNarrow("%.1f,%.1f ", point.X, point.Y);
    return text;
}

Outlines ParsePathData(const std::string& text)
{
    Outlines outlines;
    const std::vector<std::string> tokens = Split(text, ' ');
    for (size_t i = 0; i + 1 < tokens.size() && !tokens[i].empty() && !tokens[i + 1].empty(); i += 2)
    {
        if (tokens[i].front() == 'M')
            outlines.emplace_back();
        if (outlines.empty())
            break;
        outlines.back().emplace_back(ParseNumber(tokens[i].substr(1)), ParseNumber(tokens[i + 1]));
    }
    return outlines;
}

std::string FormatPathData(const Outlines& outlines)
{
    std::string text;
    for (const auto& outline : outlines)
    {
        for (const PointF& point : outline)
            text += FormatNarrow("%s%.2f %.2f ", &point == outline.data() ? "M" : "L", point.X, point.Y);
    }
    return text + "z";
}

HRESULT ReadDashArray(const TiXmlElement& element, LineDash& dash)
{
    std::string text;
    if (const HRESULT result = ReadText(element, kDashAttribute, text); FAILED(result))
        return result;
    int first = 0;
    int second = 0;
    int other = 0;
    switch (std::sscanf(text.c_str(), "%i,%i,%i,%i,%i,%i", &first, &second, &other, &other, &other, &other))
    {
    case 2:
        dash = first == second ? LineDash::Dot : LineDash::Dash;
        return S_OK;
    case 4:
        dash = LineDash::DashDot;
        return S_OK;
    case 6:
        dash = LineDash::DashDotDot;
        return S_OK;
    default:
        return E_FAIL;
    }
}

void WriteDashArrayAttribute(IQuelmXMLWriter& writer, LineDash dash, int strokeWidth)
{
    const std::string dashAndGap = FormatNarrow("%i,%i", kDashLengthInWidths * strokeWidth, strokeWidth);
    const std::string dotAndGap = FormatNarrow("%i,%i", strokeWidth, strokeWidth);
    std::vector<std::string> pattern;
    if (dash == LineDash::Dash)
        pattern = {dashAndGap};
    else if (dash == LineDash::Dot)
        pattern = {dotAndGap};
    else if (dash == LineDash::DashDot)
        pattern = {dashAndGap, dotAndGap};
    else if (dash == LineDash::DashDotDot)
        pattern = {dashAndGap, dotAndGap, dotAndGap};
    writer.WriteAttribute(kDashAttribute, Join(pattern, ","));
}

HRESULT ReadDuvizeReference(const TiXmlElement& element, const char* name, LineEnd& lineEnd)
{
    constexpr size_t kPrefixLength = std::string_view("url(#").size();
    std::string text;
    if (const HRESULT result = ReadText(element, name, text); FAILED(result))
        return result;
    text.erase(0, kPrefixLength);
    for (const LineEndStyle& style : kLineEndStyles)
    {
        if (text.starts_with(style.name))
        {
            lineEnd = style.lineEnd;
            return S_OK;
        }
    }
    return E_FAIL;
}

std::string MakeLineEndName(LineEnd lineEnd, bool atStart)
{
    static std::map<std::string, unsigned> uses;

    const LineEndStyle* style = FindStyle(lineEnd);
    if (!style)
        return {};
    std::string name(style->name);
    if (lineEnd == LineEnd::Arrow)
        name += atStart ? "Start" : "End";
    return name + std::to_string(uses[name]++);
}

HRESULT WriteLineEndDefinition(IQuelmXMLWriter& writer, const std::string& name, LineEnd lineEnd, bool atStart,
                               COLORREF color)
{
    const LineEndStyle* style = FindStyle(lineEnd);
    if (!style)
        return S_OK;
    writer.StartElement("duvize");
    writer.WriteAttribute("id", name);
    WriteLineEndFrame(writer, lineEnd);
    WriteLineEndFigure(writer, lineEnd == LineEnd::Arrow && atStart ? kBackwardArrowOutline : style->outline, color);
    return writer.EndElement("duvize");
}

HRESULT ParseTransformAttribute(const TiXmlElement& element, const char* name, float& degrees,
                                bool& mirroredHorizontally, bool& mirroredVertically)
{
    std::string text;
    const HRESULT result = ReadText(element, name, text);
    if (FAILED(result))
        return result;
    degrees = ParseNumber(TextBetween(text, "rotate(", ','));
    const std::string scale = text.substr(std::min(text.find("scale("), text.size()));
    mirroredHorizontally = std::atoi(TextBetween(scale, "(", ',').c_str()) == -1;
    mirroredVertically = std::atoi(TextBetween(scale, ",", ')').c_str()) == -1;
    return result;
}

void WriteOptionalText(IQuelmXMLWriter& writer, const char* name, const std::wstring& text)
{
    if (!text.empty())
        writer.WriteAttributeW(name, text);
}

void WriteFlag(IQuelmXMLWriter& writer, const char* name, bool flag)
{
    if (flag)
        writer.WriteBoolAttribute(name, true);
}

std::string TextBetween(std::string_view text, std::string_view open, char close)
{
    const size_t start = text.find(open);
    if (start == std::string_view::npos)
        return {};
    text.remove_prefix(start + open.size());
    const size_t end = text.find(close);
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end));
}

float ParseNumber(const std::string& text)
{
    return LimitCoordinate(static_cast<float>(std::atof(text.c_str())));
}

int OpacityFromFraction(float fraction)
{
    return std::clamp(TruncateToInt(fraction * kAnnotationOpaque), 0, kAnnotationOpaque);
}

float FractionFromOpacity(int opacity)
{
    return static_cast<float>(opacity) / kAnnotationOpaque;
}

void WriteRectAttributes(IQuelmXMLWriter& writer, const RectF& rect)
{
    writer.WriteFloatAttribute("x", rect.X);
    writer.WriteFloatAttribute("y", rect.Y);
    writer.WriteFloatAttribute("width", rect.Width);
    writer.WriteFloatAttribute("height", rect.Height);
}
