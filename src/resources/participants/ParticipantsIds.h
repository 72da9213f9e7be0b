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

// The invitation button's envelope, 16 by 16.
#define IDI_INVITE 391

// The participant button of the tab: not connected (32 by 32); a person, with a grey chat balloon, with a green one
// when a message came, and a waiting microphone; the same four with an hourglass while viewers lag behind.
#define IDB_PARTICIPANTS_NOT_CONNECTED 596
#define IDB_PARTICIPANTS_CHAT 653
#define IDB_PARTICIPANTS 654
#define IDB_PARTICIPANTS_LAGGING 655
#define IDB_PARTICIPANTS_CHAT_LAGGING 656
#define IDB_PARTICIPANTS_NEW_CHAT 657
#define IDB_PARTICIPANTS_NEW_CHAT_LAGGING 658
#define IDB_PARTICIPANTS_REQUEST_LAGGING 659

// The participant pop-up's fold arrow: the chat is shown, or folded away.
#define IDB_FOLD_CHAT 643
#define IDB_UNFOLD_CHAT 644
#define IDC_POPUP_INVITE 2042
#define IDC_POPUP_KNOCK 222

// The question whether the participants come along to another meeting.
#define IDD_MOVE_PARTICIPANTS 605
#define IDC_MOVE_PARTICIPANTS_TEXT 2264
#define IDC_MOVE_PARTICIPANTS_YES 2265
#define IDC_MOVE_PARTICIPANTS_NO 2267
#define IDC_MOVE_PARTICIPANTS_ICON 2258
