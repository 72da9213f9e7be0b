#include "annotation/tools/ToolManager.h"

ToolKind CToolManager::GetToolKind(int stream) const
{
    const Tool tool = ActiveTool(stream);
    return tool ? tool->GetKind() : ToolKind::None;
}

std::string CToolManager::GetToolXml(int stream) const
{
    const Tool tool = ActiveTool(stream);
    return tool ? tool->GetXml() : kNoToolXml;
}

std::optional<int> CToolManager::GetStrokeWidth(int stream) const
{
    const Tool tool = ActiveTool(stream);
    return tool ? tool->GetStrokeWidth() : std::nullopt;
}

AnnotationPtr CToolManager::CreateAnnotation(int stream) const
{
    const Tool tool = ActiveTool(stream);
    return tool ? tool->CreateAnnotation() : AnnotationPtr();
}

void CToolManager::SetTool(int stream, std::string_view xml)
{
    const auto tool = std::make_shared<const CDrawingTool>(xml);
    StreamTools& tools = m_tools[stream];
    if (!IsDrawingKind(tool->GetKind()))
    {
        tools.active = tool;
    }
    else if (!tool->IsFromBoard())
    {
        tools.active = tools.chosen = tool;
    }
    else
    {
        if (tools.fromBoard && tools.fromBoard->GetXml() != xml)
            tools.chosen.reset();
        tools.active = tools.chosen ? tools.chosen : tool;
        tools.fromBoard = tool;
    }
}

void CToolManager::CopyTool(int targetStream, int sourceStream)
{
    Tool tool = ActiveTool(sourceStream);
    if (!tool)
        tool = ActiveTool(kDefaultInputStream);
    if (tool)
        m_tools[targetStream].active = tool;
}

void CToolManager::SetToolForAllStreams(std::string_view xml)
{
    for (const int stream : m_registeredStreams)
        SetTool(stream, xml);
}

CToolManager::Tool CToolManager::ActiveTool(int stream) const
{
    const auto found = m_tools.find(stream);
    return found != m_tools.end() ? found->second.active : nullptr;
}
