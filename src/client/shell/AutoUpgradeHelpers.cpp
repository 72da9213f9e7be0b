#include "client/shell/AutoUpgradeHelpers.h"

#include "SharedViewCode/ClientConnection.h"
#include "client/shell/ClientApp.h"
#include "client/shell/ProgressWnd.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/MasterServerUserDataController.h"
#include "controllers/server/ProtocolDefinitionController.h"
#include "controls/ClientMessageBoxes.h"
#include "foundation/FileVersionInfo.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ModulePaths.h"
#include "foundation/Paths.h"
#include "foundation/PublisherSignature.h"
#include "foundation/ServerAddress.h"
#include "foundation/UserFolders.h"
#include "framework/WinApp.h"
#include "localisation/LocalizedString.h"
#include "protocol/SessionMessages.h"
#include "registrations/ProductConstants.h"
#include "registrations/ProductSettingsKey.h"
#include "registrations/RegistryNames.h"
#include "resources/shell/ShellIds.h"
#include "settings/NamedPreferences.h"
#include "settings/Registry.h"

#include <cstdio>

namespace CorvaneClient
{
namespace
{
constexpr std::uint32_t kNewProtocolCode = 99;
constexpr int kIntegrationMinimumMajor = 3;
constexpr int kIntegrationMinimumMinor = 3;
constexpr CVersion kCompatibilityMinimum(4, 5, 0, 262); // reads 4.5.262.0
constexpr CVersion kNegotiationMinimum(4, 3, 0, 0);
constexpr std::uint32_t kDownloadBlockSize = 5000;
constexpr int kKilobyteShift = 10;
constexpr int kProgressBar = 1;
constexpr int kOldClientMajor = 1;
constexpr int kOlderClientMajor = 2;
constexpr int kOlderClientMinor = 0;
constexpr size_t kVersionSuffixLength = 3; // "3.0" at the end of the product key
constexpr wchar_t kServerPlatform[] = L"Windows Server";
constexpr wchar_t kCoordinatorIP[] = L"CoordinatorIP";

CControllerManager& Controllers()
{
    return *g_pControllerManager;
}

bool IsIntegrationRequestActive()
{
    return Controllers().GetVardelIntegrationController()->GetModel().GetIntegrationMode() != IntegrationMode::None;
}

void SetMasterServerNotConnected()
{
    Controllers().GetMasterServerConnectionController()->HandleSetConnectionState(MasterServerState::NotConnected);
}

std::wstring GetDownloadFailureText()
{
    return LoadLocalizedString(
        L"Cannot download the updated client from this server. Please select a different server.");
}

void ShowDownloadFailure()
{
    Controllers().GetSimpleMessageController()->ShowErrorMessage(GetDownloadFailureText(), kProductSoftwareName);
}

std::wstring GetVersionDataClientPath(const CVersion& version)
{
    std::wstring folder;
    EnsureVersionDataFolder(folder, version);
    return folder + kClientFileName;
}

std::wstring GetInPlaceCopyPath()
{
    return GetModuleDirectory() + L"\\" + kClientCopyFileName;
}

void DeleteDownload(FILE*& file, const std::wstring& path)
{
    if (file)
        fclose(std::exchange(file, nullptr));
    DeleteFileW(path.c_str());
}

void LoadServerDefinition(const CProtocolNegotiationMessage& answer, ServerVersionOutcome& outcome)
{
    outcome.negotiationText2 = answer.text2;
    outcome.negotiationText3 = answer.text3;
    if (!answer.protocolDocument.empty())
        Controllers().GetServerProtocolDefinitionController()->SetFromXml(answer.protocolDocument);
}

bool IsBelowIntegrationMinimum(const libSecureSockets::ServerVersion& version)
{
    return version.major < kIntegrationMinimumMajor ||
           (version.major == kIntegrationMinimumMajor && version.minor < kIntegrationMinimumMinor);
}

// The first query's answer, from a server that knows no other.
int RefuseOrUpgradeFromOldServer(CClientConnection& connection, std::uint32_t code, ServerVersionOutcome& outcome)
{
    if (IsIntegrationRequestActive())
    {
        LogError(L"Vardel cannot connect to a server with version earlier than 3.3");
        ShowServerTooOldMessage(connection);
        return kNegotiationRefused;
    }
    const CVersion& client = kClientVersion;
    LogTrace(L"Incompatible server version detected. Client version %d.%d.%d.%d attempting to connect to server "
             L"version 1.0.0.%d",
             client.GetMajor(), client.GetMinor(), client.GetRevision(), client.GetBuild(), code);
    outcome.majorToChange = kOldClientMajor;
    outcome.minorToChange = 0;
    outcome.serverVersion = CVersion(kOldClientMajor, 0, static_cast<int>(code), 0);
    return kNegotiationUpgrade;
}

int Negotiate(CClientConnection& connection, ServerVersionOutcome& outcome)
{
    CProtocolNegotiationMessage request(Controllers().GetProtocolDefinitionController()->GetModel().GetXml());
    CProtocolNegotiationMessage answer;
    std::wstring error;
    if (!connection.SendAndWait(request, &answer, error))
    {
        LogError(L"couldn't call ProtocolNegotiationMessage");
        ExitWithServerConnectionProblem(connection, error);
        return kNegotiationRefused;
    }
    LoadServerDefinition(answer, outcome);
    return static_cast<int>(answer.result);
}

bool IsSignedLikeThisClient(const std::wstring& path)
{
    return VerifyPublisherSignature(path);
}

// The server told its version over the encrypted link, and the file came over plain HTTP: another client of the
// publisher's, older or newer, or another of its programs, is not taken for the client of that version.
bool IsTheClientAskedFor(const std::wstring& path, const CVersion& version)
{
    // A version resource lists the revision before the build.
    const FileVersion wanted{static_cast<DWORD>(MAKELONG(version.GetMinor(), version.GetMajor())),
                             static_cast<DWORD>(MAKELONG(version.GetBuild(), version.GetRevision()))};
    return IsFileOfNameAndVersion(path, GetFileInternalName(GetModuleFilePath()).value_or(std::wstring()), wanted);
}

enum class DownloadResult
{
    Whole,
    Short,
    ReadFailed,
    Cancelled,
};

// The file in blocks, with the progress window.
DownloadResult ReceiveBlocks(CClientConnection& download, FILE* file, std::uint32_t size)
{
    const std::uint32_t blocks = (size + kDownloadBlockSize - 1) / kDownloadBlockSize;
    CProgressWnd progress(Controllers().GetMainWindowHandle(), LoadLocalizedString(L"Upgrading Client"),
                          FormatLocalized(L"Downloading a new version of the client: %d KB.", size >> kKilobyteShift),
                          0, static_cast<int>(blocks),
                          LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_UPGRADE)), 0, true);
    std::uint64_t total = 0;
    for (std::uint32_t block = 0; block < blocks; ++block)
    {
        libSecureSockets::Bytes data;
        std::wstring error;
        const std::uint32_t wanted = std::min(size - kDownloadBlockSize * block, kDownloadBlockSize);
        if (!download.ReadDownloadData(data, wanted, error))
            return DownloadResult::ReadFailed;
        if (progress.IsCancelled())
            return DownloadResult::Cancelled;
        if (!data.empty() && fwrite(data.data(), 1, data.size(), file) != data.size())
            return DownloadResult::Short;
        total += data.size();
        progress.SetPos(static_cast<int>(block), kProgressBar);
        DispatchPendingMessages();
    }
    return total == size ? DownloadResult::Whole : DownloadResult::Short;
}
} // namespace

