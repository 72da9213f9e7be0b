#pragma once
// The named window messages through which the client talks to other programs and to its own threads.
// The name is the whole contract with the other side, misspellings included.

#include "framework/Win32.h"

#include <atomic>
#include <string>

// Converts to the message's number. The name is registered when the number is first needed, so there is no start-up
// order to observe. Any thread may use it.
class RegisteredMessage
{
public:
    constexpr explicit RegisteredMessage(const wchar_t* name) : m_name(name) {}

    UINT Id() const;
    operator UINT() const { return Id(); }
    const wchar_t* Name() const { return m_name; }

private:
    const wchar_t* m_name;
    mutable std::atomic<UINT> m_id = 0;
};

// The name under which a message number was registered, for the log; empty for any other number.
std::wstring GetRegisteredMessageName(UINT message);

// Packed rectangles and points are described in PackedGeometry.h.

// From the partner programs to the communication window.
inline const RegisteredMessage uiShareRectangle_G{L"CORVANE_ShareRectangle"};   // packed rectangle
inline const RegisteredMessage uiShareRectangle2_G{L"CORVANE_ShareRectangle2"}; // packed rectangle
inline const RegisteredMessage uiStopSharing_G{L"CORVANE_StopSharing"};
// StopSharing2: packed rectangle; an empty one stops all sharing.
inline const RegisteredMessage uiStopSharing2_G{L"CORVANE_StopSharing2"};
inline const RegisteredMessage uiJoinConference_G{L"CORVANE_JoinConference"};
inline const RegisteredMessage uiCreateConference_G{L"CORVANE_CreateConference"}; // opens the rename dialog
inline const RegisteredMessage uiQuitApp_G{L"CORVANE_QuitApp"}; // lParam: how to quit; also sent between clients
inline const RegisteredMessage uiMoveConferenceWindow_G{L"CORVANE_MoveConferenceWindow"}; // packed rectangle
inline const RegisteredMessage uiShowConferenceWindow_G{L"CORVANE_ShowConferenceWindow"}; // packed rectangle
inline const RegisteredMessage uiHideConferenceWindow_G{L"CORVANE_HideConferenceWindow"}; // packed rectangle
inline const RegisteredMessage uiToolTipPoint_G{L"CORVANE_ToolTipPoint"};                 // wParam: packed point
inline const RegisteredMessage uiSendAllInfo_G{L"CORVANE_SendAllInfo"};
// SupportsFeatureResponse: wParam: feature, lParam: supported.
inline const RegisteredMessage uiSupportsFeatureResponse_G{L"CORVANE_SupportsFeatureResponse"};
inline const RegisteredMessage uiChangeGenericAudioSettings_G{L"CORVANE_ChangeGenericAudioSettings"};
inline const RegisteredMessage uiOpenMic_G{L"CORVANE_OpenMic"};
inline const RegisteredMessage uiToggleRaiseHand_G{L"CORVANE_ToggleRaiseHand"};

// Both ways: a partner shows or hides a window, and the client reports each change. lParam is 1 for visible.
inline const RegisteredMessage uiShowParticipantList_G{L"CORVANE_ShowParticipantList"};
inline const RegisteredMessage uiShowAudioPopup_G{L"CORVANE_ShowAudioPopup"};
inline const RegisteredMessage uiShowVideoPopup_G{L"CORVANE_ShowVideoPopup"};
inline const RegisteredMessage uiShowOptions_G{L"CORVANE_ShowOptions"};

