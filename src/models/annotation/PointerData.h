// The screen pointers: arrows that participants place on a shared display, at most one each on each display.
// Positions are in the display's coordinates.
#pragma once

#include "foundation/Timerable.h"
#include "framework/Geometry.h"
#include "models/Observer.h"
#include "models/sharing/SharedDisplay.h"

#include <cstdint>
#include <optional>

namespace CorvaneClient
{

class CPointerMessage;

// The values are those of CPointerMessage::pointerKind.
enum class PointerDirection
{
    Left = 0,
    Right = 1,
    Up = 2,
    Down = 3
};

// What the local user is doing to the pointer.
enum class PointerDragMode
{
    None = 0,
    Move = 1,
    Turn = 2 // held by its tip, it also turns the way it is moved
};

struct PointerKey
{
    std::uint32_t ownerId = 0;
    int displayId = kNoDisplay;

    bool operator==(const PointerKey&) const = default;
};

struct CPointerInfo
{
    // The square that the arrow fills.
    CRect GetRect() const;

    PointerKey key;
    CPoint position; // of the square's top-left corner
    PointerDirection direction = PointerDirection::Up;
    bool highlighted = false;
    PointerDragMode dragMode = PointerDragMode::None;
};

struct PointerHit
{
    CPointerInfo pointer;
    bool onTip = false;
};

// The data is the pointer's key.
enum class PointerHint
{
    Subscribed = 0,
    Added = 1,
    Removed = 2, // the display is as it was given to RemovePointer
    Changed = 3, // moved by its remote owner, blinked, or released
    Dragged = 4
};

class CPointerData : public CObservable<PointerHint, PointerKey>, public CTimerable
{
public:
    static constexpr int kBlinkTimer = 0;
    // Each pointer has a window of its own; the server may show no more than this many.
    static constexpr std::size_t kMaxPointers = 100;

    // Oldest first.
    const std::vector<CPointerInfo>& GetPointers() const { return m_pointers; }
    std::optional<CPointerInfo> FindPointer(std::uint32_t ownerId, int displayId) const;

    // Where pointers overlap, that of the preferred owner is hit, or else the oldest.
    std::optional<PointerHit> HitTestPointer(CPoint point, int displayId, std::uint32_t preferredOwnerId = 0) const;

    // The new pointer lies within `area`, and blinks for a moment. Nothing happens when it exists.
    void AddPointer(const PointerKey& key, const CRect& area);
    // With kAllDisplays: the owner's oldest pointer.
    void RemovePointer(std::uint32_t ownerId, int displayId);
    // False when the pointer is new and kMaxPointers are shown already, and it is ignored.
    bool OnPointerMessage(const CPointerMessage& message);

    void BeginPointerDrag(CPoint point, int displayId, std::uint32_t localOwnerId);
    void DragPointer(CPoint point);
    void ReleasePointer();

    void OnTimer(int timerId) override;

private:
    struct Blink
    {
        PointerKey key;
        int ticks = 0;
    };

    CPointerInfo* Find(const PointerKey& key);
    void StopBlinking(const PointerKey& key);

    std::vector<CPointerInfo> m_pointers;
    std::vector<Blink> m_blinking;
    std::optional<PointerKey> m_dragged;
    CPoint m_lastDragPoint;
};

using IPointerDataModel = const CPointerData;
using IPointerDataObserver = CObserver<CPointerData>;

} // namespace CorvaneClient
