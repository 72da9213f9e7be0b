// The tool commands of the windows, of remote control and of the interactive boards. It gives the user's pens the
// participant's colour, puts tools down when the role or the permissions change, and holds a change back while the
// window's acetate is switching.
#pragma once

#include "controllers/Controller.h"
#include "models/annotation/Annotations.h"
#include "models/annotation/CurrentTool.h"
#include "models/application/ApplicationState.h"
#include "models/board/QuelmBoard.h"
#include "models/meeting/ControlSettings.h"
#include "models/participants/ParticipantList.h"

namespace CorvaneClient
{

class CCurrentToolController : public CController<CCurrentTool>
{
public:
    explicit CCurrentToolController(CControllerManager& manager);

    // The application calls these, in this order, as it creates the views of the viewer or the presenter state.
    void RemoveAllTools() { GetStreams().RemoveAll(); }
    void ApplyLocalParticipantColor();

    // The user's commands. All but the cursor need the right to annotate; `{}` is the cursor.
    void HandleChangePen(const ToolSettings& tool, int windowIndex);
    void SelectCursor(int windowIndex) { GetToolForWindow(windowIndex).SelectCursor(); }
    void SelectPen(int windowIndex);
    void SelectPenTab(int windowIndex);
    void SelectHighlighter(int windowIndex);
    void SelectEraser(int windowIndex);

    // Tells the user when the answer is no.
    bool HasToolPermission() const;

    void RefreshTool(int windowIndex) { GetToolForWindow(windowIndex).Refresh(); }
    std::optional<COLORREF> GetLocalParticipantColor() const;

    // The reference is good until RemoveAllTools.
    CCurrentToolForInputStream& FindToolForInputStream(int streamId) { return GetStreams().GetOrCreate(streamId); }
    using CCurrentTool::GetToolManager;
    using CCurrentTool::SetInputStreamWindow;

    void DumpToolTable(std::vector<std::wstring>& lines) { GetStreams().DumpTable(lines); }

private:
    SInkSource DescribeLocalUser() const;
    void UpdateParticipantList(ParticipantListHint hint, const ParticipantChange& change);
    void UpdateControlSettings(ControlSettingsHint hint);
    void UpdateQuelmBoard(QuelmBoardHint hint, const QuelmBoardNote& note);
    void UpdateAnnotations(AnnotationsHint hint, const AnnotationsNote& note);
    void UpdateApplicationState(ApplicationStateHint hint);

    CControllerManager& m_manager;
    IParticipantListObserver m_participants{this, &CCurrentToolController::UpdateParticipantList};
    IControlSettingsObserver m_settings{this, &CCurrentToolController::UpdateControlSettings};
    IQuelmBoardObserver m_board{this, &CCurrentToolController::UpdateQuelmBoard};
    IAnnotationsObserver m_annotations{this, &CCurrentToolController::UpdateAnnotations};
    IApplicationStateObserver m_state{this, &CCurrentToolController::UpdateApplicationState};
};

} // namespace CorvaneClient
