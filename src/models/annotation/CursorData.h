// The presenter's mouse cursor as the viewers see it. Positions are in the shared display's coordinates.
#pragma once

#include "framework/Geometry.h"
#include "models/Observer.h"
#include "models/display/DisplayInfo.h"
#include "protocol/SharingMessages.h"
#include "foundation/LogThrottle.h"

namespace CorvaneClient
{

enum class CursorHint
{
    Position = 0, // or the visibility, or the display; notified only once there is a shape
    Shape = 1
};

struct CursorPlacement
{
    CPoint position;
    bool visible = false;
    int displayId = kNoDisplay;

    bool operator==(const CursorPlacement&) const = default;
};

class CCursorData : public CObservable<CursorHint>
{
public:
    // Its width is 0 while there is no usable shape.
    const CCursorDataMessage& GetCursorShape() const { return m_shape; }

    CPoint GetCursorPosition() const { return m_placement.position; }
    bool IsCursorVisible() const { return m_placement.visible; }
    int GetDisplay() const { return m_placement.displayId; }

    // Where the shape is drawn; with `asStored` false, the same size with its top-left corner at the position.
    CRect GetCursorRect(bool asStored = true) const { return asStored ? m_rect : m_rect + m_offset; }

    // What to repaint after a move.
    CRect GetPreviousCursorRect() const { return m_previousRect; }
    int GetPreviousDisplay() const { return m_previousDisplayId; }

    // Both ignore a repeat, unless it is forced.
    void SetCursorPosition(const CursorPlacement& placement, bool force, bool ignoreHotspot);
    void SetCursorShape(const CCursorDataMessage& shape);

    void NotifyCursorAll();

private:
    void PlaceShape();
    void ReplaceShape(const CCursorDataMessage& shape);

    CursorPlacement m_placement;
    bool m_ignoreHotspot = false;
    CRect m_rect;
    CPoint m_offset;
    CRect m_previousRect;
    int m_previousDisplayId = kNoDisplay;
    CCursorDataMessage m_shape;
    std::vector<std::uint8_t> m_lastShapeEncoding;
    CLogThrottles m_trace{kMostTracedLinesPerSecond}; // a presenter may send a cursor at every message
};

using ICursorModel = const CCursorData;
using ICursorObserver = CObserver<CCursorData>;

} // namespace CorvaneClient
