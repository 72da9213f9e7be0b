/*
 * Checks how a tool's XML text becomes a tool kind, and how the tool manager keeps one active tool
 * for each stream. The first test parses texts directly; the others feed a fresh manager and read
 * the result back, so the order of the calls within them is part of what they check.
 */
#include "annotation/tools/ToolManager.h"

#include <gtest/gtest.h>

TEST(Tools, TheTextDecidesTheKind)
{
    // An attribute's presence can matter more than its value: hilighter="0" gives Pen even beside
    // shaperecognition="1", while an empty hilighter lets shaperecognition="0" win, ahead of
    // magicpen="1".
    const std::pair<const char*, ToolKind> cases[] = {
        {"<no_tool/>", ToolKind::NoTool},
        {"<eraser_tool/>", ToolKind::Eraser},
        {"<polyline/>", ToolKind::Pen},
        {R"(<polyline hilighter="1"/>)", ToolKind::Highlighter},
        {R"(<polyline hilighter="0" shaperecognition="1"/>)", ToolKind::Pen},
        {R"(<polyline hilighter="" shaperecognition="0" magicpen="1"/>)", ToolKind::ShapeRecognition},
        {R"(<polyline magicpen="yes"/>)", ToolKind::MagicPen},
        {"<ellipse/>", ToolKind::Shape},
        {R"(<g class="fancypen"/>)", ToolKind::FancyPen},
        {"<text/>", ToolKind::None},
        {"<Polyline/>", ToolKind::None},
        {"<polyline", ToolKind::None},
    };
    for (const auto& [xml, kind] : cases)
        EXPECT_EQ(CDrawingTool(xml).GetKind(), kind) << xml;
}

TEST(Tools, APenTrayOverridesTheUsersChoiceOnlyWhenItChanges)
{
    const std::string red = R"(<polyline stroke="#ff0000"/>)";
    const std::string trayBlack = R"(<polyline stroke="#000000"/><tool_meta_data mode="pen"/>)";
    const std::string trayBlue = R"(<polyline stroke="#0000ff"/><tool_meta_data mode="pen"/>)";
    const std::string eraser = R"(<eraser_tool stroke-width="20"/>)";
    // The pairs run in order on one manager. Black leaves red in place, and after the eraser the
    // same black brings red back; blue differs from the last tray pen, so it takes over.
    const std::pair<std::string, std::string> setAndActive[] = {
        {red, red}, {trayBlack, red}, {eraser, eraser}, {trayBlack, red}, {trayBlue, trayBlue}, {trayBlue, trayBlue},
    };
    CToolManager tools;
    for (const auto& [set, active] : setAndActive)
    {
        tools.SetTool(1, set);
        EXPECT_EQ(tools.GetToolXml(1), active) << "after " << set;
    }
}

TEST(Tools, ReachRegisteredStreamsAndAreCopiedFromTheDefaultStream)
{
    CToolManager tools;
    tools.AddStream(0);
    tools.AddStream(1);
    // Stream 1 leaves before the eraser is set, so only stream 0 receives it.
    tools.RemoveStream(1);
    tools.SetToolForAllStreams(R"(<eraser_tool stroke-width="20"/>)");
    EXPECT_EQ(tools.GetToolKind(1), ToolKind::None);
    EXPECT_EQ(tools.GetToolXml(1), "<no_tool/>");
    EXPECT_EQ(tools.GetStrokeWidth(1), std::nullopt);

    // Stream 1 has no tool to give, yet stream 2 ends with the width 20 that stream 0 was given.
    tools.CopyTool(2, 1);
    EXPECT_EQ(tools.GetStrokeWidth(2), 20);
}
