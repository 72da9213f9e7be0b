// Makes the client's lists, choices and window positions last from one run to the next: it hands what is stored to the
// controllers once, and from then on writes each change of their models to the registry. It keeps no value itself.
// User-interface thread only.
#pragma once

#include "foundation/ModulePaths.h"
#include "models/application/AutoJoin.h"
#include "models/application/LanguageInfo.h"
#include "models/audio/AudioInfo.h"
#include "models/meeting/ConferenceInfo.h"
#include "models/meeting/SearchHistory.h"
#include "models/meeting/UserInfo.h"
#include "models/server/ConferenceServerConnection.h"
#include "models/server/MasterServerUserData.h"
#include "models/server/ServiceInfo.h"
#include "models/sharing/SharingSettings.h"
#include "models/video/VideoInfo.h"
#include "models/windows/WindowPosition.h"

#include <optional>

namespace CorvaneClient
{

class CControllerManager;

// What the load finds for the application object itself.
struct StoredApplicationSettings
{
    std::optional<bool> enableRemoteControlOnStart;
    bool connectionDataFound = false; // in the executable
};

class CExternalStorageView
{
public:
    // A one-touch share has a server of its own, so the executable is then not searched for one.
    CExternalStorageView(CControllerManager& manager, bool oneTouchShareRequested)
        : m_manager(manager), m_oneTouchShareRequested(oneTouchShareRequested)
    {
    }
    // Forgets the owner key if the local user owns the meeting.
    ~CExternalStorageView();

    // Once, when the global controllers exist. Each model is observed only after it has been filled, so that loading
    // writes nothing back.
    StoredApplicationSettings LoadAll(const std::wstring& executable = GetModuleFilePath());

private:
    // ExternalStorageView.cpp
    void LoadMeetingRoomSettings();
    void LoadUserNames();
    void LoadLanguage();
    void LoadShortcutPrompt();
    void LoadAudioSettings();
    void LoadVideoDevice();
    void LoadAccount();
    void LoadProxyWarnings();
    void LoadOwnerKey();
    void LoadSearchHistory();
    void StoreUserNames();
    void StoreLanguage(LanguageHint hint);
    void StoreShortcutPrompt();
    void StoreAudioSettings(AudioHint hint);
    void StoreGenericPhoneDetails();
    void StoreVideoDevice(VideoInfoHint hint);
    void StoreAccount(ServiceInfoHint hint);
    void StoreProxyWarnings(ConferenceServerDataHint hint);
    void StoreOwnerKey(ConferenceInfoHint hint);
    void StoreSearchHistory();
    bool IsMeetingRoomClient() const;

    // ExternalStorageViewServers.cpp. The load returns whether the executable carries connection data.
    bool LoadServerLists(const std::wstring& executable);
    void StoreServerLists(MasterServerUserDataHint hint);

    // ExternalStorageViewDesktop.cpp
    void LoadWindowPositions();
    void LoadSharingSettings();
    void StoreWindowPosition(WindowKind kind);
    void StoreSharingSettings(SharingSettingsHint hint);

    CControllerManager& m_manager;
    const bool m_oneTouchShareRequested;

    IMasterServerUserDataObserver m_servers{this, &CExternalStorageView::StoreServerLists};
    IUserInfoObserver m_user{this, &CExternalStorageView::StoreUserNames};
    IWindowPositionSavedObserver m_positions{this, &CExternalStorageView::StoreWindowPosition};
    ISharingSettingsObserver m_sharing{this, &CExternalStorageView::StoreSharingSettings};
    ILanguageObserver m_language{this, &CExternalStorageView::StoreLanguage};
    IAutoJoinObserver m_autoJoin{this, &CExternalStorageView::StoreShortcutPrompt};
    IAudioInfoObserver m_audio{this, &CExternalStorageView::StoreAudioSettings};
    IVideoInfoObserver m_video{this, &CExternalStorageView::StoreVideoDevice};
    IServiceInfoObserver m_account{this, &CExternalStorageView::StoreAccount};
    IConferenceServerConnectionDataObserver m_connection{this, &CExternalStorageView::StoreProxyWarnings};
    IConferenceInfoObserver m_conference{this, &CExternalStorageView::StoreOwnerKey};
    ISearchHistoryObserver m_searches{this, &CExternalStorageView::StoreSearchHistory};
};

struct StoredWindowPosition
{
    CRect rect;
    bool maximized = false;
};

// Reads "left top right bottom maximised" and fits the rectangle into the screen. Nothing unless all five are there.
std::optional<StoredWindowPosition> ParseWindowPosition(const std::wstring& text, const CRect& screen);

// The primary display's "Acceleration.Level", or a negative number when it cannot be read.
int GetHardwareAccelerationLevel();

} // namespace CorvaneClient
