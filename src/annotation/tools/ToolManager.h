// The tool of every input stream: the mouse, a window, a board's pen, or a stroke of another participant.
// One manager serves all the layered displays of a meeting.
#pragma once

#include "annotation/tools/DrawingTool.h"

#include <map>
#include <memory>
#include <set>

// The mouse.
inline constexpr int kDefaultInputStream = 0;

class IToolManager
{
public:
    virtual ~IToolManager() = default;

    // These describe the active tool. A stream without one has ToolKind::None, kNoToolXml, no width and no annotation.
    virtual ToolKind GetToolKind(int stream) const = 0;
    virtual std::string GetToolXml(int stream) const = 0;
    virtual std::optional<int> GetStrokeWidth(int stream) const = 0;
    virtual AnnotationPtr CreateAnnotation(int stream) const = 0;

    // A drawing tool from a board's pen tray overrides the one that the user chose only when the tray reports another
    // tool than it did last. Repeating the last one returns to the user's choice.
    virtual void SetTool(int stream, std::string_view xml) = 0;
    // A source without a tool stands for the default stream.
    virtual void CopyTool(int targetStream, int sourceStream) = 0;

    // For the streams that were added, and no others.
    virtual void SetToolForAllStreams(std::string_view xml) = 0;
    virtual void AddStream(int stream) = 0;
    virtual void RemoveStream(int stream) = 0;
};

class CToolManager : public IToolManager
{
public:
    ToolKind GetToolKind(int stream) const override;
    std::string GetToolXml(int stream) const override;
    std::optional<int> GetStrokeWidth(int stream) const override;
    AnnotationPtr CreateAnnotation(int stream) const override;

    void SetTool(int stream, std::string_view xml) override;
    void CopyTool(int targetStream, int sourceStream) override;

    void SetToolForAllStreams(std::string_view xml) override;
    void AddStream(int stream) override { m_registeredStreams.insert(stream); }
    void RemoveStream(int stream) override { m_registeredStreams.erase(stream); }

private:
    using Tool = std::shared_ptr<const CDrawingTool>;

    struct StreamTools
    {
        Tool active;
        Tool chosen;
        Tool fromBoard;
    };

    Tool ActiveTool(int stream) const;

    std::map<int, StreamTools> m_tools;
    std::set<int> m_registeredStreams;
};
