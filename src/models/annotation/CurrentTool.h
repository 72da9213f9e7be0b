// The annotation tool of each of the client's windows. An index that is no window's stands for the mouse.
#pragma once

#include "annotation/tools/ToolManager.h"
#include "models/InputStreamId.h"
#include "models/Observer.h"
#include "models/annotation/CurrentToolForInputStream.h"

namespace CorvaneClient
{

class CCurrentTool : public CObservable<CurrentToolHint, SToolUpdateData>, private IUpdateCurrentToolObservers
{
public:
    ToolClass GetToolClass(int windowIndex) const { return ToolOf(windowIndex).GetToolClass(); }
    int GetEraserWidth(int windowIndex) const { return ToolOf(windowIndex).GetEraserWidth(); }

    // Of the pen or highlighter that was chosen last, whatever the tool is now.
    int GetToolWidth(int windowIndex) const { return ToolOf(windowIndex).GetToolWidth(); }
    COLORREF GetToolColor(int windowIndex) const { return ToolOf(windowIndex).GetToolColor(); }
    bool IsHighlighter(int windowIndex) const { return ToolOf(windowIndex).IsHighlighter(); }

    CCurrentToolForInputStream& GetToolForWindow(int windowIndex) { return ToolOf(windowIndex); }
    CCurrentToolForInputStreamManager& GetStreams() { return m_streams; }
    CToolManager& GetToolManager() { return m_toolManager; }

    // Gives a stream that presses in a window the tool of that window's stream.
    void SetInputStreamWindow(int streamId, int windowStreamId)
    {
        m_streams.GetOrCreate(streamId);
        m_toolManager.CopyTool(streamId, windowStreamId);
    }

private:
    CCurrentToolForInputStream& ToolOf(int windowIndex) const
    {
        return m_streams.GetOrCreate(WindowIndexToStreamId(windowIndex).value_or(kDefaultInputStreamId));
    }

    void UpdateObservers(CurrentToolHint hint, const SToolUpdateData& update) override
    {
        NotifyObservers(hint, update);
    }

    CToolManager m_toolManager;
    // A stream is created when it is first asked about.
    mutable CCurrentToolForInputStreamManager m_streams{m_toolManager, *this};
};

using ICurrentToolModel = const CCurrentTool;
using ICurrentToolObserver = CObserver<CCurrentTool>;

} // namespace CorvaneClient
