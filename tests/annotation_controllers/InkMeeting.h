// A presenter and a viewer of one display, whose ink is passed on as their conference-server views would pass it.
#pragma once

#include "annotation/PageGeometry.h"
#include "annotation/layers/LayeredDisplay.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/annotation/CurrentToolController.h"
#include "controllers/board/QuelmBoardController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "protocol/LifecycleMessages.h"
#include "support/GraphicsEnvironment.h"
#include "support/controllers/HintRecorder.h"
#include "support/controllers/TestClient.h"

namespace CorvaneClient
{

constexpr std::uint32_t kPresenter = 1;
constexpr std::uint32_t kViewer = 2;
constexpr std::uint32_t kOwner = 3;
// Measures 800 by 600. The viewer gets the same size moved to the origin, so its point (1, 2) is
// (101, 202) on the presenter's screen.
constexpr CRect kSharedArea{100, 200, 900, 800};
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr ToolSettings kRedPen{ToolClass::Pen, 6, kRed};

// Keeps the ink it makes until SendInkTo passes it on, so a test decides how much of a stroke the
// other side has seen.
class CInkClient : public CTestClient
{
public:
    CInkClient(std::uint32_t userId, AppState state)
    {
        // Quotes, a non-ASCII letter and text that looks like an attribute show whether the name
        // survives its way through the XML.
        manager.GetUserInfoController()->SetUserName(L"\u674E \"points=\"");
        JoinMeeting(userId, kOwner, state);
        if (state == AppState::Presenter)
        {
            // The ink controller subscribes before the host info changes, here and in the other
            // branch, so it is listening when display 0 is reported.
            Ink().SubscribeToHostInfoPresenter(false);
            manager.GetHostInfoPresenterController()->StartSharingDisplay({kSharedArea, 32, 0});
        }
        else
        {
            Ink().SubscribeToHostInfoClient();
            manager.GetHostInfoClientController()->HandleHostInfo(kPresenter, {{CPoint(), kSharedArea.Size()}, 32, 0});
        }
        Board().ResetForConference();
        // Subscribed last, so that nothing raised by the setup above is recorded as ink.
        m_view.Subscribe(&Ink());
    }

    CAnnotationsController& Ink() { return *manager.GetAnnotationsController(); }
    CCurrentToolController& Tools() { return *manager.GetCurrentToolController(); }
    CQuelmBoardController& Board() { return *manager.GetQuelmBoardController(); }
    CLayeredDisplay& Display() { return *manager.GetLayeredDisplay(0, true); }
    CPageModel& Page() { return Ink().GetAcetateForWindow(0); }
    AcetateType Acetate() { return Ink().GetModel().GetAcetateType(0); }
    ToolClass Tool() { return Tools().GetModel().GetToolClass(0); }

    // The description runs last and may override what is set before it, even present, which is how
    // a departure is reported.
    void Announce(
        std::uint32_t id, const std::function<void(CParticipantMessage&)>& describe = [](auto&) {})
    {
        CParticipantMessage message;
        message.userId = id;
        message.present = true;
        describe(message);
        manager.GetParticipantListController()->HandleParticipantMessage(message);
    }

    // With the mouse, from (10, 100) to the right in steps of 10.
    void Press(const ToolSettings& tool, int steps)
    {
        Tools().HandleChangePen(tool, 0);
        Tools().SetInputStreamWindow(kDefaultInputStreamId, *WindowIndexToStreamId(0));
        m_point = {10, 100};
        Display().PointerDown({}, m_point);
        // With 20 steps the stroke runs to (210, 100). The pointer stays down until Release lifts
        // it at the point reached here.
        for (int i = 0; i < steps; ++i)
        {
            m_point.X += 10;
            Display().PointerMove({}, m_point, 0);
        }
    }

    void Release() { Display().PointerUp({}, m_point); }

    void Draw(const ToolSettings& tool = kRedPen, int steps = 20)
    {
        Press(tool, steps);
        Release();
    }

    void SendInkTo(CInkClient& other)
    {
        // Each list is emptied as it is taken, so nothing is delivered twice. Ink goes before
        // erasures whatever their original order, so a stroke drawn over an erased place needs a
        // SendInkTo between the two.
        for (const CAnnotationMessage& message : std::exchange(pieces, {}))
            other.Ink().ProcessAnnotationMessage(message);
        for (const CEraseMessage& message : std::exchange(erasures, {}))
            other.Ink().HandleEraseMessage(message);
    }

    std::vector<CAnnotationMessage> pieces;
    std::vector<CEraseMessage> erasures;

private:
    void Post(AnnotationsHint hint, const AnnotationsNote& note)
    {
        if (note.piece)
        {
            auto& message = pieces.emplace_back(0, note.piece->xml, hint == AnnotationsHint::StrokeEnded, 0);
            // The receiver tells strokes apart by sender and stroke id together, so both must be
            // filled in.
            message.senderId = manager.GetMyUserId();
            message.annotationId = note.piece->strokeId;
        }
        // An erasure that came from another client is not recorded, or it would be sent back.
        if (note.erase && !note.erase->remote)
        {
            auto& message = erasures.emplace_back(note.erase->width, 0);
            std::ranges::transform(note.erase->points, std::back_inserter(message.points), TruncatePoint);
        }
    }

    PointF m_point;
    // Destroyed before pieces and erasures, which Post fills, because it is declared after them.
    IAnnotationsObserver m_view{this, &CInkClient::Post};
};

struct InkMeeting : testing::Test
{
    CInkClient presenter{kPresenter, AppState::Presenter};
    CInkClient viewer{kViewer, AppState::Viewer};
};

} // namespace CorvaneClient
