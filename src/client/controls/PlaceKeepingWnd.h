// The base of a top-level window that the client places and shows itself, and whose place it stores: the video,
// participant and audio windows. Once shown, such a window takes back a move that neither the user nor it made, a few
// times at most, until the user moves or sizes it or the screens change. Under Wine, the window manager frames a window
// just mapped in a frame at 0,0 that it places afterwards, and on a busy machine the X11 driver may read the frame's
// place then and move the window there, while the screen shows it at its place; stored, that place would also be
// where the window opens next. User-interface thread only.
#pragma once

#include "client/controls/AutoHatching.h"

#include <optional>

namespace CorvaneClient
{

class CPlaceKeepingWnd : public CAutoHatchingWnd
{
protected:
    // `name` is the window's in the log ("video window"), and must outlive it.
    explicit CPlaceKeepingWnd(const wchar_t* name) : m_name(name) {}

    // Moves and sizes the window; where it showed follows.
    void MoveItself(const CRect& rect);
    // Just before a hidden window shows itself, where it is now.
    void HoldPlaceOnShow();
    // When it hides, or the user takes it over.
    void ReleaseShownPlace() { m_shownPlace.reset(); }

    // For the window's moves and sizes, before it stores its place: true when the window has moved unasked from
    // where it showed. It then goes back from its own message, and the caller stores nothing.
    bool IsReturningToShownPlace();
    // Stores the window's place; called again when the window has gone back, or found that it need not.
    virtual void StorePlace() = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ReturnToShownPlace();

    const wchar_t* m_name;
    std::optional<CRect> m_shownPlace;
    int m_returnsLeft = 0;
    bool m_movingItself = false;
};

} // namespace CorvaneClient
