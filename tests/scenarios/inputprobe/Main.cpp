// input_probe.exe LEFT TOP WIDTH HEIGHT: a plain window of another program, placed on the screen as told, which prints
// a line for each mouse button, key and change of activation that reaches it.
//
// Output lines, blank-separated: "ready LEFT TOP RIGHT BOTTOM" (the client area on the screen); "press BUTTON X Y",
// "release BUTTON X Y" and "double BUTTON X Y" with BUTTON left or right and the point in client coordinates;
// "keydown VK", "keyup VK"; "active" and "inactive".
#include "framework/Win32.h"

#include <windowsx.h>

#include <cstdio>
#include <string>

namespace
{
constexpr wchar_t kClassName[] = L"CorvaneInputProbe";
constexpr wchar_t kTitle[] = L"Input probe";
constexpr int kArgumentCount = 5;

void Print(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void PrintMouse(const char* what, const char* button, LPARAM point)
{
    Print(std::string(what) + " " + button + " " + std::to_string(GET_X_LPARAM(point)) + " " +
          std::to_string(GET_Y_LPARAM(point)));
}

LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_LBUTTONDOWN:
        PrintMouse("press", "left", lParam);
        break;
    case WM_LBUTTONUP:
        PrintMouse("release", "left", lParam);
        break;
    case WM_LBUTTONDBLCLK:
        PrintMouse("double", "left", lParam);
        break;
    case WM_RBUTTONDOWN:
        PrintMouse("press", "right", lParam);
        break;
    case WM_RBUTTONUP:
        PrintMouse("release", "right", lParam);
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        Print("keydown " + std::to_string(wParam));
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        Print("keyup " + std::to_string(wParam));
        break;
    case WM_ACTIVATE:
        Print(LOWORD(wParam) == WA_INACTIVE ? "inactive" : "active");
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
} // namespace

int wmain(int count, wchar_t* arguments[])
{
    if (count != kArgumentCount)
    {
        std::fputs("usage: input_probe LEFT TOP WIDTH HEIGHT\n", stderr);
        return 2;
    }
    const int left = _wtoi(arguments[1]);
    const int top = _wtoi(arguments[2]);
    const int width = _wtoi(arguments[3]);
    const int height = _wtoi(arguments[4]);

    WNDCLASSW windowClass{};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = Record;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowExW(0, kClassName, kTitle, WS_OVERLAPPEDWINDOW, left, top, width, height, nullptr,
                                        nullptr, nullptr, nullptr);
    if (!window)
        return 1;

    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    Print("ready " + std::to_string(client.left) + " " + std::to_string(client.top) + " " +
          std::to_string(client.right) + " " + std::to_string(client.bottom));
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