ServerVersionCheck CheckServerVersionAndUpgrade(CClientConnection& connection, bool onStartingServer)
{
    ServerVersionOutcome outcome;
    const int negotiated = NegotiateServerVersion(connection, outcome);
    if (negotiated == kNegotiationRefused)
        return ServerVersionCheck::Stop;
    if (negotiated != kNegotiationUpgrade)
        return ServerVersionCheck::Continue;
    if (!onStartingServer)
        return ServerVersionCheck::UseStartingServer;
    UpgradeClient(connection, outcome.majorToChange, outcome.minorToChange, outcome.serverVersion);
    return ServerVersionCheck::Stop;
}

int NegotiateServerVersion(CClientConnection& connection, ServerVersionOutcome& outcome)
{
    std::uint32_t code = 0;
    std::wstring error;
    if (!connection.GetServerVersion(code, error))
    {
        LogError(L"couldn't call qcs_get_version");
        ExitWithServerConnectionProblem(connection, error);
        return kNegotiationRefused;
    }
    if (code != kNewProtocolCode)
        return RefuseOrUpgradeFromOldServer(connection, code, outcome);

    libSecureSockets::ServerVersion server;
    if (!connection.GetServerVersion2(server, error))
    {
        LogError(L"couldn't call corvane_get_version2");
        ExitWithServerConnectionProblem(connection, error);
        return kNegotiationRefused;
    }
    if (IsIntegrationRequestActive() && IsBelowIntegrationMinimum(server))
    {
        LogError(L"Vardel cannot connect to a server with version earlier than 3.3");
        ShowServerTooOldMessage(connection);
        return kNegotiationRefused;
    }

    const CVersion& client = kClientVersion;
    const bool sameMajorMinor =
        static_cast<int>(server.major) == client.GetMajor() && static_cast<int>(server.minor) == client.GetMinor();
    outcome.majorToChange = sameMajorMinor ? -1 : static_cast<int>(server.major);
    outcome.minorToChange = sameMajorMinor ? -1 : static_cast<int>(server.minor);
    outcome.serverVersion = CVersion(static_cast<int>(server.major), static_cast<int>(server.minor),
                                     static_cast<int>(server.build), static_cast<int>(server.revision));

    CProtocolDefinitionController& serverDefinition = *Controllers().GetServerProtocolDefinitionController();
    serverDefinition.Reset();
    serverDefinition.SetApplicationVersion(outcome.serverVersion);
    serverDefinition.SetPlatform(kServerPlatform);

    if (outcome.serverVersion < kCompatibilityMinimum)
    {
        const CVersion& found = outcome.serverVersion;
        LogTrace(L"Incompatible server version detected. Client version %d.%d.%d.%d attempting to connect to server "
                 L"version %d.%d.%d.%d",
                 client.GetMajor(), client.GetMinor(), client.GetRevision(), client.GetBuild(), found.GetMajor(),
                 found.GetMinor(), found.GetRevision(), found.GetBuild());
        return kNegotiationUpgrade;
    }
    return outcome.serverVersion >= kNegotiationMinimum ? Negotiate(connection, outcome) : 0;
}

