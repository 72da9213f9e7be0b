// What lies over the shared picture: ink, pointers, the presenter's tab, and the areas that its boards write on.
#pragma once

#include "SharedViewCode/conference/MeetingTopic.h"
#include "controls/UpdateTurns.h"
#include "models/annotation/Annotations.h"
#include "models/annotation/CurrentTool.h"
#include "models/annotation/PointerData.h"
#include "models/board/QuelmBoard.h"
#include "models/windows/CorvaneTabData.h"
#include "protocol/AnnotationMessages.h"

#include <set>

namespace CorvaneClient
{

class CAnnotationTopic : public CMeetingTopic
{
public:
    explicit CAnnotationTopic(CConferenceLink& link);

    void EnterRole(AppState role) override;
    void LeaveRole() override;

    // For the presenter only.
    void SendTabPosition(int displayId);
    void SendAcetateType(int displayId);
    void SendBoardRectangles();

private:
    void HandleDrawableRectangle(const CDrawableRectangleMessage& message);
    AfterMessage HandleDoAutoCapture(const CDoAutoCaptureMessage& message);

    void UpdateAnnotations(AnnotationsHint hint, const AnnotationsNote& note);
    void SendStrokePiece(const SStrokePieceData& piece, bool complete, int displayId);
    void SendErase(const SEraseData& erase, int displayId);
    void UpdatePointerData(PointerHint hint, const PointerKey& key);
    void UpdateCurrentTool(CurrentToolHint hint, const SToolUpdateData& update);
    void UpdateCorvaneTab(TabHint hint, int windowId);
    void UpdateQuelmBoard(QuelmBoardHint hint);

    void SendMovedTabs();

    std::vector<BoardAwareRect> m_receivedRectangles; // of a series that is not complete yet
    // Where the tabs stand goes out a few times a turn, each moved tab once, as it then stands.
    std::set<int> m_movedTabs;
    CUpdateTurns m_tabTurns{[this] { SendMovedTabs(); }};

    IAnnotationsObserver m_annotations{this, &CAnnotationTopic::UpdateAnnotations};
    IPointerDataObserver m_pointers{this, &CAnnotationTopic::UpdatePointerData};
    ICurrentToolObserver m_tool{this, &CAnnotationTopic::UpdateCurrentTool};
    ICorvaneTabObserver m_tab{this, &CAnnotationTopic::UpdateCorvaneTab};
    IQuelmBoardObserver m_board{this, &CAnnotationTopic::UpdateQuelmBoard};
};

} // namespace CorvaneClient
