// Drawing steps that the self-painted controls share.
#pragma once

#include "framework/Gdi.h"
#include "framework/Window.h"

#include <memory>
#include <string>

class QDImage;

namespace CorvaneClient
{

// The window's font, or the default GUI font when it has none.
HFONT GetFontOrDefault(CWindow window);

// Fills a control's client area as a standard label's would be.
void FillWithParentBackground(CWindow control, CDC dc);

// Scales the image to the rectangle. The device context may be mirrored.
void DrawScaledImage(CDC dc, const CRect& rect, const std::shared_ptr<QDImage>& image);

// One line in the button text colour, or embossed; "&" marks a mnemonic.
CSize MeasureCaption(CDC dc, const std::wstring& text);
void DrawCaption(CDC dc, const std::wstring& text, CPoint topLeft, bool enabled = true);

// The same for a selected font with escapement 2700. The box is at most `maxHeight` high, and a longer text ends in an
// ellipsis.
CSize MeasureCaptionDownwards(CDC dc, const std::wstring& text, int maxHeight);
void DrawCaptionDownwards(CDC dc, std::wstring text, const CRect& box);

} // namespace CorvaneClient
