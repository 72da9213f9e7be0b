// The face of the socket library: connections to a server, secured by SSL, over TCP or through the HTTP tunnel.
// InitWinsock (SocketHelper.h) comes first.
//
// A connection belongs to one thread at a time, and the functions run on that thread; only posting and the property
// getters may be called from others as well. Results are S_OK or a negative code with the reason in `error`. Requests
// and queries wait up to 20 seconds for their answer, and before that for the end of a recovery that is under way.
#pragma once

#include "foundation/Clock.h"
#include "libSecureSockets/SocketTypes.h"

#include <memory>
#include <string>

namespace libSecureSockets
{

class CSocketClientInterface;

// Says goodbye to the server and returns when the connection's threads have ended. Posts that are still queued are
// dropped: wait for SocketClientIsQueueEmpty first. Not to be called from the receive callback.
void SocketClientDestroy(CSocketClientInterface* client);

struct SocketClientDeleter
{
    void operator()(CSocketClientInterface* client) const { SocketClientDestroy(client); }
};
using SocketClientHandle = std::unique_ptr<CSocketClientInterface, SocketClientDeleter>;

// A string value under the settings key: the path of a PEM file with certificate authorities that are trusted beside
// those of the Windows root store.
inline constexpr wchar_t kTrustedCertificatesValue[] = L"TrustedCertificatesFile";

struct ConnectOptions
{
    HWND window = nullptr; // Owns proxy dialogs; required with tryProxy.
    bool tryDirect = true;
    bool tryProxy = false;
    std::wstring serverName{};
    int serverPort = 0;
    // The name that the server's certificate has to bear, if not serverName: when a second connection goes to the
    // numeric address that the first one reached.
    std::wstring certificateName{};
    std::wstring serverProcessName{};
    ReceiveCallback receiveCallback{};
    std::wstring settingsKeyPath{}; // Under HKEY_CURRENT_USER: the remembered proxy and the trusted certificates.
    bool noSecure = false;          // Go on without encryption once the server is verified.
    DWORD timeoutMs = 0;            // For the test of each route; 0 stands for 8000.
    bool testConnection = false;    // Fail rather than ask the user to log in to a proxy.
    bool blockUI = false;           // Do not dispatch the calling thread's window messages while waiting.
    // Times the route tests, the answers and the recovery. It has to outlive the connection.
    const ISystemFunctions* clock = &SystemClock();
};

// Finds a route, connects and registers with the server process. Unless blockUI is set, any window procedure of the
// calling thread may run meanwhile; `client` is written only when the call returns.
HRESULT SocketClientConnect(const ConnectOptions& options, SocketClientHandle& client, std::wstring& error);

// Finds an HTTP route and opens a file of the server, dispatching window messages meanwhile. The connection is good
// for SocketClientReadDownloadData only.
HRESULT SocketClientConnectAndDownload(HWND window, const std::wstring& serverName, int serverPort,
                                       const std::wstring& fileName, const std::wstring& settingsKeyPath,
                                       SocketClientHandle& client, std::uint32_t& size, std::wstring& error,
                                       bool bypassProxy);
// Up to `count` bytes; none at the end of the file. A file that ends early is a failure.
HRESULT SocketClientReadDownloadData(CSocketClientInterface& client, Bytes& data, std::size_t count,
                                     std::wstring& error);

// --- For the whole process, from any thread. ---

// Makes all running connects give up. The flag stays set until a connect begins while no other is running.
void SocketClientCancelAll();
bool SocketClientIsCanceled();
bool SocketClientIsProxyAuthenticationDialogUp();

// --- Messages. ---

// When this returns, the previous callback is not running and will not be called again.
void SocketClientSetReceiveCallback(CSocketClientInterface& client, ReceiveCallback callback);
// Queues a copy and never waits. Posts arrive once and in order, also across recoveries; those with `priority` overtake
// the ones still queued. Fails for a message that is empty or too large for a frame, and once a recovery has failed.
// Does nothing without a client.
HRESULT SocketClientPostData(CSocketClientInterface* client, bool priority, ByteView data);
// A request may overtake queued posts. On a direct connection one without an answer ends the connection.
HRESULT SocketClientSendDataAndWait(CSocketClientInterface& client, ByteView request, Bytes& response,
                                    std::wstring& error);
// Makes this connection the audio channel of the conference connection with the given id.
void SocketClientSendAudioHello(CSocketClientInterface& client, std::uint32_t mainClientId);
// False without `recovering` is final.
bool SocketClientIsConnected(CSocketClientInterface& client, bool& recovering);
bool SocketClientIsQueueEmpty(const CSocketClientInterface& client);
// Drops the queued video frames of which nothing has been sent yet.
void SocketClientPurgeVideoData(CSocketClientInterface& client);

// --- Queries. ---

HRESULT SocketClientGetServerVersion(CSocketClientInterface& client, std::uint32_t& version, std::wstring& error);
HRESULT SocketClientGetServerVersion2(CSocketClientInterface& client, ServerVersion& version, std::wstring& error);
// The first text is the client's address as the server sees it.
HRESULT SocketClientGetExternalIP(CSocketClientInterface& client, std::wstring& first, std::wstring& second,
                                  std::wstring& error);
HRESULT SocketClientGetUDPPort(CSocketClientInterface& client, int ipVersion, int& port, std::wstring& error);

// --- Properties. A tunnel has no IP version and no addresses, except those that its owner sets. ---

bool SocketClientIsHTTPTunneling(const CSocketClientInterface& client);
std::uint32_t SocketClientGetClientID(const CSocketClientInterface& client);
std::wstring SocketClientGetServerName(const CSocketClientInterface& client);
int SocketClientGetServerPort(const CSocketClientInterface& client);
int SocketClientGetIPVersion(const CSocketClientInterface& client);
void SocketClientSetIPVersion(CSocketClientInterface& client, int ipVersion);
// The numeric address that the connection reached.
std::wstring SocketClientGetServerAddress(const CSocketClientInterface& client);
std::wstring SocketClientGetLocalAddress(const CSocketClientInterface& client);
void SocketClientSetLocalAddress(CSocketClientInterface& client, const std::wstring& address);
// Returns the cipher's secret bits; 0 and an empty description when the connection is not encrypted.
int SocketClientGetCipherInfo(const CSocketClientInterface& client, std::wstring& description);

} // namespace libSecureSockets
