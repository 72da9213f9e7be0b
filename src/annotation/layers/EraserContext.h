// The eraser of one input stream. It turns pointer samples into steps of at least 20 units, and remembers the steps
// that other participants have yet to hear of, and the loop that a tap may follow.
#pragma once

#include "annotation/Annotation4Base.h"
#include "foundation/Clock.h"

#include <optional>

struct EraserStep
{
    PointF from;
    PointF to;
    // Nothing has been erased at `from` yet.
    bool first = false;
};

class CEraserContext
{
public:
    explicit CEraserContext(const ISystemFunctions& clock) : m_sincePress(clock), m_sinceLoop(clock) {}

    // At a press. The trail may be null.
    void Start(int radius, UINT flags, PointF point, AnnotationPtr trail);
    std::optional<EraserStep> Step(PointF point, UINT flags);
    // At the release.
    std::optional<EraserStep> FinalStep(PointF point, UINT flags);

    bool IsActive() const { return m_active; }
    // No move has made a step since the press. After the release: it was a tap.
    bool IsWaiting() const { return m_waiting; }
    int GetRadius() const { return m_radius; }
    PointF GetPosition() const { return m_position; }
    IAnnotation4Base* GetTrail() const { return m_trail; }

    size_t GetUnreportedCount() const { return m_unreported.size(); }
    // The last point stays, to begin the next report.
    std::vector<PointF> TakeUnreported();

    // Makes the path just drawn the loop; one that is too short leaves no loop.
    void BuildLoop();
    // Empty when there is none, or it is too old.
    std::vector<PointF> TakeLoop();

private:
    bool FollowsButton(UINT flags) const;
    bool IsStep(PointF point) const;
    EraserStep StepTo(PointF point);

    int m_radius = 0;
    UINT m_pressFlags = 0;
    bool m_active = false;
    bool m_waiting = false;
    CStopwatch m_sincePress;
    PointF m_position;
    AnnotationPtr m_trail;
    std::vector<PointF> m_path;
    std::vector<PointF> m_unreported;

    std::vector<PointF> m_loop;
    CStopwatch m_sinceLoop;
};
