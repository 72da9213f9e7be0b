/*
 * Turns tool requests from windows and boards, and changes in the meeting, into calls on
 * per-window tool objects. A user's command passes the permission check and then acts on the tool
 * that GetToolForWindow returns, while a board's report takes its settings from the board model.
 * The observers work on the same tools from the other side: they recolour pens, block a tool while
 * its acetate switches, or reset all tools to the cursor. The constructor subscribes them, so the
 * controllers it asks the manager for must exist by then.
 */
#include "controllers/annotation/CurrentToolController.h"

#include "controllers/ControllerManager.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/board/QuelmBoardController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/server/ProtocolDefinitionController.h"
#include "foundation/Log.h"
#include "foundation/StatCollector.h"
#include "framework/Format.h"
#include "localisation/LocalizedString.h"
#include "models/server/MasterServerConnection.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{
namespace
{

// What the board's own eraser does, unless the board gives it a width.
constexpr ToolSettings kBoardEraser{ToolClass::Eraser, 50};

} // namespace

CCurrentToolController::CCurrentToolController(CControllerManager& manager) : m_manager(manager)
{
    m_participants.Subscribe(manager.GetParticipantListController());
    m_settings.Subscribe(manager.GetControlSettingsController());
    m_board.Subscribe(manager.GetQuelmBoardController());
    m_annotations.Subscribe(manager.GetAnnotationsController());
    m_state.Subscribe(manager.GetApplicationStateModel());
    GetStreams().SetDefaultInkSource(DescribeLocalUser());
}

SInkSource CCurrentToolController::DescribeLocalUser() const
{
    const CVersion& version = m_manager.GetProtocolDefinitionController()->GetModel().GetApplicationVersion();
    return {.userName = m_manager.GetUserInfoController()->GetModel().GetUserName(),
            .userId = std::to_wstring(m_manager.GetMyUserId()),
            .source = Format(L"%s Version=%s", kProductName, version.ToString())};
}

std::optional<COLORREF> CCurrentToolController::GetLocalParticipantColor() const
{
    const CParticipantEntry local = m_participants->FindParticipant(m_manager.GetMyUserId());
    // An id of 0 marks a participant the list does not hold. The colour is then empty and
    // ApplyLocalParticipantColor leaves the default as it is, until UpdateParticipantList sees the
    // local user added.
    return local.id != 0 ? std::optional<COLORREF>(local.penColor) : std::nullopt;
}

void CCurrentToolController::ApplyLocalParticipantColor()
{
    if (const auto color = GetLocalParticipantColor())
        GetStreams().SetDefaultColor(*color);
}

// Has a visible effect: a refusal brings up the error message, so the observers below do not ask
// it.
bool CCurrentToolController::HasToolPermission() const
{
    if (m_manager.GetMasterServerRights() & kRightAnnotate)
        return true;
    m_manager.GetSimpleMessageController()->ShowErrorMessage(
        LoadLocalizedString(L"You do not have permission to use tools."), kProductSoftwareName);
    return false;
}

void CCurrentToolController::HandleChangePen(const ToolSettings& tool, int windowIndex)
{
    // The class is tested first, so someone without the right can still put a tool down and sees
    // no error for it.
    if (tool.toolClass != ToolClass::Cursor && !HasToolPermission())
        return;
    // Compared before SetToolOrDefault replaces the window's tool, which could leave no difference
    // to record. A highlighter's width and colour do not count as pen changes.
    if (!tool.highlighter && tool.width != GetToolWidth(windowIndex))
        GetStatCollector()->Record(StatCategory::Annotation, "s", "PenWidthChange");
    if (!tool.highlighter && tool.color != GetToolColor(windowIndex))
        GetStatCollector()->Record(StatCategory::Annotation, "s", "PenColorChange");
    GetToolForWindow(windowIndex).SetToolOrDefault(tool, false);
}

void CCurrentToolController::SelectPen(int windowIndex)
{
    if (HasToolPermission())
        GetToolForWindow(windowIndex).SelectPen();
}

void CCurrentToolController::SelectPenTab(int windowIndex)
{
    if (HasToolPermission())
        GetToolForWindow(windowIndex).SelectPenTab();
}

void CCurrentToolController::SelectHighlighter(int windowIndex)
{
    if (HasToolPermission())
        GetToolForWindow(windowIndex).SelectHighlighter();
}

void CCurrentToolController::SelectEraser(int windowIndex)
{
    if (HasToolPermission())
        GetToolForWindow(windowIndex).SelectEraser();
}

// The server may announce the local user, and so the pen's colour, after the windows have been created.
void CCurrentToolController::UpdateParticipantList(ParticipantListHint hint, const ParticipantChange& change)
{
    if (hint != ParticipantListHint::Added || change.participantId != m_manager.GetMyUserId())
        return;
    // Both calls are needed: the first sets the default colour, the second reaches windows that
    // already have a pen.
    GetStreams().SetDefaultColor(change.entry->penColor);
    GetStreams().SetPenColorOfWindows(change.entry->penColor);
}

void CCurrentToolController::UpdateControlSettings(ControlSettingsHint hint)
{
    // Losing the permission takes the tools only from an ordinary participant; the owner and the
    // presenter keep theirs. Allowing it again restores nothing here, so the user has to pick a
    // tool anew.
    if (hint == ControlSettingsHint::Annotate && !m_settings->IsAnnotateAllowed() &&
        !m_manager.IsLocalUserOwnerOrPresenter())
        GetStreams().ResetAllToCursor();
}

void CCurrentToolController::UpdateQuelmBoard(QuelmBoardHint hint, const QuelmBoardNote& note)
{
    const ContactMode contact = note.change.key.contactMode;
    if (hint != QuelmBoardHint::ToolReported || !ChoosesToolFromBoard(contact) ||
        !m_manager.CanUseAnnotationTools(true))
        return;

    const std::optional<CBoardToolState> state = m_board->FindToolState(note.change.key);
    if (!state)
    {
        LogError(L"CurrentToolController received non-existed Quelm Board Tool Change.");
        return;
    }
    // Eraser contact overrides a stored tool of another class: a pen state becomes kBoardEraser
    // with its width of 50, whereas an eraser state of width 30 keeps 30.
    const bool bareEraser = contact == ContactMode::Eraser && state->tool.toolClass != ToolClass::Eraser;
    GetToolForWindow(note.change.displayId).SetToolOrDefault(bareEraser ? kBoardEraser : state->tool, true);
}

void CCurrentToolController::UpdateAnnotations(AnnotationsHint hint, const AnnotationsNote& note)
{
    if (hint != AnnotationsHint::Switching)
        return;
    // The hint alone does not tell a start from an end, so the model is asked. With None the tool
    // is released again.
    const bool switching = m_annotations->GetAcetateSwitching(note.windowKey) != AcetateSwitch::None;
    GetToolForWindow(note.windowKey).SetBlocked(switching);
}

void CCurrentToolController::UpdateApplicationState(ApplicationStateHint hint)
{
    if (hint == ApplicationStateHint::StateSet && IsMeetingState(m_state->GetState()))
        GetStreams().ResetAllToCursor();
}

} // namespace CorvaneClient
