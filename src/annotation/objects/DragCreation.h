// The box that a pointer drags open to place a shape or a group. A mere tap gives a box of a default size.
#pragma once

#include "annotation/PageGeometry.h"
#include "foundation/Clock.h"

class CDragCreation
{
public:
    explicit CDragCreation(const ISystemFunctions& clock) : m_sincePress(clock) {}

    void Begin(PointF point)
    {
        m_start = LimitPoint(point);
        m_end = m_start + PointF(1, 1);
        m_sincePress.Restart();
    }

    // A square takes its side from the horizontal distance.
    void MoveTo(PointF point, bool square)
    {
        m_end = LimitPoint(point);
        if (square)
            m_end.Y = m_start.Y + std::abs(m_end.X - m_start.X) * (m_end.Y > m_start.Y ? 1 : -1);
    }

    RectF GetBox() const { return BoxBetween(m_start, m_end); }

    // The rectangle that the drag ends with: the box of its start and end, or for a tap the default size in the aspect
    // of that box.
    RectF Finish() const { return Finish(GetBox()); }

    // The same, but a tap takes the aspect of `current`: a group placed like a stamp keeps its own.
    RectF Finish(const RectF& current) const
    {
        const RectF box = GetBox();
        const bool isTap = m_sincePress.ElapsedMs() <= kLongestTapMs && std::max(box.Width, box.Height) <= kLargestTap;
        return isTap ? WithDefaultSize(current) : box;
    }

    // Keeps the top left corner and the aspect.
    static RectF WithDefaultSize(const RectF& rect)
    {
        const float width = rect.Width > 0 ? rect.Width : 1;
        const float height = rect.Height > 0 ? rect.Height : 1;
        const float factor = kDefaultSize / std::max(width, height);
        return {rect.X, rect.Y, width * factor, height * factor};
    }

private:
    static constexpr DWORD kLongestTapMs = 200;
    static constexpr float kLargestTap = 3;
    static constexpr float kDefaultSize = 20;

    CStopwatch m_sincePress;
    PointF m_start;
    PointF m_end;
};