bool UpgradeClient(CClientConnection& connection, int majorToChange, int minorToChange, const CVersion& serverVersion)
{
    const CVersion& client = kClientVersion;
    LogTrace(L"Current version %d.%d.%d.%d. Need to upgrade to %d.%d.%d.%d. MajorToChange %d MinorToChange %d",
             client.GetMajor(), client.GetMinor(), client.GetRevision(), client.GetBuild(), serverVersion.GetMajor(),
             serverVersion.GetMinor(), serverVersion.GetRevision(), serverVersion.GetBuild(), majorToChange,
             minorToChange);

    std::wstring path;
    bool downloadedNow = true;
    if (!ObtainClientForVersion(connection, serverVersion, path, downloadedNow))
        return true;

    if (!IsSignedLikeThisClient(path) || !IsTheClientAskedFor(path, serverVersion))
    {
        LogError(L"The client at %s is not this client's publisher's client of that version; it is deleted", path);
        DeleteFileW(path.c_str());
        ShowDownloadFailure();
        return true;
    }

    if (!g_clientApp || !g_clientApp->LaunchNewClient(path, CanUpgradeInPlace(), !downloadedNow))
    {
        LogError(L"The new client %s could not be started; this one goes on", path);
        ShowDownloadFailure();
        return true;
    }
    HandOverServerToNewClient(connection, majorToChange, minorToChange);
    connection.Close();
    Controllers().GetExitController()->SetExitState(ExitCode::Quit);
    return true;
}

