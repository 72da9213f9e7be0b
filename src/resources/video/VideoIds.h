// The webcam windows: the video window with its tiles and controls panel, and the webcam button.
#pragma once

// The webcam, without and with the mark of a shared one: 16 and 24 pixels.
#define IDB_WEBCAM 622
#define IDB_WEBCAM_LARGE 623
#define IDB_WEBCAM_SHARING 624
#define IDB_WEBCAM_SHARING_LARGE 625

// The controls panel, 16 by 16. The hide picture is a red square with a cross; the number that other windows know
// for it holds the chat's round close mark here, so it has one of its own.
#define IDB_VIDEO_HIDE 740
#define IDB_VIDEO_SELECT_WEBCAM 715
#define IDB_VIDEO_EXPANDED_VIEW 719
#define IDB_VIDEO_HORIZONTAL 721
#define IDB_VIDEO_VERTICAL 725
#define IDB_VIDEO_FILMSTRIP_VIEW 729

// The corner of a tile in the expanded view: into the thumbnail band (24) and out of it (16).
#define IDB_VIDEO_TO_THUMBNAIL 724
#define IDB_VIDEO_FROM_THUMBNAIL 717

// The video window's size grip, 12 by 12.
#define IDB_VIDEO_SIZE_GRIP 682

// The controls panel's buttons.
#define IDC_VIDEO_HIDE 2389
#define IDC_VIDEO_ORIENTATION 2390
#define IDC_VIDEO_VIEW 2391
#define IDC_VIDEO_SHARE 2392
#define IDC_VIDEO_SELECT 2393

// The device menu: the placeholder without a webcam, then one item for each.
#define ID_VIDEO_NO_DEVICE 5000
#define ID_VIDEO_FIRST_DEVICE 5001
