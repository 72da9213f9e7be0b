// The telephone bridge: its window in the meeting panel, the owner's bridge details, the dial-out prompt, the dial
// button of a participant row and the telephone test.
#pragma once

// The green handset of the phone-conference window, 24 by 24.
#define IDB_BRIDGE_HANDSET 741

// The phone-conference window's controls.
#define IDC_PHONE_CODE_LABEL 8777
#define IDC_PHONE_DIAL_PARTICIPANT 2347

#define IDD_CHANGE_GENERIC_AUDIO 668
#define IDC_GENERIC_AUDIO_SHARE 2186
#define IDC_GENERIC_AUDIO_NUMBER 2188
#define IDC_GENERIC_AUDIO_CODE 2189
#define IDC_GENERIC_AUDIO_GROUP 2354
#define IDC_GENERIC_AUDIO_NUMBER_LABEL 2355
#define IDC_GENERIC_AUDIO_CODE_LABEL 2356

#define IDD_PROMPT_DIAL_OUT 664
#define IDC_DIAL_OUT_MESSAGE 2345
#define IDC_DIAL_OUT_LABEL 2346
#define IDC_DIAL_OUT_NUMBER 2174
#define IDC_DIAL_OUT_CHANGE 2306
#define IDC_DIAL_OUT_ICON 1078

// The menu of a participant row's dial button.
#define IDC_BRIDGE_BUTTON 2117
#define ID_DIAL_PARTICIPANT_NUMBER 32863
#define ID_PROMPT_FOR_NUMBER 32864

#define IDD_PSTN_TEST 611
#define IDC_PSTN_TEST_LABEL 2307
#define IDC_PSTN_TEST_NUMBER 2188
#define IDC_PSTN_TEST_CALL 2306
