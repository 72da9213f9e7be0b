#pragma once
// Names of the registry keys and values that the client reads and writes. They are a stored format: do not change them.
// The client's own values live below ProductSettingsKey() (see ProductSettingsKey.h).

namespace RegistryKey
{

// The client's own key, and the endings that give one-touch share settings of its own.
inline constexpr wchar_t kProduct[] = L"SOFTWARE\\Quelm Technologies Inc.\\Corvane Data-Conferencing Software\\3.0";
inline constexpr wchar_t kHostedServiceSuffix[] = L" Tenvora";
inline constexpr wchar_t kSupportSessionSuffix[] = L" DoroduzIrivadu";

// Window positions, below the client's key.
inline constexpr wchar_t kConferenceWindow[] = L"ConferenceWindow";
inline constexpr wchar_t kClientDlg[] = L"ClientDlg";

// The mirror display driver.
inline constexpr wchar_t kMirrorDriver[] = L"SOFTWARE\\Quelm Technologies Inc.\\Mirror Driver";

// The meeting-room product and its hub.
inline constexpr wchar_t kZorbel[] = L"Software\\Quelm Technologies\\Quelm Zorbel\\";
inline constexpr wchar_t kZorbelInstallInformationSubkey[] = L"Install Information\\";
inline constexpr wchar_t kZorbelVersion11[] = L"SOFTWARE\\Quelm Technologies\\Quelm Zorbel\\Version 1.1\\Mirrel";
inline constexpr wchar_t kZorbelVersion20[] = L"SOFTWARE\\Quelm Technologies\\Quelm Zorbel\\Version 2.0\\Mirrel";
inline constexpr wchar_t kZorbelCorvaneSubkey[] = L"\\Corvane Data-Conferencing Software\\3.0";

// Where the board software is installed.
inline constexpr wchar_t kInkwoldInstallInformation[] =
    L"SOFTWARE\\Quelm Technologies\\Inkwold Software\\Install Information";
inline constexpr wchar_t kInkwoldSEInstallInformation[] =
    L"SOFTWARE\\Quelm Technologies\\Quelm Inkwold SE\\Install Information";
inline constexpr wchar_t kBoardDriversInstallInformation[] =
    L"SOFTWARE\\Quelm Technologies\\Quelm Board Drivers\\Install Information";

// Language choices shared by all Quelm products.
inline constexpr wchar_t kLanguage[] = L"Software\\Quelm Technologies\\Language";
inline constexpr wchar_t kLanguageSetup[] = L"Software\\Quelm Technologies\\Language Setup";
inline constexpr wchar_t kInkwoldLanguageSetup[] = L"Software\\Quelm Technologies\\Language Setup\\Inkwold";
inline constexpr wchar_t kBoardLanguageSetup[] = L"Software\\Quelm Technologies\\Language Setup\\Quelm Board";
inline constexpr wchar_t kZorbelLanguageSetup[] = L"Software\\Quelm Technologies\\Language Setup\\Zorbel";

} // namespace RegistryKey

