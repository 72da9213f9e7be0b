/*
 * Collects the fills that pages define in a table keyed by definition id, and takes apart the
 * style strings that go with them. ReadBrushDefinitions hands the gradients and patterns of a
 * "defs" element to Define, together with the reader for their kind; Define settles the id, runs
 * the reader and stores the brush. On the way back, ExtractFillUrlId turns a fill style into a key
 * and FindBrushDefinition copies out the brush under it, so a definition must be read before it is
 * looked up. The table has no lock, so calls must not overlap.
 */
#include "annotation/BrushDefinitions.h"

#include "annotation/AttributeValues.h"
#include "foundation/XmlHelpers.h"

#include <algorithm>
#include <map>

namespace
{
std::map<std::string, QDBrushConfigure> g_definitions;

// Definitions that are named by a word are numbered far above our own brushes.
unsigned g_lastForeignId = 4000001;

bool HasClass(const TiXmlElement& element, std::string_view name, bool ifAbsent)
{
    const char* value = element.Attribute("class");
    return value ? value == name : ifAbsent;
}

bool ReadOpaqueColor(const TiXmlElement& element, const char* name, ARGB& color)
{
    COLORREF value = 0;
    if (FAILED(XmlGetColorAttribute(&element, name, value)))
        return false;
    color = OpaqueArgbFromColorRef(value);
    return true;
}

bool ReadStop(const TiXmlElement* stop, ARGB& color)
{
    std::string style;
    if (FAILED(XmlGetStringAttributeA(stop, "style", style)))
        return false;
    color = ParseStopStyle(style);
    return true;
}

// A gradient without stops is accepted and keeps the default colours. A first stop without a style
// rejects the whole gradient, while the result for the second stop is ignored, which leaves that
// colour opaque black.
bool ReadGradient(const TiXmlElement& element, QDBrushConfigure& brush)
{
    brush.kind = FillKind::LinearGradient;
    if (const TiXmlElement* first = element.FirstChildElement("stop"))
    {
        if (!ReadStop(first, brush.gradient.firstColor))
            return false;
        ReadStop(first->NextSiblingElement("stop"), brush.gradient.secondColor);
    }
    return SUCCEEDED(XmlGetIntAttribute(&element, "st_lgmode", brush.gradient.mode)) &&
           SUCCEEDED(XmlGetIntAttribute(&element, "st_lgcolors", brush.gradient.colorCount));
}

bool ReadHatch(const TiXmlElement& element, QDBrushConfigure& brush)
{
    brush.kind = FillKind::Hatch;
    XmlGetIntAttribute(&element, "width", brush.hatch.width);
    XmlGetIntAttribute(&element, "height", brush.hatch.height);
    return ReadOpaqueColor(element, "st_hbfgcolor", brush.hatch.foreColor) &&
           ReadOpaqueColor(element, "st_hbbkcolor", brush.hatch.backColor) &&
           SUCCEEDED(XmlGetIntAttribute(&element, "st_hbstyle", brush.hatch.style));
}

bool ReadTexture(const TiXmlElement& element, QDBrushConfigure& brush)
{
    brush.kind = FillKind::Texture;
    XmlGetIntAttribute(&element, "st_tbmode", brush.wrapMode);
    std::wstring path;
    XmlGetStringAttribute(element.FirstChildElement("image"), "xlink:href", path);
    brush.SetPicturePath(path);
    return true;
}

// An id that starts with a positive number, such as "7", is adopted as the brush's own id, and the
// key is rebuilt from it in the form that GetDefinitionId gives. Any other id stays the key as
// written, and the brush gets a number from the foreign range.
void Define(const TiXmlElement& element, bool (*read)(const TiXmlElement&, QDBrushConfigure&))
{
    QDBrushConfigure brush;
    std::string key;
    XmlGetStringAttributeA(&element, "id", key);
    const int number = std::atoi(key.c_str());
    if (number > 0)
    {
        brush.AdoptId(number);
        key = brush.GetDefinitionId();
        // The old entry goes before the new one is read, so an incomplete redefinition leaves no
        // brush under this key rather than a stale one.
        g_definitions.erase(key);
    }
    if (key.empty() || !read(element, brush))
        return;
    if (number <= 0)
        brush.id = static_cast<int>(++g_lastForeignId);
    g_definitions.insert_or_assign(key, brush);
}
} // namespace

HRESULT ReadBrushDefinitions(const TiXmlElement& element)
{
    if (!HasClass(element, "st_brush", true))
        return E_FAIL;
    for (auto* child = element.FirstChildElement("linearGradient"); child;
         child = child->NextSiblingElement("linearGradient"))
        Define(*child, ReadGradient);
    for (auto* child = element.FirstChildElement("pattern"); child; child = child->NextSiblingElement("pattern"))
    {
        // A pattern without a class counts as a hatch; a texture must say that it is one.
        if (HasClass(*child, "st_pattern", true))
            Define(*child, ReadHatch);
        else if (HasClass(*child, "st_texture", false))
            Define(*child, ReadTexture);
    }
    return S_OK;
}

bool FindBrushDefinition(const std::string& key, QDBrushConfigure& brush)
{
    const auto found = g_definitions.find(key);
    if (found == g_definitions.end())
        return false;
    brush = found->second;
    return true;
}

std::string ExtractFillUrlId(std::string_view style)
{
    // Peers read the key this way: the letters of "fill:url" are skipped from the start in any order, then the "(" and
    // "#" that follow, and the key runs to the first ")". A style such as "x;fill:url(#7)" therefore names no brush.
    if (style.find("fill:url") == std::string_view::npos)
        return {};
    // The search gives npos when nothing else follows, and min turns that into the full length,
    // since remove_prefix must not go past the end. For "fill:url(#7)" this step leaves "(#7)" and
    // the next one "7)".
    style.remove_prefix(std::min(style.find_first_not_of("fill:url"), style.size()));
    if (style.find("(#") == std::string_view::npos)
        return {};
    style.remove_prefix(std::min(style.find_first_not_of("(#"), style.size()));
    const size_t end = style.find(')');
    return end == std::string_view::npos ? std::string() : std::string(style.substr(0, end));
}

ARGB ParseStopStyle(const std::string& style)
{
    const std::string channels = TextBetween(style, "(", ')');
    if (channels.empty())
        return 0;
    int red = 0;
    int green = 0;
    int blue = 0;
    std::sscanf(channels.c_str(), "%i,%i,%i", &red, &green, &blue);
    // The added semicolon ends an opacity that stands last in the style, so that TextBetween finds
    // its closing mark.
    const int alpha = OpacityFromFraction(ParseNumber(TextBetween(style + ';', "stop-opacity:", ';')));
    return WithAlpha(OpaqueArgbFromColorRef(RGB(red, green, blue)), alpha);
}
