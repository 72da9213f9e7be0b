// What the tests of the controls share: a window to put them in, and a look at their pixels.
#pragma once

#include "framework/Dialog.h"
#include "support/GraphicsEnvironment.h"
#include "support/WindowDriver.h"

#include <gmock/gmock.h>

namespace CorvaneClient
{

class CHostDialog : public CDialog
{
public:
    CHostDialog() : CDialog(CDialogTemplate(L"Host", WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT, {0, 0, 340, 170}))
    {
        Create();
        PumpMessages();
    }
    ~CHostDialog() override { DestroyWindow(); }

    using CDialog::OnCommand;
    using CDialog::OnMessage;
};

inline COLORREF PixelAt(CWindow window, int x, int y)
{
    window.UpdateWindow();
    return GetPixel(CAutoDC(window), x, y);
}

// The smallest rectangle around the pixels of that colour.
inline CRect FindColour(CWindow window, COLORREF colour)
{
    window.UpdateWindow();
    const CRect client = window.GetClientRect();
    const CAutoDC screen(window);
    const CBufferedDC copy(screen, client);
    BitBlt(copy, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);

    CRect bounds;
    for (int y = 0; y < client.bottom; ++y)
    {
        for (int x = 0; x < client.right; ++x)
        {
            if (GetPixel(copy, x, y) == colour)
                bounds |= CRect(x, y, x + 1, y + 1);
        }
    }
    return bounds;
}

} // namespace CorvaneClient