bool ObtainClientForVersion(CClientConnection& connection, const CVersion& version, std::wstring& path,
                            bool& downloadedNow)
{
    path = GetVersionDataClientPath(version);
    if (!IsClientDownloadNeeded(path, version))
    {
        downloadedNow = false;
        return true;
    }
    const bool moved = Controllers().GetVardelIntegrationController()->GetModel().IsMovedFromOtherInstance();
    path = moved ? GetTempDownloadClientPath() : GetAutoUpgradePath();
    if (!IsClientDownloadNeeded(path, version))
    {
        downloadedNow = false;
        return true;
    }
    if (!DownloadAutoUpgradeFile(connection, path))
        return false;
    LogTrace(L"Downloaded client to %s", path);
    return true;
}

bool IsClientDownloadNeeded(const std::wstring& path, const CVersion& version)
{
    if (CanUpgradeInPlace() || !FileExists(path))
        return true;
    const auto [high, low] = GetFileVersionNumbers(path).value_or(FileVersion());
    // A version resource lists the revision before the build.
    if (CVersion(HIWORD(high), LOWORD(high), LOWORD(low), HIWORD(low)) == version)
    {
        LogTrace(L"We already have the client at the download path: %s", path);
        return false;
    }
    return true;
}

bool DownloadAutoUpgradeFile(CClientConnection& connection, const std::wstring& path)
{
    LogTrace(L"DownloadAutoUpgradeFile to %s", path);
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
    {
        LogError(L"Couldn't open '%s' to write upgraded client. GLE %d", path, GetLastError());
        return false;
    }

    CClientConnection download;
    std::uint32_t size = 0;
    std::wstring error;
    // The socket library needs a window to own its proxy questions, also before the first one of the client's.
    const HWND mainWindow = Controllers().GetMainWindowHandle();
    const bool opened = download.ConnectForDownload(
        mainWindow ? mainWindow : GetMessageBoxParent(), connection.GetServerName(), connection.GetServerPort(),
        kClientFileName, ProductSettingsKey(), size, error, !connection.IsHTTPTunneling());
    // An empty file is no client.
    if (!opened || size == 0)
    {
        DeleteDownload(file, path);
        ShowDownloadFailure();
        LogError(L"Can't find client to download.");
        return false;
    }

    const DownloadResult result = ReceiveBlocks(download, file, size);
    download.Close();
    fclose(std::exchange(file, nullptr));
    LogTrace(L"Downloaded %u bytes to %s. About to spawn new process", size, path);
    if (result == DownloadResult::Whole)
        return true;

    // Nothing of a download that is not whole stays, not even for a moment behind a message.
    DeleteFileW(path.c_str());
    if (result == DownloadResult::ReadFailed)
    {
        LogError(L"Failed to get download data.");
        ShowDownloadFailure();
    }
    else if (result == DownloadResult::Short)
    {
        LogError(L"The download of %s did not complete; it was deleted", path);
    }
    return false;
}

std::wstring GetAutoUpgradePath()
{
    std::wstring path = GetInPlaceCopyPath();
    if (!CanUpgradeInPlace())
    {
        LogTrace(L"CanCreateFileInCurrentFolder returned false; getautoupgradepath pointing at appdata");
        path = GetTempDownloadClientPath();
    }
    LogTrace(L"GetAutoUpgradePath returning %s", path);
    return path;
}

std::wstring GetTempDownloadClientPath()
{
    return GetTempDownloadFolder() + L"\\" + kClientFileName;
}

bool CanUpgradeInPlace()
{
    return CanCreateFileInCurrentFolder() && !IsProductInstallFolder(GetModuleDirectory());
}

