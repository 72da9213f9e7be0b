// A text that no one face draws whole is drawn run by run, each run in a font that has its characters
// (FaceFallback::FindFontsForText). DrawTextW takes one font: these lay the runs out as it lays out a text, in lines,
// and put the runs of each line in the visual order of the system's bidirectional analysis, so that a right-to-left
// script keeps its order across faces.
#pragma once

#include "framework/FaceFallback.h"
#include "framework/Geometry.h"

#include <span>
#include <string_view>

namespace TextRuns
{

// Whether Draw and Measure lay out `format` (DT_ flags) as DrawTextW does: all but prefixes (DT_NOPREFIX is
// needed), tabs, the path and word ellipses and DT_EXTERNALLEADING; DT_END_ELLIPSIS shortens each line that is too
// wide, and DT_WORDBREAK breaks at spaces, and with DT_EDITCONTROL a word wider than the line where the line ends.
bool TakesFormat(UINT format);

// `runs` cover the whole of `text`, in order. The font selected into `dc` draws the runs without a font of their own.
// As DrawTextW: the height of the text drawn.
int Draw(HDC dc, std::wstring_view text, std::span<const FaceFallback::SFaceRun> runs, CRect rect, UINT format);

// As DrawTextW with DT_CALCRECT in a rectangle `width` wide: the size of the text that Draw would draw.
CSize Measure(HDC dc, std::wstring_view text, std::span<const FaceFallback::SFaceRun> runs, int width, UINT format);

} // namespace TextRuns
