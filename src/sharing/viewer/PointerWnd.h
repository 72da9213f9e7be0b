// A participant's pointer over the presenter's real screen: a small top-most window shaped like the arrow and its name
// label, which follows the pointer-data model. The application makes one for each pointer while the local user
// presents. Its owner drags it with the mouse; the presenter or the owner removes it with a double click.
// User-interface thread only.
#pragma once

#include "foundation/Region.h"
#include "controls/FollowingObserver.h"
#include "framework/Wnd.h"
#include "models/annotation/PointerData.h"

#include <array>
#include <optional>

namespace CorvaneClient
{

class CPointerWnd : public CWnd
{
public:
    static constexpr const wchar_t* kClassName = L"CorvanePointerWnd";
    static constexpr const wchar_t* kTitle = L"CorvanePointer";

    CPointerWnd(std::uint32_t ownerId, int displayId);
    ~CPointerWnd() override;

    // A top-most tool pop-up without a parent. It shows only while the pointer-data model holds its pointer, and
    // then where the pointer is.
    bool Create();

    const PointerKey& GetKey() const { return m_key; }

    // The arrow and the label together, from the window's top-left corner.
    CSize GetShapeSize() const { return m_shapeSize; }
    // The window's shape for a direction, in window coordinates.
    const CRegion& GetShapeRegion(PointerDirection direction) const;

    // The window's rectangle on the screen for the pointer's place on its display.
    CRect GetPlacement(const CPointerInfo& pointer) const;

    // Follows the pointer, or hides while the model has none for this window.
    void UpdatePosition();

private:
    int OnCreate();
    void OnDestroy();
    void OnPaint();
    void OnLButtonDown(CPoint point);
    void OnMouseMove(CPoint point);
    void OnLButtonUp(CPoint point);
    void OnCaptureChanged(HWND gainer);
    void OnLButtonDblClk();
    bool Concerns(const PointerKey& key) const;

    void BuildRegions();
    void ApplyRegion(PointerDirection direction);
    std::optional<CPointerInfo> FindPointer() const;
    CRect GetDisplayRect() const;
    // From the window's client area to the display, and kept on the display.
    CPoint ToDisplay(CPoint client) const;
    CPoint ClampToDisplay(CPoint point) const;
    bool IsOwnedLocally() const;

    PointerKey m_key;
    std::array<CRegion, 4> m_regions; // by icon index
    CSize m_shapeSize;
    bool m_regionApplied = false;

    // An owner may move a pointer at every message of a burst: the window is placed and shaped a few times a turn.
    CFollowingObserver<CPointerData> m_pointerData{
        this, &CPointerWnd::UpdatePosition, [this](PointerHint, const PointerKey& key) { return Concerns(key); }};
};

} // namespace CorvaneClient
