// The meeting's menu, the tab, the toolbar and the balloons.
#pragma once

// The meeting's menu and its tools sub-menu, which replaces the placeholder item.
#define IDR_CONFERENCE_MENU 392
#define IDR_TOOLS_MENU 565

#define ID_MENU_SHARE 393
#define ID_MENU_TOOLS_PLACEHOLDER 395
#define ID_MENU_HELP 399
#define ID_MENU_EXIT 400
#define ID_MENU_ABOUT 448
#define ID_MENU_OPTIONS 32823
#define ID_MENU_FULL_SCREEN 32851
#define ID_MENU_ENABLE_REMOTE_CONTROL 32854
#define ID_MENU_REQUEST_REMOTE_CONTROL 32858
#define ID_MENU_EMAIL_INVITATION 32860
#define ID_MENU_SHARE_REGION 32872
#define ID_MENU_RAISE_HAND 32875

#define ID_TOOLS_MOUSE 401
#define ID_TOOLS_CUSTOMIZE_PEN 402
#define ID_TOOLS_ERASER 403
#define ID_TOOLS_POINTER 405
#define ID_TOOLS_PEN 407
#define ID_TOOLS_HIGHLIGHTER 409

// The drop-down arrow of a menu button: pointing down on a horizontal tab, right on a vertical one.
#define IDI_MENU_ARROW_DOWN 546
#define IDI_MENU_ARROW_RIGHT 549

// The close button of a balloon.
#define IDI_BALLOON_CLOSE 703

// The toolbar's button that calls the meeting's telephone bridge.
#define IDB_TOOLBAR_DIAL 645
