// The child window that shows one display of the presenter's shared desktop, with what is drawn over it: the hatching
// of the areas that the presenter keeps private, the annotation layers, the participants' pointers and the presenter's
// cursor with the name of whoever controls it. It turns the user's mouse and keys into pointer moves, ink and remote
// control. The viewer's display frame and each desktop thumbnail hold one; the presenter's window holds one as its
// acetate, which carries only the annotation layers.
//
// Two off-screen bitmaps of the client size: the desktop layer (the picture, scaled) and the back buffer (everything
// composed). A change redraws only the part of them that it touches and invalidates that; painting just copies the
// back buffer. The window owns no model: it looks them up through g_pControllerManager at each use.
// User-interface thread only.
//
// The topics are split over files: LayeredDisplayWindow.cpp (life, rendering, the models) and
// LayeredDisplayWindowInput.cpp (mouse, keys and the mouse cursor).
#pragma once

#include "annotation/layers/PageParent.h"
#include "boardsdk/QBSDKFacades.h"
#include "controls/FollowingObserver.h"
#include "controls/PendingRepaint.h"
#include "controls/ToolTipWindow.h"
#include "foundation/Region.h"
#include "framework/Gdi.h"
#include "framework/Wnd.h"
#include "models/annotation/Annotations.h"
#include "models/annotation/CurrentTool.h"
#include "models/annotation/CursorData.h"
#include "models/annotation/PointerData.h"
#include "models/application/LanguageInfo.h"
#include "models/board/QuelmBoard.h"
#include "models/display/DisplayInfo.h"
#include "models/remotecontrol/RemoteControl.h"
#include "models/sharing/DesktopBitmap.h"
#include "models/sharing/HatchingData.h"
#include "sharing/viewer/CursorHelper.h"
#include "sharing/viewer/DisplayMapping.h"
#include "sharing/viewer/RemoteControlTimer.h"
#include "sharing/viewer/TelePointer.h"

#include <memory>
#include <optional>
#include <unordered_map>

class CLayeredDisplay;

namespace CorvaneClient
{

class CLayeredDisplayWindow : public CWnd, private IPageParent, private CQBSDK2EventHandler
{
public:
    static constexpr UINT kControlId = 1235;
    static constexpr const wchar_t* kClassName = L"CorvaneLayeredDisplay";
    static constexpr const wchar_t* kTitle = L"Presenter's desktop";

    // The display info is not owned, and names the window (its window key) and the presenter's display shown.
    // The remote pointer timer runs from here on.
    CLayeredDisplayWindow(const CDisplayInfo& displayInfo, bool attachToBoard);
    ~CLayeredDisplayWindow() override;

    // As a child with clip siblings, then shown through the display's layered display.
    bool CreateChild(CWindow parent, const CRect& rect = {}, UINT id = kControlId);
    // Before the window goes, or before the display info names another display.
    void DetachFromLayeredDisplay();

    int GetDisplayId() const { return m_displayInfo.GetDisplayId(); }
    int GetWindowKey() const { return m_displayInfo.GetWindowKey(); }
    const CDisplayInfo& GetDisplayInfo() const { return m_displayInfo; }

    // For the display frame when it switches displays.
    void LoadCursorShape(const CCursorDataMessage& shape) { m_presenterCursor.SetShape(shape); }

    // Keys and wheel turns that the conference window receives, for remote control.
    void OnForwardedKeyDown(UINT key);
    void OnForwardedKeyUp(UINT key);
    void OnForwardedMouseWheel(UINT flags, short wheel, CPoint screenPoint);
    // Moves the presenter's pointer to a point on the screen, for a viewer whose control has just resumed.
    void SendPointerPosition(CPoint screenPoint);

    // Rendering; regions and rectangles are in desktop coordinates.
    void ScaleDesktop(const CRegion& region);
    void Compose(const CRegion& region);
    // What the decoder changed since the window was last painted; painting rescales it first.
    void RescaleChangedPicture();
    void Refresh(const CRect& rect);
    void RefreshDisplay() { Refresh(GetDisplayRect()); }
    void RecomposeDisplay();
    void RefreshCursorArea();

