// The presenter's input as remote control replays it and reads it back. The product passes CSystemInput; a test
// records what would have been injected.
#pragma once

#include "framework/Geometry.h"

namespace CorvaneClient
{

// The extra information of every mouse and key event that the client injects itself. The client's own low-level mouse
// hook ignores events that carry it.
inline constexpr ULONG_PTR kClientInjectedInput = 123445;

class ISystemInput
{
public:
    virtual ~ISystemInput() = default;

    // As mouse_event takes them: with MOUSEEVENTF_ABSOLUTE the point is in the 0..65535 range of the primary screen.
    virtual void InjectMouse(DWORD flags, int x, int y, int wheel, ULONG_PTR extraInfo) = 0;
    virtual void InjectKey(WORD virtualKey, WORD scanCode, DWORD flags, ULONG_PTR extraInfo) = 0;
    // As GetAsyncKeyState answers: the high bit while the key is down, the low bit when it was pressed since the last
    // query.
    virtual SHORT GetAsyncKeyState(int virtualKey) = 0;
    virtual CPoint GetCursorPos() const = 0;
    // Of the primary screen, in pixels.
    virtual CSize GetPrimaryScreenSize() const = 0;
};

class CSystemInput : public ISystemInput
{
public:
    void InjectMouse(DWORD flags, int x, int y, int wheel, ULONG_PTR extraInfo) override;
    void InjectKey(WORD virtualKey, WORD scanCode, DWORD flags, ULONG_PTR extraInfo) override;
    SHORT GetAsyncKeyState(int virtualKey) override;
    CPoint GetCursorPos() const override;
    CSize GetPrimaryScreenSize() const override;
};

} // namespace CorvaneClient
