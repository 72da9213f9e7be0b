// A top-level window that stands for one that shows a desktop: grey, as a shared picture often is, so that what the
// frame's windows draw over it can be seen and leaves no trails.
#pragma once

#include "framework/Wnd.h"
#include "support/GraphicsEnvironment.h"

namespace CorvaneClient
{

class CDisplayWindow : public CWnd
{
public:
    static constexpr COLORREF kBackground = RGB(128, 128, 128);

    explicit CDisplayWindow(const CRect& rect = {0, 0, 800, 600})
    {
        CreateEx(0,
                 RegisterWindowClass(L"CorvaneTestDisplay", CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                     s_background.Get()),
                 L"Display", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, rect, nullptr);
    }
    ~CDisplayWindow() override { DestroyWindow(); }

private:
    // The class keeps the first brush for the whole run.
    inline static const CBrush s_background{::CreateSolidBrush(kBackground)};
};

} // namespace CorvaneClient
