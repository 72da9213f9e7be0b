// Lies over a display's shared area for the moments in which sharing starts: a greyed still of the display under the
// words that ask the presenter to wait. It takes no input and only paints; the presenter window shows and removes it.
#pragma once

#include "framework/Gdi.h"
#include "framework/Wnd.h"
#include "models/display/DisplayInfo.h"

#include <string>
#include <vector>

namespace CorvaneClient
{

class CPreparingToShareWindow : public CWnd
{
public:
    explicit CPreparingToShareWindow(const CPresenterDisplayInfo& displayInfo);

    // A top-most tool window over `rect` (screen coordinates), of the presenter windows' class, which the watch of
    // intersecting windows passes over.
    bool Create(const wchar_t* className, const CRect& rect);

    // Where the first of the four copies of the text starts, below the tab when the tab is docked at the top.
    static int GetTextTop(const CRect& client, bool tabAtTop, int tabHeight);

    // The notices that stand over the window, in screen coordinates: the text goes below those that would cover it.
    void KeepTextClearOf(std::vector<CRect> notices);
    // What the text covers, in client coordinates.
    CRect GetTextRect() const;

private:
    int OnCreate();
    void OnPaint();
    bool ShouldPaint() const;
    void DrawContent(HDC dc, const CRect& client) const;
    std::wstring GetText() const;

    const CPresenterDisplayInfo& m_displayInfo;
    CFont m_font;
    CBitmap m_offscreen;
    std::vector<CRect> m_notices;
};

} // namespace CorvaneClient