// To the partner programs, with a flag in lParam.
inline const RegisteredMessage uiEnableCollaborateMenu_G{L"CORVANE_EnableCollaborateMenu"};
inline const RegisteredMessage uiAmITheOwner_G{L"CORVANE_AmITheOwner"};
inline const RegisteredMessage uiEnableSharing_G{L"CORVANE_EnableSharing"};
inline const RegisteredMessage uiEnableAnnotation_G{L"CORVANE_EnableAnnotation"};
inline const RegisteredMessage uiEnableVideo_G{L"CORVANE_EnableVideo"};
inline const RegisteredMessage uiEnableAudio_G{L"CORVANE_EnableAudio"};
inline const RegisteredMessage uiEnableRaiseHand_G{L"CORVANE_EnableRaiseHand"};
inline const RegisteredMessage uiEnableRenameConfNamePassword_G{L"CORVANE_EnableRenameConfNamePassword"};
inline const RegisteredMessage uiAudioConfEnabled_G{L"CORVANE_AudioConfEnabled"};
inline const RegisteredMessage uiEnableMicButton_G{L"CORVANE_EnableMicButton"};
inline const RegisteredMessage uiPresenterConnection_G{L"CORVANE_PresenterConnection"};
inline const RegisteredMessage uiShowMicButotn_G{L"CORVANE_ShowMicButotn"}; // partners expect this spelling

// To the partner programs, with other parameters.
inline const RegisteredMessage uiConferenceType_G{L"CORVANE_ConferenceType"}; // wParam: type
// ServerConnection: lParam: 0 lost, 1 connected, 2 exiting.
inline const RegisteredMessage uiServerConnection_G{L"CORVANE_ServerConnection"};
inline const RegisteredMessage uiNumberOfParticipants_G{L"CORVANE_NumberOfParticipants"};     // lParam: count
inline const RegisteredMessage uiSupportsFeatureRequest_G{L"CORVANE_SupportsFeatureRequest"}; // wParam: feature
// VersionInfo: wParam: MAKELONG(major, minor), lParam: build.
inline const RegisteredMessage uiVersionInfo_G{L"CORVANE_VersionInfo"};
inline const RegisteredMessage uiSendEmailRequest_G{L"CORVANE_SendEmailRequest"};
// ShowGenericAudioMenuItem: wParam: not the owner.
inline const RegisteredMessage uiShowGenericAudioMenuItem_G{L"CORVANE_ShowGenericAudioMenuItem"};
inline const RegisteredMessage uiUpdateMicStatus_G{L"CORVANE_UpdateMicStatus"}; // lParam: microphone state

// Data identifiers (dwData) of WM_COPYDATA blocks.
inline const RegisteredMessage uiPresenterInfo_G{L"CORVANE_PresenterInfo"};
inline const RegisteredMessage uiAdditionalPresenterDisplayInfo_G{L"CORVANE_AdditionalPresenterDisplayInfo"};
inline const RegisteredMessage uiServerConnectedTo_G{L"CORVANE_ServerConnectedTo"};
inline const RegisteredMessage uiConferenceNameAndPassword_G{L"CORVANE_ConferenceNameAndPassword"};
inline const RegisteredMessage uiEmailText_G{L"CORVANE_EmailText"};
inline const RegisteredMessage uiMoveToConference_G{L"CORVANE_MoveToConference"}; // between clients

// Reserved names of the partner protocol; the client neither sends nor handles them.
inline const RegisteredMessage uiSecondaryMenuHandler_G{L"CORVANE_SecondaryMenuHandler"};
inline const RegisteredMessage uiRemoteControlEnabled_G{L"CORVANE_RemoteControlEnabled"};
inline const RegisteredMessage uiRemoteControlInSession_G{L"CORVANE_RemoteControlInSession"};
inline const RegisteredMessage uiRemoteControlController_G{L"CORVANE_RemoteControlController"};
inline const RegisteredMessage uiReadyToShare_G{L"CORVANE_ReadyToShare"};

