// Works out, on the presenter's screen, the areas that the viewers see hatched: the client's own windows, the board
// software's ink and tool windows, the client's menus and combo lists, and the taskbar when asked. Each window's area
// loses what the windows above it cover. Asked by the hatching model; answers through the hatching controller.
// User-interface thread only: the menu rule relies on that.
#pragma once

#include "foundation/Region.h"
#include "framework/Wnd.h"
#include "models/sharing/HatchingData.h"

#include <memory>
#include <string_view>
#include <vector>

namespace CorvaneClient
{

class CControllerManager;

// How a window is hatched.
enum class HatchRule
{
    Whole = 0,         // its area less the windows above it
    AboveAncestor = 1, // the windows above its pop-up or top-level ancestor are cut away
    MiddleBand = 2,    // only a band in the middle of it
    FloatingTool = 3   // marks the board's floating tools; hatched as Whole
};

struct HatchWindowEntry
{
    HWND window = nullptr;
    HatchedRegionKind value = HatchedRegionKind::PresenterWindow;
    int inflate = 0;
    HatchRule rule = HatchRule::Whole;
};

// The board software's toolbar buttons are hatched only from version 9.5 on, below 10.
bool QualifiesForToolbarButtons(std::wstring_view version);

// What a board toolbar keeps hatched of `window`: from a tenth of its width in, to four tenths less five pixels.
CRegion GetMiddleBand(const CRegion& window, const CRect& rect);

class CHatchingView
{
public:
    explicit CHatchingView(CControllerManager& manager);
    ~CHatchingView();
    CHatchingView(const CHatchingView&) = delete;
    CHatchingView& operator=(const CHatchingView&) = delete;

    // Reads the taskbar's area on the screen afresh; empty when it hides itself or is missing.
    void RefreshTaskbar();

    // The areas to hatch now, in screen coordinates.
    std::vector<HatchedRegionEntry> ComputeHatchedAreas(bool includeTaskbar);

private:
    class CTaskbarWatcherWnd;

    void UpdateHatching(HatchingHint hint, const HatchingRequest& request);
    void FindToolWindows();
    void AddToolWindow(HWND window);
    void AddWhiteboardWindow(HWND window, std::wstring_view className);
    void AddToolbarButtons(HWND window);
    void FindMenusAndLists();
    void AddHatchedArea(const HatchWindowEntry& entry, std::vector<HatchedRegionEntry>& areas) const;
    void SubtractWindowsAbove(HWND window, CRegion& area) const;

    CControllerManager& m_manager;
    HWND m_taskbarWindow = nullptr;
    std::unique_ptr<CTaskbarWatcherWnd> m_taskbarWatcher;
    CRegion m_taskbarRegion;
    std::vector<HatchWindowEntry> m_windows;
    std::vector<HatchWindowEntry> m_topBars;
    DWORD m_threadId = 0;
    DWORD m_processId = 0;
    IHatchingObserver m_hatching{this, &CHatchingView::UpdateHatching};
};

} // namespace CorvaneClient
