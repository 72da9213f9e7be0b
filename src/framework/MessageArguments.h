// The parameters of the handlers that CWnd::On<message> takes. A handler declares all of them, or none.
//
//   WM_CREATE                          int (const CREATESTRUCTW&)             -1 refuses; may be void
//   WM_PAINT                           void ()                                make a CPaintDC
//   WM_ERASEBKGND                      bool (CDC)                             true: erased
//   WM_PRINTCLIENT                     void (CDC)
//   WM_SIZE                            void (UINT type, CSize client)
//   WM_MOVE                            void (CPoint clientOrigin)
//   WM_SIZING, WM_MOVING               void (UINT edge, RECT&)
//   WM_WINDOWPOSCHANGING, ...CHANGED   void (WINDOWPOS&)
//   WM_GETMINMAXINFO                   void (MINMAXINFO&)
//   WM_SHOWWINDOW                      void (bool shown, UINT reason)
//   WM_ENABLE, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ENDSESSION     (bool)
//   WM_ACTIVATE                        void (UINT state, HWND other, bool minimised)
//   WM_SETFOCUS, WM_KILLFOCUS, WM_CAPTURECHANGED                void (HWND other)
//   WM_MOUSEMOVE, WM_xBUTTONxxx        void (UINT keys, CPoint client)
//   WM_NCMOUSEMOVE, WM_NCxBUTTONxxx    void (UINT hitTest, CPoint screen)
//   WM_MOUSEWHEEL                      void (UINT keys, int delta, CPoint screen)
//   WM_NCHITTEST                       LRESULT (CPoint screen)
//   WM_SETCURSOR                       bool (HWND under, UINT hitTest, UINT mouseMessage)     true: cursor set
//   WM_MOUSEACTIVATE                   int (HWND topLevel, UINT hitTest, UINT mouseMessage)
//   WM_CONTEXTMENU                     void (HWND clicked, CPoint screen)
//   WM_KEYDOWN, WM_KEYUP, WM_CHAR and their WM_SYS kin          void (UINT key, UINT flags)   flags: KF_ bits
//   WM_TIMER, WM_HOTKEY                void (UINT id)
//   WM_HSCROLL, WM_VSCROLL             void (UINT code, int position, HWND control)
//   WM_SYSCOMMAND                      void (UINT command, CPoint screen)     mask the command with 0xFFF0
//   WM_INITMENUPOPUP                   void (HMENU)
//   WM_CTLCOLORxxx                     HBRUSH (CDC, HWND control)             null: the default colours
//   WM_DRAWITEM, WM_MEASUREITEM        void (const DRAWITEMSTRUCT&), void (MEASUREITEMSTRUCT&)
//   WM_COPYDATA                        bool (HWND sender, const COPYDATASTRUCT&)
//   WM_DISPLAYCHANGE                   void (UINT bitsPerPixel, CSize screen)
//   WM_SETTINGCHANGE                   void (UINT action, const wchar_t* section)             section may be null
//   any other                          (WPARAM, LPARAM), usually left out: WM_DESTROY, WM_CLOSE, WM_MOUSELEAVE
#pragma once

#include "framework/Gdi.h"

#include <tuple>

