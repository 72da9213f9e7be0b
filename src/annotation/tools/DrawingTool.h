// A tool, given as page-format text: the element that an annotation drawn with it would have, or a mark such as
// <no_tool/> or <eraser_tool stroke-width="30"/>.
#pragma once

#include "annotation/Annotation4Base.h"

#include <optional>
#include <string>
#include <string_view>

enum class ToolKind
{
    None = 0, // no tool was set, or its text is not understood
    NoTool = 1,
    Pen = 2,
    Highlighter = 3,
    FancyPen = 4,
    Shape = 7,
    Eraser = 8,
    ShapeRecognition = 9,
    MagicPen = 10,
};

inline constexpr char kNoToolXml[] = "<no_tool/>";

constexpr bool IsDrawingKind(ToolKind kind)
{
    return kind != ToolKind::None && kind != ToolKind::NoTool && kind != ToolKind::Eraser;
}

class CDrawingTool
{
public:
    explicit CDrawingTool(std::string_view xml);

    const std::string& GetXml() const { return m_xml; }
    bool IsWellFormed() const { return m_wellFormed; }
    ToolKind GetKind() const { return m_kind; }
    std::optional<int> GetStrokeWidth() const { return m_strokeWidth; }
    // A board's pen tray sends a <tool_meta_data> element beside the tool.
    bool IsFromBoard() const { return m_fromBoard; }

    // Null when the text describes no annotation.
    AnnotationPtr CreateAnnotation() const;

private:
    std::string m_xml;
    bool m_wellFormed = false;
    ToolKind m_kind = ToolKind::None;
    std::optional<int> m_strokeWidth;
    bool m_fromBoard = false;
};
