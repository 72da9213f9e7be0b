// The audio window, its pop-up and the audio buttons.
#pragma once

// 16 by 16 pictures. The tab's audio button has a small arrow at the bottom right: the microphone closed (also the
// audio window's microphone icon) or open, and the handset of a telephone bridge.
#define IDB_AUDIO_MIC_DEVICE 630
#define IDB_AUDIO_MIC_TALKING 631
#define IDB_AUDIO_SPEAKER 632
#define IDB_AUDIO_PHONE 666

// The microphone button of the audio window, one for each local state, 24 by 24.
#define IDB_AUDIO_OPEN_MIC 633
#define IDB_AUDIO_CLOSE_MIC 635
#define IDB_AUDIO_REQUEST_MIC 638
#define IDB_AUDIO_CANCEL_REQUEST 640

// The device menus: each holds one pop-up, which ends with the set-up wizard.
#define IDR_SPEAKER_POPUP 506
#define IDR_MICROPHONE_POPUP 507
#define ID_SPEAKER_SETUP_WIZARD 32821
#define ID_MICROPHONE_SETUP_WIZARD 32822
#define ID_NO_DEVICE_FOUND 32824
#define ID_FIRST_DEVICE_COMMAND 32877

// Controls of the audio window.
#define IDC_AUDIO_MIC_BUTTON 2113
#define IDC_AUDIO_ICON_BUTTON 2117
#define IDC_AUDIO_SPEAKER_BUTTON 2118
#define IDC_AUDIO_MIC_DEVICE_BUTTON 2119
#define IDC_AUDIO_SPEAKER_SLIDER 2120
#define IDC_AUDIO_MIC_SLIDER 2121
