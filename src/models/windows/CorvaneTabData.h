// The tabs: the small bars of buttons that cling to an edge of every window that shows a desktop. All hold the same
// elements, and each has its own place. A movable tab is placed by the user; the others follow the presenter's tab on
// the display that their window shows.
//
// A window id is the key of a viewer's conference window, or the display id of a presenter's window. For a window
// without a tab the getters answer None, 0, false or an empty rectangle.
#pragma once

#include "models/Observer.h"
#include "models/display/DisplayInfo.h"
#include "models/windows/TabGeometry.h"

#include <string>
#include <vector>

namespace CorvaneClient
{

// The data is the window id.
enum class TabHint
{
    Subscribed = 0,
    Changed = 1, // size, place, contents or visibility; also each step and the end of a drag
    EdgeChanged = 2,
    AudioButtonActivated = 3,
    VideoButtonActivated = 4,
    ParticipantsButtonActivated = 5,
    ToolTipPoint = 6
};

// Whose coordinates a rectangle is in.
enum class TabFrame
{
    Tab = 0,
    Parent = 1
};

class CCorvaneTabData : public CObservable<TabHint, int>
{
public:
    bool IsTabShown() const { return m_tabShown; }
    bool IsTabMovable() const { return IsElementShown(TabElement::Grip); }
    bool IsDoubleLineGrip() const { return m_contents.doubleLineGrip; }
    bool IsElementShown(TabElement element) const { return m_contents.IsShown(element); }

    TabEdge GetTabEdge(int windowId) const { return Get(windowId).placement.edge; }
    TabEdge GetTabDistanceEdge(int windowId) const { return Get(windowId).placement.distanceEdge; }
    int GetTabDistance(int windowId) const { return Get(windowId).placement.distance; }
    TabCorner GetTabCorner(int windowId) const { return Get(windowId).GetCorner(); }
    bool IsDragging(int windowId) const { return Get(windowId).dragging; }
    CRect GetTabRect(TabFrame frame, int windowId) const;

    // In the tab's coordinates; empty while hidden. Separators have no rectangle but by position in kTabElementOrder.
    CRect GetTabDataRect(int windowId, TabElement element) const;
    CRect GetElementRectAt(int position, int windowId) const { return Get(windowId).GetElementRectAt(position); }

    // The audio panel.
    bool IsPanelShown(int windowId) const { return Get(windowId).panelShown; }
    CRect GetPanelRect(int windowId) const { return Get(windowId).panelRect; }
    int GetPanelContentWidth(int windowId) const;

    // How far a pop-up keeps from the tab's buttons, towards the middle of the parent.
    CPoint GetPopupOffset(int windowId) const { return Get(windowId).GetPopupOffset(); }

    // Beside the tab, in the parent's coordinates; without a tab to be seen, the global point.
    CPoint GetToolTipPoint(int windowId) const;

    // Given by the meeting-room product, in screen coordinates.
    CPoint GetGlobalToolTipPoint() const { return m_globalToolTipPoint; }

    // Appends a table for the debug window.
    void DumpTabData(std::vector<std::wstring>& lines) const;

    // Both give the window a tab if it has none. `reset` sends the tab back to the place of a new one.
    void InitializeTab(int windowId);
    void SetParentRect(const CRect& rect, bool reset, int windowId);

    void SetTabShown(bool shown);
    void SetElementShown(TabElement element, bool shown);
    void SetToolButtonsShown(bool shown);
    void SetTabMovable(bool movable);
    void SetDoubleLineGrip(bool doubleLine);
    void SetMenuButtonLength(int length) { SetLength(m_contents.menuButtonLength, length); }
    void SetShareDesktopButtonLength(int length) { SetLength(m_contents.shareDesktopButtonLength, length); }
    void SetShareRegionButtonLength(int length) { SetLength(m_contents.shareRegionButtonLength, length); }
    void SetPanelContentLength(int length) { SetLength(m_contents.panelContentLength, length); }

    // The id may be kAllWindows.
    void SetPanelShown(bool shown, int windowId);

    // These count from the next layout on. Scaling is for windows that fit the shared picture to their size.
    void SetScaleToWindow(bool scale) { m_scaleToWindow = scale; }
    void SetCompactPanel(bool compact) { m_contents.compactPanel = compact; }

    // The points are in the tab's coordinates. A drag starts only on the grip.
    void StartDrag(CPoint point, int windowId);
    void DragTo(CPoint point, int windowId);
    void EndDrag(int windowId);

    // The data of the notification is `id`.
    void SetGlobalToolTipPoint(CPoint point, int id);
    void NotifyTabChanged(int windowId);

    // What the tabs follow. The rectangle is the display's shared area; SetDisplayRect needs an earlier placement.
    void SetWindowDisplay(int displayId, int windowId);
    void SetDisplayPlacement(const TabPlacement& placement, const CRect& sharedRect, int displayId);
    void SetDisplayRect(const CRect& sharedRect, int displayId);

    // None of these notifies.
    void RemoveDisplay(int displayId) { m_displays.erase(displayId); }
    void RemoveWindow(int windowId) { m_windows.erase(windowId); }
    void ClearTabData();

private:
    struct sTAB_DATA : TabGeometry
    {
        int displayId = kNoDisplay;
        bool dragging = false;
        CPoint lastDragPoint; // in the parent's coordinates
    };

    struct sTAB_DISPLAY_DATA
    {
        TabPlacement placement;
        CRect sharedRect;
    };

    const sTAB_DATA& Get(int windowId) const;
    sTAB_DATA* Find(int windowId);

    // Calls visit(windowId, tab). The observers that it notifies may add and remove tabs.
    template <class Visitor>
    void ForEachTab(Visitor visit);

    void AddWindowIfMissing(int windowId);
    void SetLength(int& field, int length);
    void RepositionAll();

    // These two notify only a change of edge. A tab whose display has no placement keeps its own.
    void SetTabPlacement(const TabPlacement& placement, int windowId);
    void FollowDisplay(int windowId);

    void ApplyDisplayPlacement(int displayId);

    TabContents m_contents;
    std::map<int, sTAB_DATA> m_windows;
    std::map<int, sTAB_DISPLAY_DATA> m_displays;
    CPoint m_globalToolTipPoint;
    bool m_tabShown = false;
    bool m_scaleToWindow = false;
};

using ICorvaneTabModel = const CCorvaneTabData;
using ICorvaneTabObserver = CObserver<CCorvaneTabData>;

} // namespace CorvaneClient
