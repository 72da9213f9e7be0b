// Pictures that several features show.
#pragma once

// The product's icon: for the program and its tab, for dialog templates, and for windows and notifications.
#define IDI_CORVANE 128
#define IDI_CORVANE_DIALOG 571
#define IDI_CORVANE_WINDOW 573

// The logo: 32 by 32 as a PNG and as an icon; on the meeting panel 105 by 204 and 156 by 300.
#define IDB_LOGO 604
#define IDI_LOGO 605
#define IDB_PANEL_LOGO 540
#define IDB_PANEL_LOGO_LARGE 561

#define IDI_CONNECTED 602
#define IDI_NOT_CONNECTED 603

// PNG images for buttons.
#define IDB_TOOL_POINTER 647
#define IDB_TOOL_PEN 649

// Animated GIFs, 16 and 32 pixels square.
#define IDR_SPINNER_SMALL 695
#define IDR_SPINNER 696
