// The version check that every new master-server connection passes before the login, and the change of this client
// for one of the server's version: obtain it (from the data folder, or downloaded from the server with progress),
// verify its publisher's signature, start it, leave it the server's address and end this client. The user is not asked.
//
// User-interface thread. The download dispatches the thread's window messages between its blocks.
#pragma once

#include "SharedViewCode/MasterServerView.h"
#include "settings/Version.h"

#include <string>

namespace CorvaneClient
{

class CClientConnection;

// What the version check found.
struct ServerVersionOutcome
{
    int majorToChange = -1; // -1 with minor -1: the server's major and minor are this client's
    int minorToChange = -1;
    CVersion serverVersion;
    std::wstring negotiationText2; // received, and not used
    std::wstring negotiationText3;
};

inline constexpr int kNegotiationRefused = -1;
inline constexpr int kNegotiationUpgrade = 1;

ServerVersionCheck CheckServerVersionAndUpgrade(CClientConnection& connection, bool onStartingServer);
// kNegotiationRefused, kNegotiationUpgrade, or what the server answered the negotiation.
int NegotiateServerVersion(CClientConnection& connection, ServerVersionOutcome& outcome);
// True also when the upgrade failed: the user has been told, or the failure logged.
bool UpgradeClient(CClientConnection& connection, int majorToChange, int minorToChange, const CVersion& serverVersion);
bool ObtainClientForVersion(CClientConnection& connection, const CVersion& version, std::wstring& path,
                            bool& downloadedNow);
bool IsClientDownloadNeeded(const std::wstring& path, const CVersion& version);
// True only when the whole of a non-empty file arrived; otherwise no file is left at `path`.
bool DownloadAutoUpgradeFile(CClientConnection& connection, const std::wstring& path);
std::wstring GetAutoUpgradePath();
std::wstring GetTempDownloadClientPath();
bool CanUpgradeInPlace();
bool CanCreateFileInCurrentFolder();
bool IsProductInstallFolder(const std::wstring& folder);
bool IsSameFolder(const std::wstring& first, const std::wstring& second);
void HandOverServerToNewClient(CClientConnection& connection, int majorToChange, int minorToChange);
void ShowServerTooOldMessage(CClientConnection& connection);
void ExitWithServerConnectionProblem(CClientConnection& connection, const std::wstring& error);

} // namespace CorvaneClient
