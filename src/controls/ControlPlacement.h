// The steps of laying a dialog out by hand once its texts are translated. Pixels, in the parent's client area.
#pragma once

#include "framework/Window.h"

#include <vector>

namespace CorvaneClient
{

int WidthOf(CWindow control);
int HeightOf(CWindow control);
int RightOf(CWindow control);
int BottomOf(CWindow control);
int WidestOf(const std::vector<CWindow>& controls);

// These keep the size.
void MoveLeftEdgeTo(CWindow control, int left);
void MoveRightEdgeTo(CWindow control, int right);
void MoveTopEdgeTo(CWindow control, int top);

// This keeps the left edge.
void StretchTo(CWindow control, int right);

// Sizes a dialog's buttons to their captions and lines them up, in the given order, so that the last ends at `right`.
void PlaceButtonsAtRight(const std::vector<CWindow>& buttons, int right, int gap);

// Lines controls up, in the given order, in the middle of their parent. The second first sizes them to their captions.
void CenterInRow(const std::vector<CWindow>& controls, int gap);
void CenterButtons(const std::vector<CWindow>& buttons, int gap);

// The size of the whole window, frame and caption included, that has this client area.
CSize GetWindowSizeForClient(CWindow window, CSize client);
void SetClientSize(CWindow window, CSize client);

// The system's caption height, scaled to the screen like a layout metric; the fallback when the system does not say.
int GetScaledCaptionHeight(int fallback);

// Centres a dialog on the meeting-room product's display while that drives the client, else on its parent's monitor.
// Also makes it topmost.
void CenterDialogOnVardelMonitor(CWindow dialog);

} // namespace CorvaneClient
