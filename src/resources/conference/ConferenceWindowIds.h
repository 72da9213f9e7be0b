// The viewer's conference window and the leave-meeting question.
#pragma once

// The keys of the conference window, and the commands that they give.
#define IDR_CONFERENCE_ACCELERATORS 211
#define ID_CONFERENCE_PARTICIPANTS 32812
#define ID_CONFERENCE_SHARE_DESKTOP 32826
#define ID_CONFERENCE_ERASER 32828
#define ID_CONFERENCE_HIGHLIGHTER 32829
#define ID_CONFERENCE_CURSOR 32830
#define ID_CONFERENCE_PEN 32831
#define ID_CONFERENCE_FULL_SCREEN 32832
#define ID_CONFERENCE_AUDIO_PANEL 32833
#define ID_CONFERENCE_OPTIONS 32834
#define ID_CONFERENCE_AUDIO_WINDOW 32836

// Children of the conference window.
#define IDC_CONFERENCE_KNOCKING 222
#define IDC_CONFERENCE_SHARE_BUTTON 2203
#define IDC_CONFERENCE_TAB_HOLDER 4469
#define IDC_CONFERENCE_HELP_LINK 2394
#define IDC_COLLAPSE_THUMBNAILS 2379

// The collapse button's picture: while the thumbnails are large, and while they are small.
#define IDB_COLLAPSE_THUMBNAILS 672
#define IDB_EXPAND_THUMBNAILS 673

#define IDD_CONFIRM_EXIT 487
#define IDC_CONFIRM_EXIT_TEXT 2105
#define IDC_CONFIRM_EXIT_ICON 1078
#define IDC_CONFIRM_EXIT_END_FOR_ALL 2186
