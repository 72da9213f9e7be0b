// The shared desktop's windows: the participants' pointers and the mouse cursors over a shared display.
#pragma once

// A pointer in each direction, light and dark (highlighted), and the ring that marks one being turned; 48 by 48.
#define IDI_POINTER_UP 167
#define IDI_POINTER_LEFT 168
#define IDI_POINTER_RIGHT 169
#define IDI_POINTER_DOWN 170
#define IDI_POINTER_RING 171
#define IDI_POINTER_DARK_DOWN 271
#define IDI_POINTER_DARK_LEFT 272
#define IDI_POINTER_DARK_RIGHT 273
#define IDI_POINTER_DARK_UP 275

// Mouse cursors over a shared display.
#define IDC_CURSOR_PEN 159
#define IDC_CURSOR_ERASER 160
#define IDC_CURSOR_HIGHLIGHTER 176
#define IDC_CURSOR_NOT_ALLOWED 183
#define IDC_CURSOR_OTHERS_POINTER 386
#define IDC_CURSOR_LOCKED 418
