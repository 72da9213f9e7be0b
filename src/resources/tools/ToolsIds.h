// The annotation tools of the tab, and the dialog that configures the pen.
#pragma once

// The pen button's pictures for the highlighter and the eraser, 16 by 16; the pen and the pointer are in common/.
#define IDB_TOOL_ERASER 646
#define IDB_TOOL_HIGHLIGHTER 648

// The pen's colour, width and transparency.
#define IDD_CONFIGURE_TOOL 154
#define IDC_TOOL_TRANSPARENT 1045
#define IDC_TOOL_SWATCH_GRID 1052
#define IDC_TOOL_SAMPLE 1057
#define IDC_TOOL_WIDTH 1116
#define IDC_TOOL_COLOR 1117
#define IDC_TOOL_MORE_COLORS 1118
#define IDC_TOOL_COLOR_GROUP 2234
#define IDC_TOOL_WIDTH_GROUP 2235
#define IDC_TOOL_EFFECTS_GROUP 2236
#define IDC_TOOL_SAMPLE_GROUP 2237