// Leaves no empty file behind when there was none.
bool CanCreateFileInCurrentFolder()
{
    const std::wstring path = GetInPlaceCopyPath();
    const bool existed = FileExists(path);
    FILE* file = _wfopen(path.c_str(), L"ab");
    LogTrace(L"CanCreateFileInCurrentFolder checking %s -- returned %p, GLE %d", path, static_cast<void*>(file),
             GetLastError());
    if (!file)
        return false;
    fclose(file);
    if (!existed)
        DeleteFileW(path.c_str());
    return true;
}

bool IsProductInstallFolder(const std::wstring& folder)
{
    if (folder.empty())
        return false;
    return IsSameFolder(folder, CPreferenceInkwoldInstallDir().Get()) ||
           IsSameFolder(folder, CPreferenceInkwoldSEInstallDir().Get()) ||
           IsSameFolder(folder, CPreferenceZorbelInstallDir().Get()) ||
           IsSameFolder(folder, CPreferenceBoardInstallDir().Get());
}

bool IsSameFolder(const std::wstring& first, const std::wstring& second)
{
    if (first.empty() || second.empty())
        return false;
    const auto withoutTrailingBackslashes = [](std::wstring folder) {
        while (!folder.empty() && folder.back() == L'\\')
            folder.pop_back();
        return folder;
    };
    return withoutTrailingBackslashes(first) == withoutTrailingBackslashes(second);
}

void HandOverServerToNewClient(CClientConnection& connection, int majorToChange, int minorToChange)
{
    const std::wstring serverName = connection.GetServerName();
    const int serverPort = connection.GetServerPort();
    if (majorToChange != -1 || minorToChange != -1)
    {
        const bool oneTouchShare = Controllers().GetOneTouchShareController()->GetModel().IsOneTouchShare();
        std::wstring key = oneTouchShare ? std::wstring(RegistryKey::kProduct) : ProductSettingsKey();
        key.resize(key.size() - std::min(key.size(), kVersionSuffixLength));
        key += Format(L"%d.%d", majorToChange, minorToChange);
        if (majorToChange == kOldClientMajor)
            return void(RegWriteString(HKEY_CURRENT_USER, key, kCoordinatorIP, serverName));
        if (majorToChange == kOlderClientMajor && minorToChange == kOlderClientMinor)
        {
            RegWriteString(HKEY_CURRENT_USER, key, RegistryValue::kMasterServerName,
                           FormatServerAddress(serverName, serverPort));
            return;
        }
    }

    CMasterServerUserDataController& userData = *Controllers().GetMasterServerUserDataController();
    CServerListEntry entry = userData.GetModel().FindRecentServer(serverName, serverPort);
    MasterServerAddress address = userData.GetModel().FindServerAddress(serverName);
    entry.host = address.host = serverName;
    entry.port = address.port = serverPort;
    userData.SetCurrentServerEntry(entry, address);
}

void ShowServerTooOldMessage(CClientConnection& connection)
{
    ShowWarningMessageBox(
        GetMessageBoxParent(), kProductName,
        LoadLocalizedString(L"You cannot connect to a server that is running a version earlier than 3.3"),
        LoadLocalizedString(L"OK"));
    connection.Close();
    SetMasterServerNotConnected();
}

void ExitWithServerConnectionProblem(CClientConnection& connection, const std::wstring& error)
{
    const std::wstring text = FormatLocalized(
        L"%s is shutting down because of a server connection problem. Try reconnecting to the meeting.\n\nIf the "
        L"issue persists, contact the %s Server administrator.",
        kProductName, kProductName);
    LogError(L"%s", error);
    ShowWarningMessageBox(GetMessageBoxParent(), kProductName, text, LoadLocalizedString(L"OK"));
    connection.Close();
    SetMasterServerNotConnected();
    Controllers().TriggerPossibleMajorStateChangeSafe();
}

} // namespace CorvaneClient