    // The display's rectangle, from (0, 0) on a viewer.
    CRect GetDisplayRect() const;
    CDisplayMapping GetMapping() const { return {GetDisplayRect(), GetClientRect().Size()}; }
    CRect BitmapRectToWindow(const CRect& rect) const;

    // What painting copies, for tests and the debug window.
    HBITMAP GetBackBuffer() const { return m_backBuffer; }
    // How often the others' pointers had the window drawn again: the work that a burst of their moves cost.
    int GetPointerRepaintCount() const { return m_pointerRepaint.GetInvalidationCount(); }

protected:
    // Chooses the mouse cursor where the system cursor is, when it is over the window.
    virtual void UpdateCursorAtCurrentPosition();
    // Thumbnails widen what they copy, since their scaling reaches further.
    virtual void InflateForThumbnail(CRect& rect, int dx, int dy) const;

    // A thumbnail shows these models but does not react to them.
    virtual void UpdateCursor(CursorHint hint);
    virtual void UpdateRemoteControl(RemoteControlHint hint);
    virtual void UpdateBoard(QuelmBoardHint hint);
    virtual void UpdateCurrentTool(CurrentToolHint hint, const SToolUpdateData& update);

    // LayeredDisplayWindowInput.cpp
    struct PointerEvent
    {
        CPoint point;                      // window coordinates
        bool capture = true;               // false for the ones that the window makes up itself
        std::optional<int> boardPointer{}; // the pen's pointer index, for a board's event
    };
    // The stream that an event draws with: a board pointer's when it has a tool of its own, else the mouse's.
    int GetEventStream(const PointerEvent& event) const;
    void OnPointerDown(const PointerEvent& event);
    void OnPointerMove(const PointerEvent& event);
    void OnPointerUp(const PointerEvent& event);
    bool SetCursorFor(CPoint point);

private:
    struct StreamState
    {
        CRegion drawingRegion; // desktop coordinates; empty means anywhere
        bool leftArea = false;
        bool pointerDown = false;
        CPoint lastPoint;
    };

    // LayeredDisplayWindow.cpp
    int OnCreate();
    void OnDestroy();
    void OnPaint();
    void OnSize();
    void SubscribeObservers();
    void UnsubscribeObservers();
    CLayeredDisplay* GetLayeredDisplay() const;
    void ComposeDesktop(HDC target, HDC desktop, const CRegion& region) const;
    void ComposeAnnotations(HDC target, const CRegion& region) const;
    void DrawHatching(HDC dc);
    void HatchRegion(HDC dc, CRegion region, const std::wstring& label) const;
    void DrawPointers(HDC dc) const;
    void DrawCursor(HDC dc, const CRegion& region);
    void DrawDefaultArrow(HDC dc, const CRect& rect);
    CRegion MapToClient(const CRegion& region) const;
    void InvalidateDesktopRegion(const CRegion& region);
    CRegion CollectHatchedRegion() const;
    CPoint GetControllerTagPosition() const;
    void UpdateControllerTag();
    void UpdateControllerTagVisibility();
    bool IsPointOnControllerTag(CPoint point) const;
    bool IsLocalUserInControl() const;
    ToolClass GetToolClass() const;
    AcetateType GetAcetateType() const;
    void Invalidate(const RECT* rect, bool defer) override;

    void UpdateDesktopBitmap(const DisplayNote& note);
    void UpdateHatching(HatchingHint hint);
    void UpdatePointers();
    void UpdateAnnotations();
    void UpdateLanguage(LanguageHint hint);

    // LayeredDisplayWindowInput.cpp
    void AddInputHandlers();
    CPoint ToDesktop(CPoint windowPoint) const;
    void OnLButtonDoubleClick(CPoint point);
    void OnRButtonDown(CPoint point);
    void OnRButtonUp(CPoint point);
    void OnKeyDown(UINT key);
    void OnKeyUp(UINT key);
    void OnKillFocus();
    void OnCaptureChanged(HWND gainer);
    CPoint GetCursorPoint() const; // in client coordinates
    LRESULT OnQBSDKNewMessage(WPARAM, LPARAM);

