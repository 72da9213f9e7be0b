#include "controllers/board/BoardToolXml.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlHelpers.h"
#include "framework/Format.h"

namespace CorvaneClient
{
namespace
{

std::wstring FormatToolElement(const ToolSettings& tool)
{
    switch (tool.toolClass)
    {
    case ToolClass::Pen:
        return Format(L"<polyline stroke=\"#%02x%02x%02x\" stroke-width=\"%d\" hilighter=\"%d\" />",
                      GetRValue(tool.color), GetGValue(tool.color), GetBValue(tool.color), tool.width,
                      tool.highlighter ? 1 : 0);
    case ToolClass::Eraser:
        return Format(L"<eraser_tool stroke-width=\"%d\" auto-size=\"0\" />", tool.width);
    default:
        return L"<no_tool />";
    }
}

bool IsNamed(const TiXmlElement* element, std::string_view name)
{
    return element && element->Value() == name;
}

ToolSettings ReadTool(const TiXmlElement* element)
{
    const int width = XmlGetIntAttributeWithDefault(element, "stroke-width", 0);
    if (IsNamed(element, "eraser_tool"))
        return {ToolClass::Eraser, width};
    if (!IsNamed(element, "polyline"))
        return {};

    ToolSettings pen{ToolClass::Pen, width};
    XmlGetColorAttribute(element, "stroke", pen.color);
    pen.highlighter = XmlGetIntAttributeWithDefault(element, "hilighter", 0) == 1;
    return pen;
}

ToolSource ReadSource(const TiXmlElement& meta)
{
    const char* name = meta.Attribute("source");
    if (!name)
        return ToolSource::None;
    if (name == std::string_view("tool contact"))
        return ToolSource::ToolContact;
    if (name == std::string_view("software"))
        return ToolSource::Software;
    LogError(L"Received XML Tool Change Message from unknown source %s .", Utf8ToWide(name));
    return ToolSource::Unknown;
}

ContactMode ReadContactMode(const TiXmlElement& meta, ToolSource source)
{
    constexpr std::pair<std::string_view, ContactMode> kModes[] = {
        {"pen", ContactMode::Pen}, {"finger", ContactMode::Finger}, {"eraser", ContactMode::Eraser}};

    const char* name = meta.Attribute("mode");
    if (!name && source == ToolSource::Software)
        return ContactMode::None;
    if (!name)
    {
        LogError(L"Could NOT retrive MODE value when SOURCE is TOOL CONTACT.");
        return ContactMode::Missing;
    }
    for (const auto& [text, mode] : kModes)
    {
        if (text == name)
            return mode;
    }
    LogError(L"Received unknown contact mode(%s) in XML Tool Change Message.", Utf8ToWide(name));
    return ContactMode::Unknown;
}

void ReadOrigin(const TiXmlElement& meta, BoardToolChange& change)
{
    change.key.isPointer = SUCCEEDED(XmlGetIntAttribute(&meta, "pointer_id", change.key.id));
    change.source = ReadSource(meta);
    if (change.source == ToolSource::ToolContact || change.source == ToolSource::Software)
        change.key.contactMode = ReadContactMode(meta, change.source);
}

} // namespace

std::optional<std::wstring> FormatBoardTool(const ToolSettings& tool, ContactMode contactMode)
{
    switch (contactMode)
    {
    case ContactMode::None:
        return FormatToolElement(tool);
    case ContactMode::Pen:
        return FormatToolElement(tool) + L"<tool_meta_data mode=\"pen\" />";
    case ContactMode::Finger:
        return FormatToolElement(tool) + L"<tool_meta_data mode=\"finger\" />";
    default:
        return std::nullopt;
    }
}

std::optional<BoardToolChange> ParseBoardTool(const std::wstring& xml, int boardId)
{
    TiXmlDocument document;
    if (FAILED(XmlParseString(document, WideToUtf8(xml))))
        return std::nullopt;

    const TiXmlElement* tool = XmlRootElement(&document);
    BoardToolChange change{.key = {.id = boardId}, .source = ToolSource::None, .tool = ReadTool(tool)};
    if (const TiXmlElement* meta = tool->NextSiblingElement(); IsNamed(meta, "tool_meta_data"))
        ReadOrigin(*meta, change);
    return change;
}

} // namespace CorvaneClient