// Inside the client.
// KeyHooksMonitorMsg: lParam: 0 a key, 1 Esc, 2 mouse or pen.
inline const RegisteredMessage uiKeyHooksMonitorMsg_G{L"CORVANE_KeyHooksMonitorMsg"};
inline const RegisteredMessage uiKeyHooksEndMsg_G{L"CORVANE_KeyHooksEndMsg"}; // thread message
inline const RegisteredMessage uiHideAcetateMsg_G{L"CORVANE_HideAcetateMsg"};
inline const RegisteredMessage uiSetTopMostMsg_G{L"CORVANE_SetTopMostMsg"};
// DoWindowIntersection: wParam: window, lParam: event.
inline const RegisteredMessage uiDoWindowIntersection_G{L"CORVANE_DoWindowIntersection"};
inline const RegisteredMessage uiVFWFrameReady_G{L"VFWFrameReady"};
inline const RegisteredMessage uiDirectShowFrameReady_G{L"DirectShowFrameReady"};
inline const RegisteredMessage uiVideoDataReady_G{L"VideoDataReady"};
inline const RegisteredMessage uiQBSDKNewMessage_G{L"QBSDK_NEW_MESSAGE"}; // wParam: tick count

// The board software.
inline const RegisteredMessage uiAutoCapture_G{L"QuelmAutoCapture"}; // wParam: 2 completed, 3 acetate dismissed
// AreYouAQuelmBoard: wParam: uiBoardPenMessage_G, lParam: asking window.
inline const RegisteredMessage uiAreYouAQuelmBoard_G{L"ARE_YOU_A_QUELMBOARD"};
inline const RegisteredMessage uiBoardAlive_G{L"BOARDALIVE"}; // lParam: the board service's window
inline const RegisteredMessage uiBoardPenMessage_G{L"CorvaneBoardPenMessage"};

// To the sibling tools.
inline const RegisteredMessage uiBoareDuvizePaste_G{L"RO_RUVER_EDEZID_EVOZI"}; // wParam: tool command
inline const RegisteredMessage uiDuvizeHaveSavedAnnotations_G{L"DUVIZE_HAVE_SAVED_ANNOTATIONS"};
inline const RegisteredMessage uiDuvizeHaveClearedAnnotations_G{L"DUVIZE_HAVE_CLEARED_ANNOTATIONS"};
inline const RegisteredMessage uiDuvizeClearRestore_G{L"DUVIZE_CLEAR_RESTORE"};
inline const RegisteredMessage uiDuvizeSetCurrentTool_G{L"DUVIZE_SET_CURRENT_TOOL"};          // wParam: tool
inline const RegisteredMessage uiDuvizeSetCurrentPenColor_G{L"DUVIZE_SET_CURRENT_PEN_COLOR"}; // wParam: colour
// DuvizeSetCurrentPenThickness: wParam: thickness.
inline const RegisteredMessage uiDuvizeSetCurrentPenThickness_G{L"DUVIZE_SET_CURRENT_PEN_THICKNESS"};
inline const RegisteredMessage uiDuvizeSetUseBoardSdk_G{L"DUVIZE_SET_USE_BOARD_SDK"}; // wParam: flag
inline const RegisteredMessage uiOstrelChangeSettingsMsg_G{L"OSTREL_ChangeSettingsMsg"};
inline const RegisteredMessage uiPellianChangeSettingsMsg_G{L"PELLIAN_ChangeSettingsMsg"};
inline const RegisteredMessage uiFtCloseCollapsed_G{L"FT_CLOSE_COLLAPSED"};
inline const RegisteredMessage uiQbUnlockApp_G{L"QB_UNLOCK_APP"}; // wParam: flag

// To the top bar: the client has finished a mode change.
inline const RegisteredMessage uiCorporateModeChange_G{L"QuelmCorporateModeChange"}; // wParam: monitor

// Broadcast between Quelm programs when the language changes, and when the pseudo-translation hot key becomes free.
inline const RegisteredMessage uiActivateOtherLanguage_G{L"ACTIVATEOTHERLANGUAGE"};
inline const RegisteredMessage uiHotKeyOwnerIsExiting_G{L"HotKeyOwnerIsExiting"};
