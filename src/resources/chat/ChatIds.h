// The chat window and its conversation commands.
#pragma once

// Tab icons: no unread message, and an unread one.
#define IDI_CHAT_READ 557
#define IDI_CHAT_UNREAD 558

#define IDB_CHAT_CLOSE_CONVERSATION 650
#define IDB_CHAT_ROW 651

#define IDC_CHAT_CLOSE_BUTTON 2117

// The dialog that closes conversations.
#define IDD_CLOSE_CONVERSATIONS 580
#define IDC_CLOSE_CONVERSATIONS_OK 210
#define IDC_CLOSE_CONVERSATIONS_CANCEL 2247
#define IDC_CLOSE_CONVERSATIONS_LIST 2176

// The menu of a row's chat button.
#define ID_CHAT_ADD_PARTICIPANT 576
#define ID_CHAT_NEW_CONVERSATION 32848
#define ID_CHAT_CLOSE_FROM_LIST 32852
#define ID_CHAT_CLOSE_ALL 32853
