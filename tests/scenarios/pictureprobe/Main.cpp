// Another program's window on a presenter's desktop, for the scenarios of sharing: a top-most window without a frame
// that shows either its own text in lines of several sizes and colours, drawn without smoothing, or a bitmap file at
// its own size.
//
//     picture_probe.exe LEFT TOP WIDTH HEIGHT text WORDS
//     picture_probe.exe LEFT TOP WIDTH HEIGHT image FILE.bmp
//
// The text is the window's own, so a WM_SETTEXT changes what it shows.
#include "framework/Win32.h"

#include <string>

namespace
{
constexpr wchar_t kClass[] = L"PictureProbe";
constexpr wchar_t kFace[] = L"Tahoma";
constexpr int kMargin = 6;

struct Line
{
    int height;
    int weight;
    COLORREF colour;
};

// Sizes and colours that a codec meets in ordinary windows: small and large, thin and bold, black and coloured.
constexpr Line kLines[] = {{11, FW_NORMAL, RGB(0, 0, 0)},     {13, FW_NORMAL, RGB(0, 0, 160)},
                           {16, FW_BOLD, RGB(160, 0, 0)},     {20, FW_NORMAL, RGB(0, 110, 0)},
                           {28, FW_BOLD, RGB(40, 40, 40)},    {13, FW_NORMAL, RGB(128, 0, 128)},
                           {11, FW_NORMAL, RGB(0, 100, 140)}, {24, FW_NORMAL, RGB(200, 90, 0)}};

HBITMAP g_image = nullptr;

void PaintText(HWND window, HDC dc, const RECT& client)
{
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    wchar_t text[256] = {};
    GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    SetBkMode(dc, TRANSPARENT);
    int top = kMargin;
    while (top < client.bottom)
    {
        for (const Line& line : kLines)
        {
            const HFONT font =
                CreateFontW(-line.height, 0, 0, 0, line.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, kFace);
            const HGDIOBJ previous = SelectObject(dc, font);
            SetTextColor(dc, line.colour);
            TextOutW(dc, kMargin, top, text, static_cast<int>(wcslen(text)));
            TEXTMETRICW metrics{};
            GetTextMetricsW(dc, &metrics);
            top += metrics.tmHeight + 2;
            SelectObject(dc, previous);
            DeleteObject(font);
        }
    }
}

void PaintImage(HDC dc, const RECT& client)
{
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ previous = SelectObject(memory, g_image);
    BITMAP bitmap{};
    GetObjectW(g_image, sizeof bitmap, &bitmap);
    BitBlt(dc, 0, 0, bitmap.bmWidth, bitmap.bmHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
}

LRESULT CALLBACK Probe(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        if (g_image)
            PaintImage(dc, client);
        else
            PaintText(window, dc, client);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, FALSE);
        return result;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
} // namespace

int wmain(int count, wchar_t* arguments[])
{
    if (count < 7)
        return 2;
    const int left = _wtoi(arguments[1]), top = _wtoi(arguments[2]);
    const int width = _wtoi(arguments[3]), height = _wtoi(arguments[4]);
    const std::wstring kind = arguments[5];
    if (kind == L"image")
    {
        g_image = static_cast<HBITMAP>(
            LoadImageW(nullptr, arguments[6], IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        if (!g_image)
            return 3;
    }
    else if (kind != L"text")
        return 2;

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Probe;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClass;
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClass, arguments[6], WS_POPUP | WS_VISIBLE,
                                        left, top, width, height, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window)
        return 4;

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (g_image)
        DeleteObject(g_image);
    return 0;
}
