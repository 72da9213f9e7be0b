/*
 * Keeps the pointers that participants place on shared displays, at most one for each owner and
 * display. Local ones enter through AddPointer, blink for a moment and follow the drag methods,
 * while OnPointerMessage applies what is received. The drag and the blinking refer to pointers by
 * key, and RemovePointer clears both before it erases, so the code that looks those keys up again
 * relies on finding them. Observers are told after the list has changed.
 */
#include "models/annotation/PointerData.h"

#include "foundation/Log.h"
#include "protocol/AnnotationMessages.h"
#include "registrations/LayoutMetrics.h"

namespace CorvaneClient
{
namespace
{

constexpr CPoint kFirstPosition{500, 300};
constexpr UINT kBlinkIntervalMs = 100;
// Odd, so that blinking ends with the highlight off: a pointer starts highlighted, is lit again on
// ticks 2, 4 and 6, and goes dark on tick 7, after about 700 ms.
constexpr int kBlinkTicks = 7;

// From the square's top-left corner to where the tip's half begins, at any resolution.
constexpr int kTipBoundary = 24;

// Beyond any desktop, and far from overflowing.
constexpr int kMaxPosition = 1'000'000;

// Expects a point already inside the pointer's square. For a pointer at (500, 300) facing right, x
// = 530 gives an offset of 30 and is on the tip; an offset of exactly 24 is on the tip in no
// direction.
bool IsOnTip(const CPointerInfo& pointer, CPoint point)
{
    const CSize offset = point - pointer.position;
    switch (pointer.direction)
    {
    case PointerDirection::Left:
        return offset.cx < kTipBoundary;
    case PointerDirection::Right:
        return offset.cx > kTipBoundary;
    case PointerDirection::Up:
        return offset.cy < kTipBoundary;
    default:
        return offset.cy > kTipBoundary;
    }
}

// An exact diagonal counts as horizontal only to the right.
PointerDirection DirectionOf(CSize move)
{
    if (move.cx >= std::abs(move.cy))
        return PointerDirection::Right;
    // For example, (3, -3) has already gone right, while (-3, 3) fails this strict test and goes
    // down, and (-3, -3) goes up.
    if (-move.cx > std::abs(move.cy))
        return PointerDirection::Left;
    return move.cy > 0 ? PointerDirection::Down : PointerDirection::Up;
}

CPointerInfo PointerOf(const CPointerMessage& message)
{
    const auto limit = [](int value) { return std::clamp(value, -kMaxPosition, kMaxPosition); };
    CPointerInfo pointer{{message.userId, message.displayId}, {limit(message.x), limit(message.y)}};
    // A kind above Down is not cast; the pointer then keeps its initial direction.
    if (message.pointerKind <= static_cast<std::uint32_t>(PointerDirection::Down))
        pointer.direction = static_cast<PointerDirection>(message.pointerKind);
    return pointer;
}

} // namespace

// The position is the top-left corner. PtInRect leaves out the right and bottom edges, so pointers
// side by side do not both claim a point.
CRect CPointerInfo::GetRect() const
{
    return {position, CSize(LayoutMetrics::kPointerSize, LayoutMetrics::kPointerSize)};
}

// Use the result only until the list changes, since adding or erasing may move the entries.
// FindPointer hands out a copy instead.
CPointerInfo* CPointerData::Find(const PointerKey& key)
{
    const auto found = std::ranges::find(m_pointers, key, &CPointerInfo::key);
    return found == m_pointers.end() ? nullptr : &*found;
}

std::optional<CPointerInfo> CPointerData::FindPointer(std::uint32_t ownerId, int displayId) const
{
    const auto found = std::ranges::find(m_pointers, PointerKey{ownerId, displayId}, &CPointerInfo::key);
    return found == m_pointers.end() ? std::nullopt : std::optional(*found);
}

std::optional<PointerHit> CPointerData::HitTestPointer(CPoint point, int displayId,
                                                       std::uint32_t preferredOwnerId) const
{
    std::optional<PointerHit> hit;
    for (const CPointerInfo& pointer : m_pointers)
    {
        const bool touched = pointer.key.displayId == displayId && pointer.GetRect().PtInRect(point);
        // The first pointer touched wins unless the preferred owner's is touched too, wherever
        // that stands in the list. With owners 5 and 7 overlapping and 7 preferred, 7 replaces 5
        // or, if it came first, is not replaced.
        if (touched && (!hit || pointer.key.ownerId == preferredOwnerId))
            hit = {pointer, IsOnTip(pointer, point)};
    }
    return hit;
}

// A pointer that already exists stays where it is, without blinking or a notification.
void CPointerData::AddPointer(const PointerKey& key, const CRect& area)
{
    if (Find(key))
        return;
    const auto fit = [](LONG value, LONG low, LONG high) {
        // The upper limit is applied last, so in an area smaller than the pointer the right and
        // bottom edges decide. In an area that starts at x = 1920, the first position moves from
        // 500 to 1920.
        return std::min<LONG>(std::max(value, low), high - LayoutMetrics::kPointerSize);
    };
    const CPoint position(fit(kFirstPosition.x, area.left, area.right), fit(kFirstPosition.y, area.top, area.bottom));
    m_pointers.push_back({.key = key, .position = position, .direction = PointerDirection::Right, .highlighted = true});
    m_blinking.push_back({key});
    StartTimer(kBlinkTimer, kBlinkIntervalMs, true);
    NotifyObservers(Hint::Added, key);
}

void CPointerData::RemovePointer(std::uint32_t ownerId, int displayId)
{
    const auto found = std::ranges::find_if(m_pointers, [=](const CPointerInfo& pointer) {
        return pointer.key.ownerId == ownerId && SelectsDisplay(displayId, pointer.key.displayId);
    });
    if (found == m_pointers.end())
        return;
    // Both must be done before the erase: DragPointer, ReleasePointer and OnTimer dereference what
    // Find returns for these keys without a check.
    if (m_dragged == found->key)
        m_dragged.reset();
    StopBlinking(found->key);
    m_pointers.erase(found);
    NotifyObservers(Hint::Removed, {ownerId, displayId});
}

// Answers false only when a new pointer is refused because the list is full. Known pointers are
// still updated then, and removing an unknown one counts as handled.
bool CPointerData::OnPointerMessage(const CPointerMessage& message)
{
    if (message.remove)
    {
        if (Find({message.removedUserId, message.displayId}))
            RemovePointer(message.removedUserId, message.displayId);
        return true;
    }

    const CPointerInfo received = PointerOf(message);
    CPointerInfo* pointer = Find(received.key);
    if (!pointer && m_pointers.size() >= kMaxPointers)
        return false;
    if (!pointer)
    {
        m_pointers.push_back(received);
        NotifyObservers(Hint::Added, received.key);
    }
    else if (pointer->position != received.position || pointer->direction != received.direction)
    {
        // Only these two are taken over, so a drag mode or a highlight in progress survives the
        // message.
        pointer->position = received.position;
        pointer->direction = received.direction;
        NotifyObservers(Hint::Changed, received.key);
    }
    return true;
}

void CPointerData::BeginPointerDrag(CPoint point, int displayId, std::uint32_t localOwnerId)
{
    const PointerKey key{localOwnerId, displayId};
    const auto hit = HitTestPointer(point, displayId, localOwnerId);
    CPointerInfo* pointer = Find(key);
    if (!hit || !pointer)
        return;
    pointer->dragMode = hit->onTip ? PointerDragMode::Turn : PointerDragMode::Move;
    m_dragged = key;
    // Makes the first DragPointer measure its move from where the press was.
    m_lastDragPoint = point;
    NotifyObservers(Hint::Dragged, key);
}

void CPointerData::DragPointer(CPoint point)
{
    if (!m_dragged || point == m_lastDragPoint)
        return;
    const PointerKey key = *m_dragged;
    // Stores the new point and subtracts the old one. From (510, 310) to (515, 308) the move is
    // (5, -2): a pointer at (500, 300) goes to (505, 298) and, if held by its tip, also turns
    // right.
    const CSize move = point - std::exchange(m_lastDragPoint, point);
    CPointerInfo& pointer = *Find(key);
    pointer.position += move;
    if (pointer.dragMode == PointerDragMode::Turn)
        pointer.direction = DirectionOf(move);
    NotifyObservers(Hint::Dragged, key);
}

void CPointerData::ReleasePointer()
{
    // The drag is over before observers hear of it, and a release without a drag does nothing.
    if (const auto key = std::exchange(m_dragged, std::nullopt))
    {
        Find(*key)->dragMode = PointerDragMode::None;
        NotifyObservers(Hint::Changed, *key);
    }
}

void CPointerData::StopBlinking(const PointerKey& key)
{
    // The key must not refer into m_blinking itself, because erase_if moves the entries while it
    // compares. OnTimer passes one from its copy.
    std::erase_if(m_blinking, [&key](const Blink& blink) { return blink.key == key; });
    if (m_blinking.empty())
        StopTimer(kBlinkTimer);
}

void CPointerData::OnTimer(int)
{
    // All highlights are set before the first notification, so observers see one consistent state.
    for (Blink& blink : m_blinking)
        Find(blink.key)->highlighted = ++blink.ticks % 2 == 0;

    // A copy, since observers may remove pointers.
    for (const Blink& blink : std::vector(m_blinking))
    {
        // Stopped before notifying, so the last Changed finds the blinking already ended.
        if (blink.ticks == kBlinkTicks)
            StopBlinking(blink.key);
        NotifyObservers(Hint::Changed, blink.key);
    }
}

} // namespace CorvaneClient
