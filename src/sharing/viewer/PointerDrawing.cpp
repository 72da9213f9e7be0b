/*
 * Draws a participant's pointer into a device context: an arrow icon, a ring over it while it is
 * being turned, and a framed label with the name below. GetPointerLook reduces a pointer to what
 * affects its picture, and DrawPointer works from that, a position and the name alone. The icons
 * and the font are made on first use and kept in static locals. The arrow and the font are divided
 * by the screen's DPI factor.
 */
#include "sharing/viewer/PointerDrawing.h"

#include "framework/Gdi.h"
#include "framework/WinApp.h"
#include "registrations/LayoutMetrics.h"
#include "resources/viewer/ViewerIds.h"

#include <algorithm>
#include <array>

namespace CorvaneClient
{

namespace
{

// Positions in kIconIds. A dark arrow lies 5 places after its light one: up is at 2, dark up at 7.
// Adding or moving an icon means changing both numbers.
constexpr int kRingIndex = 4;
constexpr int kDarkOffset = 5;
constexpr int kRingSide = 16;
constexpr int kLabelPadding = 6;
constexpr int kLabelTextInset = 2;
constexpr int kLabelExtraHeight = 4;
constexpr float kDesignDpiF = 96.0F;

// In the order of the directions, then the ring, then the dark arrows in the same order.
constexpr std::array<int, 9> kIconIds = {IDI_POINTER_LEFT,       IDI_POINTER_RIGHT,   IDI_POINTER_UP,
                                         IDI_POINTER_DOWN,       IDI_POINTER_RING,    IDI_POINTER_DARK_LEFT,
                                         IDI_POINTER_DARK_RIGHT, IDI_POINTER_DARK_UP, IDI_POINTER_DARK_DOWN};

// Where the ring sits on each arrow, by direction.
constexpr std::array<CPoint, 4> kRingOffsets = {CPoint(7, 16), CPoint(25, 16), CPoint(15, 7), CPoint(15, 25)};

// Loaded on first use and shared by every window for the life of the process.
HICON GetPointerIcon(int index)
{
    static const std::array<HICON, kIconIds.size()> icons = [] {
        std::array<HICON, kIconIds.size()> loaded{};
        for (size_t at = 0; at < kIconIds.size(); ++at)
            loaded[at] = static_cast<HICON>(::LoadImageW(GetProgramModule(), MAKEINTRESOURCEW(kIconIds[at]), IMAGE_ICON,
                                                         0, 0, LR_SHARED | LR_DEFAULTSIZE));
        return loaded;
    }();
    // Not range checked. Callers pass the ring's index or one from GetPointerIconIndex, at most 3,
    // plus the dark offset, which gives 8 at the highest.
    return icons[index];
}

float GetDpiFactor()
{
    // 1.5 on a 144 DPI screen.
    return static_cast<float>(GetScreenDpiX()) / kDesignDpiF;
}

// The labels' font, shrunk by the resolution, since pointers are drawn in desktop pixels.
HFONT GetLabelFont()
{
    static const CFont font = [] {
        LOGFONTW description = GetLogFont(nullptr);
        const float factor = GetDpiFactor();
        description.lfWeight = FW_NORMAL;
        // The height may be negative, which asks for a character height, and the division keeps
        // the sign: -18 at a factor of 1.5 becomes -12.
        description.lfHeight = static_cast<LONG>(static_cast<float>(description.lfHeight) / factor);
        description.lfWidth = static_cast<LONG>(static_cast<float>(description.lfWidth) / factor);
        return CFont(::CreateFontIndirectW(&description));
    }();
    return font;
}

} // namespace

int GetPointerIconIndex(PointerDirection direction)
{
    const int index = static_cast<int>(direction);
    // An unknown direction becomes Up, which also keeps the index within kRingOffsets.
    return index >= 0 && index < static_cast<int>(kRingOffsets.size()) ? index : static_cast<int>(PointerDirection::Up);
}

PointerLook GetPointerLook(const CPointerInfo& pointer)
{
    return {pointer.direction, pointer.dragMode, pointer.highlighted};
}

void DrawPointer(HDC dc, CPoint at, const PointerLook& look, const std::wstring& name)
{
    const int side = LayoutMetrics::kPointerSize;
    const float factor = GetDpiFactor();
    const int iconSide = static_cast<int>(static_cast<float>(side) / factor);
    const int index = GetPointerIconIndex(look.direction);

    // Selected before the name is measured, since the extent depends on the font in the DC.
    const CAutoSelectObject font(dc, GetLabelFont());
    const CDC target(dc);
    CSize text = target.GetTextExtent(name);
    // Caps the text so that together with the unscaled icon side it stays within the limit.
    // DrawText ends a longer name with an ellipsis.
    text.cx = std::min<int>(text.cx, kPointerLabelLimit - side);

    ::DrawIconEx(dc, at.x, at.y, GetPointerIcon(look.highlighted ? index + kDarkOffset : index), iconSide, iconSide, 0,
                 nullptr, DI_NORMAL);
    if (look.dragMode == PointerDragMode::Turn)
    {
        const CPoint ring = at + kRingOffsets[index];
        ::DrawIconEx(dc, ring.x, ring.y, GetPointerIcon(kRingIndex), kRingSide, kRingSide, 0, nullptr, DI_NORMAL);
    }

    CRect label;
    // The label starts under the middle of the arrow. With a side of 30, a factor of 1.5 and the
    // pointer at (100, 100), its corner is (110, 120).
    label.left = at.x + static_cast<int>(static_cast<float>(side) / 2 / factor);
    label.top = at.y + iconSide;
    label.right = label.left + text.cx + kLabelPadding;
    label.bottom = label.top + text.cy + kLabelExtraHeight;
    const bool dragged = look.dragMode != PointerDragMode::None;
    const COLORREF background = ::GetSysColor(dragged ? COLOR_HIGHLIGHT : COLOR_INFOBK);
    const COLORREF foreground = ::GetSysColor(dragged ? COLOR_HIGHLIGHTTEXT : COLOR_INFOTEXT);
    target.FillSolidRect(label, background);
    {
        // The hollow brush keeps Rectangle from painting over the background just filled.
        const CAutoSelectObject pen(dc, BLACK_PEN);
        const CAutoSelectObject brush(dc, HOLLOW_BRUSH);
        ::Rectangle(dc, label.left, label.top, label.right, label.bottom);
    }
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = ::SetTextColor(dc, foreground);
    CRect textRect = label;
    // Takes 2 from each edge, so the 4 extra pixels of height leave exactly the text's own height.
    textRect.InflateRect(-kLabelTextInset, -kLabelTextInset);
    // DT_VCENTER works only together with DT_SINGLELINE. DT_NOPREFIX draws an ampersand in a name
    // as it is, not as an underline.
    target.DrawText(name, textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SetTextColor(dc, oldColour);
    ::SetBkMode(dc, oldMode);
}

} // namespace CorvaneClient