    // The boards' pens on this window, in its client coordinates, and the tools that boards report.
    void AttachToBoard();
    void DetachFromBoard();
    void OnPointKind1(int32_t x, int32_t y, int32_t z, int32_t pointer) override;
    void OnPointKind2(int32_t x, int32_t y, int32_t z, int32_t pointer) override;
    void OnPointKind3(int32_t x, int32_t y, int32_t z, int32_t pointer) override;
    void OnXMLToolChange(int32_t board, const wchar_t* xml) override;
    void MoveSystemCursorForBoard(int pointer, CPoint point);
    bool OnSetCursor(UINT hitTest);
    bool PressPointer(CPoint desktopPoint);
    void ShowRemoteControlHint(CPoint point);
    std::wstring GetRemoteControlHint() const;
    bool ShouldHintInsteadOfAsking(CPoint desktopPoint) const;
    void SendRemoteMouse(std::uint32_t type, CPoint desktopPoint, int wheel = 0) const;
    bool MayForwardKeys() const;
    bool IsFocusInConferenceWindow() const;

    const CDisplayInfo& m_displayInfo;
    const bool m_attachToBoard;
    std::unique_ptr<CQBSDK2> m_QBSDK;                 // a private engine, while attached to the boards
    std::unique_ptr<CQBSDK2Advanced> m_QBSDKAdvanced; // the shared engine, for the boards' status
    bool m_presenterAcetate = false;
    bool m_attached = false;

    CBitmap m_desktopLayer;
    CBitmap m_backBuffer;
    CRegion m_unscaledChange; // in desktop coordinates
    // The pointers are drawn where they are when the window next paints, however often they moved meanwhile.
    bool m_pointersMoved = false;
    CPendingRepaint m_pointerRepaint;
    CRegion m_uncomposed; // in desktop coordinates: others' annotations, composed as the window paints
    CSize m_bufferSize;
    CRegion m_hatchedRegion;
    ScaleFactors m_scale;

    CCursorHelper m_presenterCursor;
    CCursorHelper m_defaultArrow;
    bool m_defaultArrowBuilt = false;
    std::unique_ptr<CTelePointer> m_controllerTag;
    std::unique_ptr<CToolTipWindow> m_hintWindow;
    CRemoteControlTimer m_remotePointer;
    std::unordered_map<int, StreamState> m_streams;
    UINT m_lastKey = 0;

    // Declared last, so that they end first.
    IDesktopBitmapObserver m_desktopBitmap{this, &CLayeredDisplayWindow::UpdateDesktopBitmap};
    IHatchingObserver m_hatching{this, &CLayeredDisplayWindow::UpdateHatching};
    ICursorObserver m_cursor{[this](CursorHint hint) { UpdateCursor(hint); }};
    // The pointer and the tag of whoever controls the desktop follow a few times a turn.
    CFollowingObserver<CRemoteControl> m_remoteControl{
        this, &CLayeredDisplayWindow::UpdateRemoteControl, [](RemoteControlHint hint, const NoHintData&) {
            return hint == RemoteControlHint::Paused || hint == RemoteControlHint::State ||
                   hint == RemoteControlHint::RemoteId;
        }};
    IPointerDataObserver m_pointers{this, &CLayeredDisplayWindow::UpdatePointers};
    IQuelmBoardObserver m_board{[this](QuelmBoardHint hint) { UpdateBoard(hint); }};
    // The page's changes and the acetate shown or taken away are drawn a few times a turn, not at each of them.
    CFollowingObserver<CAnnotations> m_annotations{
        this, &CLayeredDisplayWindow::UpdateAnnotations, [this](AnnotationsHint hint, const AnnotationsNote& note) {
            return (note.windowKey == GetDisplayId() || note.windowKey == kAllWindows) &&
                   (hint == AnnotationsHint::Invalidate || hint == AnnotationsHint::AcetateType);
        }};
    ICurrentToolObserver m_currentTool{
        [this](CurrentToolHint hint, const SToolUpdateData& update) { UpdateCurrentTool(hint, update); }};
    ILanguageObserver m_language{this, &CLayeredDisplayWindow::UpdateLanguage};
};

} // namespace CorvaneClient
