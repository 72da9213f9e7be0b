// The geometry of one docked tab: its size, its place on an edge of its parent window, and the place of each element
// in it. All lengths are pixels. CCorvaneTabData holds one for each window.
#pragma once

#include "framework/Geometry.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

namespace CorvaneClient
{

// The values are those of CTabMoveMessage.
enum class TabEdge : std::uint32_t
{
    None = 0,
    Top = 1,
    Left = 2,
    Right = 4,
    Bottom = 8
};

constexpr bool IsHorizontalEdge(TabEdge edge)
{
    return edge == TabEdge::Top || edge == TabEdge::Bottom;
}

constexpr bool IsVerticalEdge(TabEdge edge)
{
    return edge == TabEdge::Left || edge == TabEdge::Right;
}

const wchar_t* GetTabEdgeName(TabEdge edge);

enum class TabCorner
{
    None = 0,
    TopLeft = 1,
    TopRight = 2,
    BottomLeft = 3,
    BottomRight = 4
};

enum class TabElement
{
    Separator = 0,
    Icon = 1,
    MenuButton = 2,
    AudioButton = 3,
    ShareDesktopButton = 4,
    ShareRegionButton = 5,
    VideoButton = 6,
    PointerButton = 7,
    ToolButton = 8,
    RaiseHandButton = 9,
    ParticipantsButton = 10,
    ExtraButton = 11,
    Grip = 12
};

inline constexpr std::array kTabElementOrder{
    TabElement::Icon,
    TabElement::MenuButton,
    TabElement::AudioButton,
    TabElement::VideoButton,
    TabElement::Separator,
    TabElement::ShareDesktopButton,
    TabElement::ShareRegionButton,
    TabElement::ExtraButton,
    TabElement::Separator,
    TabElement::PointerButton,
    TabElement::ToolButton,
    TabElement::Separator,
    TabElement::RaiseHandButton,
    TabElement::ParticipantsButton,
    TabElement::Grip,
};

struct TabPlacement
{
    TabEdge edge = TabEdge::None;         // on which the tab lies
    TabEdge distanceEdge = TabEdge::None; // one of the two that meet it
    int distance = 0;                     // from there to the tab
};

// What all tabs hold.
struct TabContents
{
    bool IsShown(TabElement element) const { return !hidden.contains(element); }
    void SetShown(TabElement element, bool shown);

    std::set<TabElement> hidden{TabElement::Grip};
    int menuButtonLength = 0;
    int shareDesktopButtonLength = 0;
    int shareRegionButtonLength = 0;
    int panelContentLength = 0;
    bool compactPanel = false;   // the audio panel has no room for the volume controls
    bool doubleLineGrip = false; // two raised bars in place of two small ridges, on a grip twice as long
};

struct TabGeometry
{
    // Computes the results from the inputs. The distance becomes that to the nearer end of the edge, and one that keeps
    // the tab inside the parent; while the parent's size is unknown, the placement is left as it is.
    void Reposition(const TabContents& contents);

    // In the tab's own coordinates; empty for a hidden element. A position is an index into kTabElementOrder.
    CRect GetElementRect(TabElement element) const;
    CRect GetElementRectAt(int position) const;

    TabCorner GetCorner() const;
    CPoint GetPopupOffset() const;

    // Where the tab goes when its grip is dragged to a point of the parent; nothing when it stays.
    std::optional<TabPlacement> GetPlacementForDrag(CPoint point) const;

    // Inputs
    CRect parentRect; // the parent's client area
    TabPlacement placement;
    bool panelShown = false;

    // Results
    CRect tabRect;   // in the parent's coordinates
    CRect panelRect; // in the tab's own
    std::map<TabElement, CRect> elementRects;
};

} // namespace CorvaneClient
