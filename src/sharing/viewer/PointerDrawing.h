// The one routine that draws a participant's pointer: an arrow with the owner's name in a label below it. The display
// windows draw with it in desktop coordinates, and the presenter's pointer windows at their own top-left corner.
#pragma once

#include "models/annotation/PointerData.h"

#include <string>

namespace CorvaneClient
{

struct PointerLook
{
    PointerDirection direction = PointerDirection::Up;
    PointerDragMode dragMode = PointerDragMode::None; // also picks the label's colours; Turn adds the ring
    bool highlighted = false;
};

// The longest label, with the arrow's side taken off.
constexpr int kPointerLabelLimit = 296;

// A direction that is none of the four (as from a newer peer) draws as Up.
void DrawPointer(HDC dc, CPoint at, const PointerLook& look, const std::wstring& name);

PointerLook GetPointerLook(const CPointerInfo& pointer);

// The arrow's place in the icon table; a direction that is none of the four gives that of Up.
int GetPointerIconIndex(PointerDirection direction);

} // namespace CorvaneClient
