// The participant list, raised hands and knocking.
#pragma once

// Microphone states on a participant row, 16 by 16.
#define IDB_MICROPHONE_CLOSED 634
#define IDB_MICROPHONE_OPEN 636
#define IDB_MICROPHONE_REQUESTED 637

// The hand of a row, and the raise-hand button of the tab: up while the hand is down, and down while it is up.
#define IDB_HAND_LOWER 685
#define IDB_HAND_ROW 686
#define IDB_HAND_RAISE 688
#define IDI_HAND_RAISED 702

// Knock notifications: knocking, let in, and turned away.
#define IDI_KNOCK 698
#define IDI_KNOCK_ALLOWED 699
#define IDI_KNOCK_REFUSED 700

// Controls of the rows and of the notification cells.
#define IDC_CHAT_ICON_BUTTON 2117
#define IDC_HAND_ICON_BUTTON 2381
#define IDC_KNOCK_ALLOW 1000
#define IDC_KNOCK_DENY 1001
#define IDC_KNOCK_BLOCK 1002
#define IDC_LOWER_HAND 1003

// The menu of a row's hand.
#define ID_LOWER_HAND 32876
