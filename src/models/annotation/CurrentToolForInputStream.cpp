/*
 * Hands the tool chosen for one input stream to the tool manager as XML, and remembers the pen,
 * highlighter and eraser so that each can be taken up again. Choices go through SetTool, which
 * compares, passes the tool on, remembers it and then tells the sink, the last only for a window's
 * stream. The class in use is read back from the tool manager, while widths and colours come from
 * the remembered settings. While a stream is blocked, its latest SetTool or Refresh waits in a
 * single slot until SetBlocked(false) runs it.
 */
#include "models/annotation/CurrentToolForInputStream.h"

#include "annotation/PageFormat.h"
#include "annotation/tools/ToolManager.h"
#include "foundation/Log.h"
#include "foundation/StatCollector.h"
#include "framework/Format.h"
#include "models/InputStreamId.h"

namespace CorvaneClient
{
namespace
{

// As the log numbers them.
enum class PendingKind
{
    SetTool = 0,
    Refresh = 1
};

// The id must belong to a window, a mouse or a board pointer: the last lookup is dereferenced
// unchecked, once the first two have ruled out the other classes.
int IndexWithinClass(int streamId)
{
    if (const auto window = StreamIdToWindowIndex(streamId))
        return *window;
    if (const auto mouse = StreamIdToMouseIndex(streamId))
        return *mouse;
    return *StreamIdToBoardPointerIndex(streamId);
}

} // namespace

CCurrentToolForInputStream::CCurrentToolForInputStream(IToolManager& toolManager, int streamId,
                                                       IUpdateCurrentToolObservers& sink, COLORREF color,
                                                       SInkSource inkSource)
    : m_toolManager(toolManager), m_streamId(streamId), m_sink(sink), m_inkSource(std::move(inkSource))
{
    SetPenColor(color);
}

// Asked of the tool manager each time, so it names the tool in use even while another one waits
// for the block to end. ToolKind::None counts as Cursor here; GetToolName tells the two apart.
ToolClass CCurrentToolForInputStream::GetToolClass() const
{
    const ToolKind kind = m_toolManager.GetToolKind(m_streamId);
    if (IsDrawingKind(kind))
        return ToolClass::Pen;
    return kind == ToolKind::Eraser ? ToolClass::Eraser : ToolClass::Cursor;
}

const wchar_t* CCurrentToolForInputStream::GetToolName() const
{
    return m_toolManager.GetToolKind(m_streamId) == ToolKind::None ? L"off" : ToolClassToText(GetToolClass());
}

int CCurrentToolForInputStream::GetWindowIndex() const
{
    return StreamIdToWindowIndex(m_streamId).value_or(kNoWindowKey);
}

void CCurrentToolForInputStream::SetTool(const ToolSettings& tool, bool fromBoard)
{
    if (m_blocked)
    {
        // The tool is captured by value, because the caller's reference may be gone by the time
        // the action runs.
        m_pendingAction = [this, tool, fromBoard] { SetTool(tool, fromBoard); };
        LogTrace(L"         BLOCKED %i - CURRENT SETTING Tool %i to CorvaneWindow %i is blocked due to Acetate window "
                 L"switching",
                 PendingKind::SetTool, GetToolClass(), GetWindowIndex());
        return;
    }

    // These comparisons must come before the tool manager and Remember are updated, since
    // GetToolClass and m_ink describe the new tool afterwards. From a white pen of width 3, a
    // yellow highlighter of width 15 gives both notifications; an eraser gives only Tool, as its
    // colour is not compared.
    const bool erases = tool.toolClass == ToolClass::Eraser;
    const bool colorChanged = !erases && tool.color != m_ink.color;
    const bool tipChanged =
        erases ? tool.width != GetEraserWidth() : tool.width != m_ink.width || tool.highlighter != m_ink.highlighter;
    const bool toolChanged = tipChanged || tool.toolClass != GetToolClass();
    // Passed on even when nothing differs; the comparisons only decide what is notified. Remember
    // also runs before the notifications, so that an observer that asks for the width or colour
    // gets the new one.
    m_toolManager.SetTool(m_streamId, BuildToolXml(tool));
    Remember(tool);

    if (!IsWindowStreamId(m_streamId))
        return;
    const SToolUpdateData update{GetWindowIndex(), ContactMode::Pen, fromBoard};
    if (colorChanged)
        m_sink.UpdateObservers(CurrentToolHint::Color, update);
    if (toolChanged)
        m_sink.UpdateObservers(CurrentToolHint::Tool, update);
}

// The cursor changes nothing here, so the width and colour of the last ink stay available while no
// ink is in use.
void CCurrentToolForInputStream::Remember(const ToolSettings& tool)
{
    if (tool.toolClass == ToolClass::Eraser)
        m_previous.eraser.width = tool.width;
    else if (tool.toolClass == ToolClass::Pen)
        m_ink = (tool.highlighter ? m_previous.highlighter : m_previous.pen) = tool;
}

std::string CCurrentToolForInputStream::BuildToolXml(const ToolSettings& tool) const
{
    if (tool.toolClass == ToolClass::Cursor)
        return kNoToolXml;
    if (tool.toolClass == ToolClass::Eraser)
        return FormatNarrow("<eraser_tool stroke-width=\"%d\" auto-size=\"0\"/>", tool.width);

    // A temporary annotation carries the colour, width and ink source, and its saved form serves
    // as the tool's XML.
    const AnnotationPtr ink =
        CreateAnnotationObject(tool.highlighter ? AnnotationKind::Highlighter : AnnotationKind::Pen);
    ink->SetInkSource(m_inkSource);
    ink->SetProperty(CColorProp(PropertyId::StrokeColor, tool.color));
    ink->SetProperty(CLongProp(PropertyId::StrokeWidth, tool.width));
    std::string xml;
    SaveAnnotationToXmlString(ink.Get(), xml);
    return xml;
}

void CCurrentToolForInputStream::SetToolOrDefault(const ToolSettings& tool, bool fromBoard)
{
    // SetTool compares a cursor's width and colour with the last ink as well. After a white pen of
    // width 3, a bare cursor with 0 and 0 would be notified as a colour change; with the pen's own
    // values only Tool goes out.
    const bool plainCursor = tool.toolClass == ToolClass::Cursor && tool.width == 0 && tool.color == 0;
    SetTool(plainCursor ? CursorTool() : tool, fromBoard);
}

void CCurrentToolForInputStream::SelectPenTab()
{
    // The flag belongs to the last ink, so it still holds after the eraser or the cursor was used
    // in between.
    if (IsHighlighter())
        Select(m_previous.highlighter, "HighlighterTabSelected");
    else
        Select(m_previous.pen, "PenTabSelected");
}

// The statistic counts the choice at once, even if SetTool has only stored it to run after the
// block.
void CCurrentToolForInputStream::Select(ToolSettings tool, const char* statistic)
{
    SetTool(tool, false);
    GetStatCollector()->Record(StatCategory::Annotation, "s", statistic);
}

// Leaves the tool manager alone and only notifies, which is why a stream without a window has
// nothing to refresh.
void CCurrentToolForInputStream::Refresh()
{
    if (!IsWindowStreamId(m_streamId))
    {
        LogError(L"         REJECTED - CURRENT input stream %i REFRESHING Tool %i to unknown CorvaneWindow %i",
                 m_streamId, GetToolClass(), GetWindowIndex());
    }
    else if (m_blocked)
    {
        m_pendingAction = [this] { Refresh(); };
        LogTrace(L"         BLOCKED %i - CURRENT REFRESHING Tool %i to CorvaneWindow %i is blocked due to Acetate "
                 L"window switching",
                 PendingKind::Refresh, GetToolClass(), GetWindowIndex());
    }
    else
    {
        m_sink.UpdateObservers(CurrentToolHint::Refresh, {.windowIndex = GetWindowIndex()});
    }
}

void CCurrentToolForInputStream::SetBlocked(bool blocked)
{
    // Cleared before the waiting action runs, or SetTool and Refresh would just store themselves
    // again.
    m_blocked = blocked;
    // The slot is emptied before the call, so an action stored while this one runs is kept for the
    // next unblocking.
    if (!blocked && m_pendingAction)
        std::exchange(m_pendingAction, nullptr)();
}

std::wstring CCurrentToolForInputStream::DumpRow() const
{
    return Format(L"%-13i|%-16s __ %-13i|%-13s|%-7i|%-16s|%-13s|%-13i", m_streamId,
                  InputStreamIdClassToText(m_streamId), IndexWithinClass(m_streamId), GetToolName(), GetToolWidth(),
                  FormatColorRGB(GetToolColor()), IsHighlighter() ? L"yes" : L"no", GetEraserWidth());
}

CCurrentToolForInputStream& CCurrentToolForInputStreamManager::GetOrCreate(int streamId)
{
    // The defaults are used only if the stream is missing; an existing one keeps its own settings.
    // Map nodes do not move when others are added, which keeps both the returned reference and the
    // `this` in a waiting action good.
    return m_streams.try_emplace(streamId, m_toolManager, streamId, m_sink, m_defaultColor, m_defaultInkSource)
        .first->second;
}

void CCurrentToolForInputStreamManager::ResetAllToCursor()
{
    // A blocked stream stores the reset in place of what waited there. Observers may create
    // streams during the loop, as insertion leaves map iterators valid, but must not call
    // RemoveAll.
    for (auto& [streamId, tool] : m_streams)
        tool.ResetToCursor();
}

void CCurrentToolForInputStreamManager::SetPenColorOfWindows(COLORREF color)
{
    for (auto& [streamId, tool] : m_streams)
    {
        if (IsWindowStreamId(streamId))
            tool.SetPenColor(color);
    }
}

void CCurrentToolForInputStreamManager::DumpTable(std::vector<std::wstring>& lines) const
{
    // The sum of the column widths in DumpRow with their separators:
    // 13+1+16+4+13+1+13+1+7+1+16+1+13+1+13 = 114. A change to a column there has to be repeated
    // here and in the heading.
    constexpr std::size_t kTableWidth = 114;
    const std::wstring rule(kTableWidth, L'-');
    lines.push_back(L"--- CurrentToolForInputStream "
                    L"------------------------------------------------------------------------------------");
    lines.push_back(L" InputStream | Type            __  ID          | Tool        | Width | Color          "
                    L"| Highlighter | EraserWidth ");
    lines.push_back(rule);
    for (const auto& [streamId, tool] : m_streams)
        lines.push_back(tool.DumpRow());
    lines.push_back(rule);
}

} // namespace CorvaneClient
