/*
 * Decides which pointer samples count as steps, and keeps the position, the path since the press
 * and the points still to be reported. Start comes first, then Step for moves, then FinalStep. The
 * loop outlives Start, so that the next press can tap it.
 */
#include "annotation/layers/EraserContext.h"

#include "annotation/layers/PageLayer.h"

namespace
{
constexpr float kStepLength = 20;
constexpr DWORD kLongestTapMs = 1000;
constexpr DWORD kLoopLifetimeMs = 1000;
constexpr size_t kFewestLoopPoints = 9;
} // namespace

void CEraserContext::Start(int radius, UINT flags, PointF point, AnnotationPtr trail)
{
    m_radius = radius;
    m_pressFlags = flags;
    m_active = true;
    m_waiting = true;
    m_sincePress.Restart();
    m_position = point;
    m_trail = std::move(trail);
    m_path.clear();
    m_unreported.clear();
}

std::optional<EraserStep> CEraserContext::Step(PointF point, UINT flags)
{
    if (!FollowsButton(flags) || !IsStep(point))
        return std::nullopt;
    if (!m_waiting)
        m_path.push_back(point);
    const EraserStep step = StepTo(point);
    // Cleared only after StepTo, which reads it to mark the first step and to report the press
    // point.
    m_waiting = false;
    return step;
}

std::optional<EraserStep> CEraserContext::FinalStep(PointF point, UINT flags)
{
    m_active = false;
    if (!FollowsButton(flags))
        return std::nullopt;
    m_path.push_back(point);
    const bool tap = m_waiting && !IsStep(point);
    return StepTo(tap ? m_position : point);
}

std::vector<PointF> CEraserContext::TakeUnreported()
{
    if (m_unreported.empty())
        return {};
    return std::exchange(m_unreported, {m_position});
}

void CEraserContext::BuildLoop()
{
    // The first step is not in the path but the release is, so a drag needs nine steps before its
    // release.
    m_loop = m_path.size() >= kFewestLoopPoints ? m_path : std::vector<PointF>();
    m_sinceLoop.Restart();
}

std::vector<PointF> CEraserContext::TakeLoop()
{
    if (m_sinceLoop.ElapsedMs() >= kLoopLifetimeMs)
        m_loop.clear();
    return std::exchange(m_loop, {});
}

bool CEraserContext::FollowsButton(UINT flags) const
{
    return (flags & kSecondButton) == (m_pressFlags & kSecondButton);
}

bool CEraserContext::IsStep(PointF point) const
{
    // Moving 12 across and 16 down makes 400, just enough for a step. Once a press has lasted over
    // a second without one, any sample counts, so a long press is no tap.
    return SquaredDistance(point, m_position) >= kStepLength * kStepLength ||
           (m_waiting && m_sincePress.ElapsedMs() > kLongestTapMs);
}

EraserStep CEraserContext::StepTo(PointF point)
{
    if (m_waiting)
        m_unreported.push_back(m_position);
    m_unreported.push_back(point);
    return {std::exchange(m_position, point), point, m_waiting};
}
