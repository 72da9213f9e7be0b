/*
 * Carries settings from the registry into the controllers at start-up and carries later model
 * changes back. LoadAll runs the load steps in turn. A typical step reads its values, passes them
 * to one controller and ends by subscribing the observer for that model. From then on a
 * notification calls the matching store method, which reads the new state through the same
 * observer and uses the hint, where it gets one, to pick the values to write. Load and store
 * methods form pairs that must agree on value names and on password handling. The destructor
 * relies on two of the subscriptions.
 */
#include "SharedViewCode/storage/ExternalStorageView.h"

#include "SharedViewCode/storage/StoredLists.h"
#include "SharedViewCode/storage/StoredValues.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/AutoJoinController.h"
#include "controllers/application/LanguageController.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/SearchHistoryController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/ServiceInfoController.h"
#include "controllers/video/VideoInfoController.h"
#include "foundation/Identifiers.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "registrations/RegistryNames.h"
#include "settings/NamedPreferences.h"
#include "settings/Registry.h"

namespace CorvaneClient
{
using namespace RegistryValue;

// An owner who leaves has no more use for the key. Before any join the owner and the local participant are both 0,
// which is no ownership, and the key stays for the meeting that it was given for.
CExternalStorageView::~CExternalStorageView()
{
    // Until LoadAll has run, neither observer has a model to read, so both subscription tests come
    // before the first use of the arrow. The zero goes straight to the registry and does not pass
    // through the controller.
    if (m_conference.IsSubscribed() && m_user.IsSubscribed() && m_conference->GetOwnerID() != 0 &&
        m_conference->GetOwnerID() == m_user->GetParticipantId())
        WriteStoredDWORD(kOwnerKey, 0);
}

// The return value carries just what the application object needs; everything else goes directly
// to the controllers.
StoredApplicationSettings CExternalStorageView::LoadAll(const std::wstring& executable)
{
    StoredApplicationSettings application;
    // The optional stays empty when nothing is stored, so the caller can tell "no choice made"
    // from a stored false.
    if (StoredValueExists(kEnableRemoteControlOnStart))
        application.enableRemoteControlOnStart = ReadStoredBool(kEnableRemoteControlOnStart);

    LoadMeetingRoomSettings();
    // True means that the executable carries connection data, even if its server was not used
    // because the file was old.
    application.connectionDataFound = LoadServerLists(executable);
    LoadUserNames();
    LoadWindowPositions();
    LoadSharingSettings();
    LoadLanguage();
    LoadShortcutPrompt();
    LoadAudioSettings();
    LoadVideoDevice();
    LoadAccount();
    LoadProxyWarnings();
    LoadOwnerKey();
    LoadSearchHistory();
    return application;
}

// Asks the application state model on each call and keeps no copy, so the answer follows the mode.
// The meeting-room client neither loads nor stores the generic phone details, and it does not
// store window positions.
bool CExternalStorageView::IsMeetingRoomClient() const
{
    return m_manager.GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom;
}

// These belong to the meeting-room product, and are never written.
void CExternalStorageView::LoadMeetingRoomSettings()
{
    CVardelIntegrationController& integration = *m_manager.GetVardelIntegrationController();
    // One flag picks the registry root for every preference below: the current user's for a
    // partner-branded product, the machine's otherwise. Mixing the two would combine settings of
    // different installations.
    const bool perUser = integration.GetModel().IsPartnerBranded();
    LogTrace(L"zb install dir %s", CPreferenceZorbelInstallDir(perUser).Get());
    LogTrace(L"Reading Zorbel preferences from [%s] = [%s]", perUser ? L"HKCU" : L"HKLM",
             CPreferenceZorbelPreferenceKey(perUser).Get());
    // The version is set in every case, unlike the four preferences below, which are passed on
    // only if they exist.
    integration.SetMeetingRoomVersion(CPreferenceZorbelVersion::ReadVersion(perUser));

    // Calls the setter only for a preference that exists, so a missing one leaves the controller's
    // value as it was and does not replace it with an empty text.
    const auto handOver = [&](const CStringPreference& preference, auto setter) {
        if (preference.Exists())
            setter(preference.Get());
    };
    handOver(CPreferenceZorbelRoomName(perUser), [&](const auto& name) { integration.SetRoomName(name); });
    handOver(CPreferenceZorbelCorvaneServer(perUser), [&](const auto& server) { integration.SetServer(server); });
    handOver(CPreferenceZorbelCorvaneAccessPassword(perUser),
             [&](const auto& password) { integration.SetAccessPassword(password); });
    handOver(CPreferenceZorbelCorvaneCreatePassword(perUser),
             [&](const auto& password) { integration.SetCreatePassword(password); });
}

// Fills the user model before m_user observes it. The destructor also reads the participant's
// number through m_user, so this subscription serves more than the storing of names.
void CExternalStorageView::LoadUserNames()
{
    CUserInfoController& user = *m_manager.GetUserInfoController();
    std::wstring name = ReadStoredString(kDefaultUserName);
    // A stored name of blanks alone counts as no name and gives way to the logged-on user's name.
    // If that is empty too, SetUserName is not called and the controller keeps what it has.
    if (Trim(name).empty())
        name = GetLoggedOnUserName();
    if (!name.empty())
        user.SetUserName(name);
    user.SetUserNameList(ReadUserNameList());
    m_user.Subscribe(&user);
}

// There is no hint to narrow the change, so each notification writes both the current name and the
// whole list.
void CExternalStorageView::StoreUserNames()
{
    WriteStoredString(kDefaultUserName, m_user->GetUserName());
    WriteUserNameList(m_user->GetUserNames());
}

void CExternalStorageView::LoadLanguage()
{
    CLanguageController& language = *m_manager.GetLanguageController();
    language.SetStoredLanguage(ReadStoredString(kLanguage));
    m_language.Subscribe(&language);
}

// Writes only when the stored choice itself has changed. During a one-touch share nothing is
// written, so a language chosen there does not replace the one kept for ordinary runs.
void CExternalStorageView::StoreLanguage(LanguageHint hint)
{
    if (hint == LanguageHint::Stored && !m_manager.GetOneTouchShareController()->GetModel().IsOneTouchShare())
        WriteStoredString(kLanguage, m_language->GetStoredLanguageName());
}

void CExternalStorageView::LoadShortcutPrompt()
{
    CAutoJoinController& autoJoin = *m_manager.GetAutoJoinController();
    // The default of true means that the prompt stays on until a choice has been stored.
    autoJoin.SetPromptToSaveShortcut(ReadStoredBool(kShortcutAsk, true));
    m_autoJoin.Subscribe(&autoJoin);
}

void CExternalStorageView::StoreShortcutPrompt()
{
    WriteStoredBool(kShortcutAsk, m_autoJoin->IsPromptToSaveShortcut());
}

void CExternalStorageView::LoadAudioSettings()
{
    CAudioInfoController& audio = *m_manager.GetAudioInfoController();
    audio.SetInputDeviceName(ReadStoredString(kAudioInputDeviceName));
    audio.SetOutputDeviceName(ReadStoredString(kAudioOutputDeviceName));
    // The audio window and, below, the sounds for participant events are on by default, so a first
    // run without stored values starts with both.
    audio.SetAudioWindowVisible(ReadStoredBool(kAutoShowAudioWindow, true));
    audio.SetAudioInputWizardRun(ReadStoredBool(kAudioInputWizardRun));
    audio.SetAudioOutputWizardRun(ReadStoredBool(kAudioOutputWizardRun));
    audio.SetMakeSoundForParticipantEvents(ReadStoredBool(kMakeSoundForParticipantEvents, true));
    // The meeting-room client skips these details here and in StoreGenericPhoneDetails. The two
    // tests belong together: with only one of them, that client would either overwrite values it
    // had not read or read values it does not maintain.
    if (!IsMeetingRoomClient())
        audio.SetGenericPhoneDetails(ReadStoredBool(kShowGenericAudio), ReadStoredString(kGenericPhoneNumber),
                                     ReadStoredPassword(kGenericPasscode));
    audio.SetRecentOwnPhoneNumbers(ReadPhoneNumbers(PhoneList::Own));
    audio.SetRecentParticipantPhoneNumbers(ReadPhoneNumbers(PhoneList::DialOut));
    m_audio.Subscribe(&audio);
}

// Each hint leads to the value or group that it names, so a changed check box does not cause the
// phone lists to be rewritten.
void CExternalStorageView::StoreAudioSettings(AudioHint hint)
{
    switch (hint)
    {
    case AudioHint::Device: {
        // The hint does not say which device changed, so the model is asked for the side. One
        // notification therefore stores one device: after a change of the microphone only the
        // input name is written.
        const AudioSide side = m_audio->GetLastChangedSide();
        return WriteStoredString(side == AudioSide::Input ? kAudioInputDeviceName : kAudioOutputDeviceName,
                                 m_audio->GetDeviceName(side));
    }
    case AudioHint::AudioWindowVisible:
        return WriteStoredBool(kAutoShowAudioWindow, m_audio->IsAudioWindowVisible());
    case AudioHint::InputWizardRun:
        // Having run a wizard is a one-way fact: the hint alone is enough to write true, and this
        // class does not write false for either wizard.
        return WriteStoredBool(kAudioInputWizardRun, true);
    case AudioHint::OutputWizardRun:
        return WriteStoredBool(kAudioOutputWizardRun, true);
    case AudioHint::SoundForParticipantEvents:
        return WriteStoredBool(kMakeSoundForParticipantEvents, m_audio->GetMakeSoundForParticipantEvents());
    case AudioHint::RecentOwnPhoneNumbers:
        return WritePhoneNumbers(PhoneList::Own, m_audio->GetRecentOwnPhoneNumbers());
    case AudioHint::RecentParticipantPhoneNumbers:
        return WritePhoneNumbers(PhoneList::DialOut, m_audio->GetRecentParticipantPhoneNumbers());
    case AudioHint::GenericPhoneDetails:
        return StoreGenericPhoneDetails();
    // Other audio changes concern the running session and leave the registry alone.
    default:
        return;
    }
}

void CExternalStorageView::StoreGenericPhoneDetails()
{
    if (IsMeetingRoomClient())
        return;
    WriteStoredBool(kShowGenericAudio, m_audio->GetShowGenericAudio());
    // The passcode goes through the password functions, as it does in LoadAudioSettings. Both
    // sides must use the same pair, or the stored text could not be read back.
    WriteStoredPassword(kGenericPasscode, m_audio->GetGenericPasscode());
    WriteStoredString(kGenericPhoneNumber, m_audio->GetGenericPhoneNumber());
}

// Every version reads the webcam's friendly name from the one value; the path beside it keeps two webcams of one model
// apart, and is ignored where it names a webcam of another name.
void CExternalStorageView::LoadVideoDevice()
{
    CVideoInfoController& video = *m_manager.GetVideoInfoController();
    video.RestoreDeviceSelection(ReadStoredString(kVideoDeviceName), ReadStoredString(kVideoDevicePath));
    m_video.Subscribe(&video);
}

// Name and path are written together on a change of selection. Writing only one would leave a path
// beside the name of another webcam, and the path would then be ignored at the next load.
void CExternalStorageView::StoreVideoDevice(VideoInfoHint hint)
{
    if (hint != VideoInfoHint::Selection)
        return;
    WriteStoredString(kVideoDeviceName, m_video->GetSelectedDeviceName());
    WriteStoredString(kVideoDevicePath, m_video->GetSelectedDevice());
}

void CExternalStorageView::LoadAccount()
{
    CServiceInfoController& account = *m_manager.GetServiceInfoController();
    account.SetAccountName(ReadStoredString(kAccountName));
    account.SetAccountPassword(ReadStoredPassword(kAccountPassword));
    m_account.Subscribe(&account);
}

// Account name and password change under one hint and are stored as a pair, so a new name is not
// left with the former account's password.
void CExternalStorageView::StoreAccount(ServiceInfoHint hint)
{
    if (hint != ServiceInfoHint::AccountChanged)
        return;
    WriteStoredString(kAccountName, m_account->GetAccountName());
    WriteStoredPassword(kAccountPassword, m_account->GetAccountPassword());
}

void CExternalStorageView::LoadProxyWarnings()
{
    CConferenceServerConnectionController& connection = *m_manager.GetConferenceServerConnectionController();
    connection.SetShowMeBehindProxyWarning(ReadStoredBool(kShowMeBehindProxyWarning, true));
    connection.SetShowOtherBehindProxyWarning(ReadStoredBool(kShowOtherBehindProxyWarning, true));
    // The observer attaches to the data model that the controller exposes, not to the controller
    // itself.
    m_connection.Subscribe(connection.GetDataModel());
}

// The two warnings are independent choices: each has its own hint and its own value, and other
// connection changes write nothing.
void CExternalStorageView::StoreProxyWarnings(ConferenceServerDataHint hint)
{
    if (hint == ConferenceServerDataHint::ShowMeBehindProxyWarning)
        WriteStoredBool(kShowMeBehindProxyWarning, m_connection->GetShowMeBehindProxyWarning());
    else if (hint == ConferenceServerDataHint::ShowOtherBehindProxyWarning)
        WriteStoredBool(kShowOtherBehindProxyWarning, m_connection->GetShowOtherBehindProxyWarning());
}

void CExternalStorageView::LoadOwnerKey()
{
    // The key makes its holder the owner of a meeting, so it stays out of the log.
    if (StoredValueExists(kOwnerKey))
        LogTrace(L"Found owner key");
    CConferenceInfoController& conference = *m_manager.GetConferenceInfoController();
    conference.SetOwnerKey(ReadStoredDWORD(kOwnerKey));
    // The destructor needs this subscription as well, since it compares the meeting's owner with
    // the local participant.
    m_conference.Subscribe(&conference);
}

// Conference changes other than the key itself are ignored. The key written here lasts until
// another replaces it or the destructor sets it to 0.
void CExternalStorageView::StoreOwnerKey(ConferenceInfoHint hint)
{
    if (hint == ConferenceInfoHint::OwnerKey)
        WriteStoredDWORD(kOwnerKey, m_conference->GetOwnerKey());
}

void CExternalStorageView::LoadSearchHistory()
{
    CSearchHistoryController& searches = *m_manager.GetSearchHistoryController();
    searches.LoadSearchHistory(ReadSearchHistory());
    m_searches.Subscribe(&searches);
}

// The whole history is written at each change, because a new search can shift the number of every
// item. WriteSearchHistory limits the count and removes leftovers.
void CExternalStorageView::StoreSearchHistory()
{
    WriteSearchHistory(m_searches->GetSearchHistory());
}

} // namespace CorvaneClient