namespace MessageArguments
{
template <class... Messages>
constexpr bool IsOneOf(UINT message, Messages... candidates)
{
    return ((message == static_cast<UINT>(candidates)) || ...);
}

constexpr bool IsCtlColor(UINT message)
{
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

constexpr bool IsMouse(UINT message)
{
    return (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

template <class T>
std::reference_wrapper<T> Pointee(LPARAM address)
{
    return *reinterpret_cast<T*>(address);
}

template <UINT M>
auto Unpack([[maybe_unused]] WPARAM w, [[maybe_unused]] LPARAM l)
{
    using std::make_tuple;
    if constexpr (IsMouse(M) || M == WM_SYSCOMMAND)
        return make_tuple(UINT(w), CPoint::FromLParam(l));
    else if constexpr (IsCtlColor(M))
        return make_tuple(CDC(HDC(w)), HWND(l));
    else if constexpr (IsOneOf(M, WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR))
        return make_tuple(UINT(w), UINT(HIWORD(l)));
    else if constexpr (M == WM_CREATE)
        return make_tuple(Pointee<const CREATESTRUCTW>(l));
    else if constexpr (IsOneOf(M, WM_ERASEBKGND, WM_PRINTCLIENT))
        return make_tuple(CDC(HDC(w)));
    else if constexpr (IsOneOf(M, WM_SIZE, WM_DISPLAYCHANGE))
        return make_tuple(UINT(w), CSize(LOWORD(l), HIWORD(l)));
    else if constexpr (IsOneOf(M, WM_MOVE, WM_NCHITTEST))
        return make_tuple(CPoint::FromLParam(l));
    else if constexpr (IsOneOf(M, WM_SIZING, WM_MOVING))
        return make_tuple(UINT(w), Pointee<RECT>(l));
    else if constexpr (IsOneOf(M, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED))
        return make_tuple(Pointee<WINDOWPOS>(l));
    else if constexpr (M == WM_GETMINMAXINFO)
        return make_tuple(Pointee<MINMAXINFO>(l));
    else if constexpr (M == WM_SHOWWINDOW)
        return make_tuple(w != 0, UINT(l));
    else if constexpr (IsOneOf(M, WM_ENABLE, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ENDSESSION))
        return make_tuple(w != 0);
    else if constexpr (M == WM_ACTIVATE)
        return make_tuple(UINT(LOWORD(w)), HWND(l), HIWORD(w) != 0);
    else if constexpr (IsOneOf(M, WM_SETFOCUS, WM_KILLFOCUS))
        return make_tuple(HWND(w));
    else if constexpr (M == WM_CAPTURECHANGED)
        return make_tuple(HWND(l));
    else if constexpr (M == WM_MOUSEWHEEL)
        return make_tuple(UINT(LOWORD(w)), int(GET_WHEEL_DELTA_WPARAM(w)), CPoint::FromLParam(l));
    else if constexpr (IsOneOf(M, WM_SETCURSOR, WM_MOUSEACTIVATE))
        return make_tuple(HWND(w), UINT(LOWORD(l)), UINT(HIWORD(l)));
    else if constexpr (M == WM_CONTEXTMENU)
        return make_tuple(HWND(w), CPoint::FromLParam(l));
    else if constexpr (IsOneOf(M, WM_TIMER, WM_HOTKEY))
        return make_tuple(UINT(w));
    else if constexpr (IsOneOf(M, WM_HSCROLL, WM_VSCROLL))
        return make_tuple(UINT(LOWORD(w)), int(short(HIWORD(w))), HWND(l));
    else if constexpr (M == WM_INITMENUPOPUP)
        return make_tuple(HMENU(w));
    else if constexpr (M == WM_DRAWITEM)
        return make_tuple(Pointee<const DRAWITEMSTRUCT>(l));
    else if constexpr (M == WM_MEASUREITEM)
        return make_tuple(Pointee<MEASUREITEMSTRUCT>(l));
    else if constexpr (M == WM_COPYDATA)
        return make_tuple(HWND(w), Pointee<const COPYDATASTRUCT>(l));
    else if constexpr (M == WM_SETTINGCHANGE)
        return make_tuple(UINT(w), reinterpret_cast<const wchar_t*>(l));
    else
        return make_tuple(w, l);
}

inline std::tuple<WPARAM, LPARAM> Raw(WPARAM w, LPARAM l)
{
    return {w, l};
}

inline std::tuple<UINT> CommandId(WPARAM w, LPARAM)
{
    return {LOWORD(w)};
}

// Becomes a reference to whichever notification structure the handler declares.
struct AnyNotification
{
    template <class Structure>
    operator Structure&() const
    {
        return *reinterpret_cast<Structure*>(address);
    }
    LPARAM address;
};

inline std::tuple<AnyNotification> Notification(WPARAM, LPARAM l)
{
    return {AnyNotification{l}};
}
} // namespace MessageArguments
