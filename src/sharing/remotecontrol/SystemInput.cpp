#include "sharing/remotecontrol/SystemInput.h"

namespace CorvaneClient
{

void CSystemInput::InjectMouse(DWORD flags, int x, int y, int wheel, ULONG_PTR extraInfo)
{
    mouse_event(flags, static_cast<DWORD>(x), static_cast<DWORD>(y), static_cast<DWORD>(wheel), extraInfo);
}

void CSystemInput::InjectKey(WORD virtualKey, WORD scanCode, DWORD flags, ULONG_PTR extraInfo)
{
    INPUT input{INPUT_KEYBOARD};
    input.ki = {.wVk = virtualKey, .wScan = scanCode, .dwFlags = flags, .time = 0, .dwExtraInfo = extraInfo};
    SendInput(1, &input, sizeof input);
}

SHORT CSystemInput::GetAsyncKeyState(int virtualKey)
{
    return ::GetAsyncKeyState(virtualKey);
}

CPoint CSystemInput::GetCursorPos() const
{
    POINT point{};
    ::GetCursorPos(&point);
    return {point.x, point.y};
}

CSize CSystemInput::GetPrimaryScreenSize() const
{
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

} // namespace CorvaneClient