namespace RegistryValue
{

// The application.
inline constexpr wchar_t kLogToFile[] = L"logtofile";
inline constexpr wchar_t kSilentlyAllowMultipleClients[] = L"SilentlyAllowMultipleClients";
inline constexpr wchar_t kLanguage[] = L"Language";
inline constexpr wchar_t kShortcutAsk[] = L"ShortcutAsk";
inline constexpr wchar_t kWhatsNew[] = L"WhatsNew";
inline constexpr wchar_t kUELogging[] = L"UELogging";
inline constexpr wchar_t kUEGUID[] = L"UEGUID";
// Where usage records go: "host" or "host:port", and the service's password in the protected form.
inline constexpr wchar_t kUsageStatisticsHost[] = L"UsageStatisticsHost";
inline constexpr wchar_t kUsageStatisticsPassword[] = L"UsageStatisticsPassword";
inline constexpr wchar_t kMakeSoundForParticipantEvents[] = L"MakeSoundForParticipantEvents";

// The user.
inline constexpr wchar_t kDefaultUserName[] = L"DefaultUserName";
inline constexpr wchar_t kDefaultUserInfoFormat[] = L"DefaultUserInfo%d";
inline constexpr wchar_t kAccountName[] = L"AccountName";
inline constexpr wchar_t kAccountPassword[] = L"AccountPassword";

// Servers.
inline constexpr wchar_t kMasterServerName[] = L"MasterServerName";
inline constexpr wchar_t kCreationPasswordClient[] = L"CreationPasswordClient";
inline constexpr wchar_t kAccessPasswordClient[] = L"AccessPasswordClient";
inline constexpr wchar_t kOwnerKey[] = L"OwnerKey";
inline constexpr wchar_t kPortIsSecondary[] = L"PortIsSecondary";
inline constexpr wchar_t kServerIP[] = L"ServerIP";
inline constexpr wchar_t kOptimizeServerConnection[] = L"OptimizeServerConnection";

// Proxies.
inline constexpr wchar_t kLastProxyServerHost[] = L"LastProxyServerHost";
inline constexpr wchar_t kLastProxyServerPort[] = L"LastProxyServerPort";
inline constexpr wchar_t kDisableLastProxyServerCheck[] = L"DisableLastProxyServerCheck";
inline constexpr wchar_t kShowMeBehindProxyWarning[] = L"ShowMeBehindProxyWarning";
inline constexpr wchar_t kShowOtherBehindProxyWarning[] = L"ShowOtherBehindProxyWarning";

// Sharing.
inline constexpr wchar_t kShareFullColor[] = L"ShareFullColor";
inline constexpr wchar_t kEnableRemoteControlOnStart[] = L"EnableRemoteControlOnStart";
inline constexpr wchar_t kRemoveDesktopOnShare[] = L"RemoveDesktopOnShare";
inline constexpr wchar_t kDesktopDraggingMode[] = L"DesktopDraggingMode";
inline constexpr wchar_t kDesktopPath[] = L"DesktopPath";
inline constexpr wchar_t kEnableMirrorDriver[] = L"EnableMirrorDriver";
inline constexpr wchar_t kEnableRedrawHooks[] = L"EnableRedrawHooks";
inline constexpr wchar_t kInstallCount[] = L"InstallCount";

// Audio and video.
inline constexpr wchar_t kAudioInputDeviceName[] = L"AudioInputDeviceName";
inline constexpr wchar_t kAudioOutputDeviceName[] = L"AudioOutputDeviceName";
inline constexpr wchar_t kAudioInputWizardRun[] = L"AudioInputWizardRun";
inline constexpr wchar_t kAudioOutputWizardRun[] = L"AudioOutputWizardRun";
inline constexpr wchar_t kAutoShowAudioWindow[] = L"AutoShowAudioWindow";
inline constexpr wchar_t kShowGenericAudio[] = L"ShowGenericAudio";
inline constexpr wchar_t kGenericPhoneNumber[] = L"GenericPhoneNumber";
inline constexpr wchar_t kGenericPasscode[] = L"GenericPasscode";
// The friendly name, as every version reads it; the path tells two webcams of that name apart.
inline constexpr wchar_t kVideoDeviceName[] = L"VideoDeviceName";
inline constexpr wchar_t kVideoDevicePath[] = L"VideoDevicePath";

// The meeting-room product.
inline constexpr wchar_t kZorbelRoomName[] = L"ZorbelRoomName";
inline constexpr wchar_t kZorbelCorvaneServer[] = L"ZorbelCorvaneServer";
inline constexpr wchar_t kZorbelCorvaneViewPass[] = L"ZorbelCorvaneViewPass";
inline constexpr wchar_t kZorbelCorvaneCreatePass[] = L"ZorbelCorvaneCreatePass";
inline constexpr wchar_t kEnableVirtualBoards[] = L"EnableVirtualBoards";
inline constexpr wchar_t kCurrentVersion[] = L"Current Version";

// The board software and the language setup.
inline constexpr wchar_t kInkwoldExePath[] = L"InkwoldExePath";
inline constexpr wchar_t kInkwoldSEExePath[] = L"InkwoldSEExePath";
inline constexpr wchar_t kDriversDirectory[] = L"Drivers Directory";
inline constexpr wchar_t kLanguageID[] = L"LanguageID";
inline constexpr wchar_t kHandwritingID[] = L"HandwritingID";
inline constexpr wchar_t kLanguagesFolder[] = L"LanguagesFolder";
inline constexpr wchar_t kLanguageSetupPath[] = L"Path";
inline constexpr wchar_t kEnablePseudoTranslation[] = L"EnablePseudoTranslation";
inline constexpr wchar_t kPseudoTranslation[] = L"PseudoTranslation";

} // namespace RegistryValue
