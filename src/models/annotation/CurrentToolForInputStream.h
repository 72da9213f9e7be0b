// The tool of one input stream (see InputStreamId.h), and the table of all streams. A stream hands its tool to the
// annotation layers' tool manager; a window's stream also reports its changes.
#pragma once

#include "annotation/AnnotationTypes.h"
#include "models/annotation/ToolSettings.h"
#include "models/display/DisplayInfo.h"

#include <functional>
#include <map>

class IToolManager;

namespace CorvaneClient
{

enum class CurrentToolHint
{
    Tool = 0, // the class, the width, or pen for highlighter
    Color = 1,
    Refresh = 2 // the tool is to be applied to its window again
};

struct SToolUpdateData
{
    int windowIndex = kNoWindowKey;
    ContactMode contactMode = ContactMode::None;
    bool fromBoard = false; // and so must not be sent back to the board
};

class IUpdateCurrentToolObservers
{
public:
    virtual void UpdateObservers(CurrentToolHint hint, const SToolUpdateData& update) = 0;

protected:
    ~IUpdateCurrentToolObservers() = default;
};

constexpr COLORREF kDefaultPenColor = RGB(255, 255, 255);

// What each tool was like when it was last used.
struct CPreviousTool
{
    ToolSettings pen{ToolClass::Pen, 3, kDefaultPenColor};
    ToolSettings highlighter{ToolClass::Pen, 15, RGB(255, 255, 0), true};
    ToolSettings eraser{ToolClass::Eraser, 30};
};

class CCurrentToolForInputStream
{
public:
    CCurrentToolForInputStream(IToolManager& toolManager, int streamId, IUpdateCurrentToolObservers& sink,
                               COLORREF color, SInkSource inkSource);

    ToolClass GetToolClass() const;
    const wchar_t* GetToolName() const;
    int GetEraserWidth() const { return m_previous.eraser.width; }

    // Of the pen or highlighter that was chosen last, whatever the tool is now.
    int GetToolWidth() const { return m_ink.width; }
    COLORREF GetToolColor() const { return m_ink.color; }
    bool IsHighlighter() const { return m_ink.highlighter; }

    void SetTool(const ToolSettings& tool, bool fromBoard);
    // The cursor without a width and a colour keeps those of the pen.
    void SetToolOrDefault(const ToolSettings& tool, bool fromBoard);
    void Refresh();

    // Each tool comes back as it was last used. The pen tab gives the pen or the highlighter, whichever was last.
    void SelectCursor() { Select(CursorTool(), "CursorSelected"); }
    void SelectPen() { Select(m_previous.pen, "PenSelected"); }
    void SelectHighlighter() { Select(m_previous.highlighter, "HighlighterSelected"); }
    void SelectEraser() { Select(m_previous.eraser, "EraserSelected"); }
    void SelectPenTab();
    void ResetToCursor() { SetTool(CursorTool(), false); }

    // Neither notifies, nor changes the tool in use.
    void SetPenColor(COLORREF color) { m_ink.color = m_previous.pen.color = color; }
    void SetInkSource(SInkSource inkSource) { m_inkSource = std::move(inkSource); }

    // While blocked, SetTool and Refresh wait; only the last of them runs when the block is lifted.
    void SetBlocked(bool blocked);

    std::wstring DumpRow() const;

private:
    ToolSettings CursorTool() const { return {ToolClass::Cursor, m_previous.pen.width, m_previous.pen.color}; }
    int GetWindowIndex() const;
    void Select(ToolSettings tool, const char* statistic);
    void Remember(const ToolSettings& tool);
    std::string BuildToolXml(const ToolSettings& tool) const;

    IToolManager& m_toolManager;
    const int m_streamId;
    IUpdateCurrentToolObservers& m_sink;
    SInkSource m_inkSource;
    CPreviousTool m_previous;
    ToolSettings m_ink = m_previous.pen;
    bool m_blocked = false;
    std::function<void()> m_pendingAction;
};

class CCurrentToolForInputStreamManager
{
public:
    CCurrentToolForInputStreamManager(IToolManager& toolManager, IUpdateCurrentToolObservers& sink)
        : m_toolManager(toolManager), m_sink(sink)
    {
    }

    // The reference is good until RemoveAll.
    CCurrentToolForInputStream& GetOrCreate(int streamId);
    void RemoveAll() { m_streams.clear(); }
    void ResetAllToCursor();
    void SetPenColorOfWindows(COLORREF color);

    // For streams that are created later.
    void SetDefaultColor(COLORREF color) { m_defaultColor = color; }
    void SetDefaultInkSource(SInkSource inkSource) { m_defaultInkSource = std::move(inkSource); }

    void DumpTable(std::vector<std::wstring>& lines) const;

private:
    IToolManager& m_toolManager;
    IUpdateCurrentToolObservers& m_sink;
    COLORREF m_defaultColor = kDefaultPenColor;
    SInkSource m_defaultInkSource;
    std::map<int, CCurrentToolForInputStream> m_streams;
};

} // namespace CorvaneClient
