/*
 * Maps the library's free functions onto the interface object behind a client handle and turns its
 * booleans and optionals into an HRESULT. Both connect functions check the window first and build
 * the connection in a local handle, so an attempt that fails halfway destroys what it had opened.
 * Requests and queries go through one helper that writes the caller's variable only on success.
 * Nothing is stored here: the connection's state lives in the interface, and cancelling acts on
 * the whole process.
 */
#include "libSecureSockets/SocketClient.h"

#include "foundation/Log.h"
#include "libSecureSockets/ConnectSequence.h"
#include "libSecureSockets/SocketClientInterface.h"
#include "libSecureSockets/TestConnection.h"
#include "libSecureSockets/UserCancel.h"

namespace libSecureSockets
{
namespace
{

// Every failure becomes the same E_FAIL, so the cause is found only in the error text, where the
// function has one.
HRESULT ToResult(bool succeeded)
{
    return succeeded ? S_OK : E_FAIL;
}

// On failure `out` keeps its old value: a version that the caller preset to 7 is still 7 after a
// query without an answer. Callers that want a defined value set it beforehand, as
// SocketClientConnectAndDownload does with the size.
template <class Value>
HRESULT HandOut(std::optional<Value> result, Value& out)
{
    if (result)
        out = std::move(*result);
    return ToResult(result.has_value());
}

// Only a route through a proxy needs the window. With tryProxy false a null window passes; with
// tryProxy true it fails before any connecting starts.
bool CheckWindow(const ConnectOptions& options, std::wstring& error)
{
    if (!options.tryProxy || options.window)
        return true;
    error = L"Invalid window handle.";
    return false;
}

} // namespace

// SocketClientDeleter ends up here because deleting needs the complete class, which the public
// header only declares. A null pointer is harmless.
void SocketClientDestroy(CSocketClientInterface* client)
{
    std::default_delete<CSocketClientInterface>()(client);
}

HRESULT SocketClientConnect(const ConnectOptions& options, SocketClientHandle& client, std::wstring& error)
{
    // The caller's handle stays untouched while window messages are dispatched, so a window
    // procedure that looks at it meanwhile finds the old value rather than a half-made connection.
    SocketClientHandle connected;
    if (CheckWindow(options, error))
    {
        LogTrace(L"Connecting to server '%s' and port %d test connection %d block UI=%d .", options.serverName,
                 options.serverPort, options.testConnection, options.blockUI);
        LogTrace(L"Calling 'ConnectClientToServerInternal' for server=%s port=%d test-connection=%d ",
                 options.serverName, options.serverPort, options.testConnection);
        connected = ConnectAndRegister(options, error);
    }
    // This runs after a failure too: the handle then becomes null, and a connection that it held
    // before is destroyed in either case.
    client = std::move(connected);
    return ToResult(client != nullptr);
}

HRESULT SocketClientConnectAndDownload(HWND window, const std::wstring& serverName, int serverPort,
                                       const std::wstring& fileName, const std::wstring& settingsKeyPath,
                                       SocketClientHandle& client, std::uint32_t& size, std::wstring& error,
                                       bool bypassProxy)
{
    // Unlike SocketClientConnect, this lets go of the handle's previous connection before the
    // attempt, so every early return leaves a null client and a size of 0.
    client = nullptr;
    size = 0;
    // A download travels over HTTP only, hence no direct attempt. Setting tryProxy also makes the
    // check below insist on a window, even when bypassProxy is set.
    const ConnectOptions options{.window = window,
                                 .tryDirect = false,
                                 .tryProxy = true,
                                 .serverName = serverName,
                                 .serverPort = serverPort,
                                 .settingsKeyPath = settingsKeyPath};
    if (!CheckWindow(options, error))
        return E_FAIL;

    LogTrace(L"Connecting to server '%s' and port %d to download file %s.", serverName, serverPort, fileName);
    SocketClientHandle connected = ConnectClientToServerInternal(options, bypassProxy, error);
    if (!connected)
        return E_FAIL;
    LogTrace(L"Preparing the download process.");
    // If the file cannot be opened, the local handle closes the new connection on return, and
    // `client` stays null.
    if (FAILED(HandOut(connected->OpenDownload(fileName, error), size)))
        return E_FAIL;
    LogTrace(L"Download process started.");
    client = std::move(connected);
    return S_OK;
}

HRESULT SocketClientReadDownloadData(CSocketClientInterface& client, Bytes& data, std::size_t count,
                                     std::wstring& error)
{
    return client.ReadDownloadData(data, count, error);
}

void SocketClientCancelAll()
{
    CancelConnectAttempts();
}

bool SocketClientIsCanceled()
{
    return IsCanceledByUser();
}

bool SocketClientIsProxyAuthenticationDialogUp()
{
    return IsProxyAuthenticationDialogUp();
}

void SocketClientSetReceiveCallback(CSocketClientInterface& client, ReceiveCallback callback)
{
    client.SetReceiveCallback(std::move(callback));
}

HRESULT SocketClientPostData(CSocketClientInterface* client, bool priority, ByteView data)
{
    // A null client yields S_OK, so success alone does not prove that anything was queued.
    return ToResult(!client || client->PostData(priority, data));
}

HRESULT SocketClientSendDataAndWait(CSocketClientInterface& client, ByteView request, Bytes& response,
                                    std::wstring& error)
{
    return HandOut(client.SendDataAndWait(request, error), response);
}

void SocketClientSendAudioHello(CSocketClientInterface& client, std::uint32_t mainClientId)
{
    client.AudioHello(mainClientId);
}

bool SocketClientIsConnected(CSocketClientInterface& client, bool& recovering)
{
    return client.IsConnected(recovering);
}

bool SocketClientIsQueueEmpty(const CSocketClientInterface& client)
{
    return client.IsQueueEmpty();
}

void SocketClientPurgeVideoData(CSocketClientInterface& client)
{
    client.PurgeQueuedVideoData();
}

HRESULT SocketClientGetServerVersion(CSocketClientInterface& client, std::uint32_t& version, std::wstring& error)
{
    return HandOut(client.GetServerVersion(error), version);
}

HRESULT SocketClientGetServerVersion2(CSocketClientInterface& client, ServerVersion& version, std::wstring& error)
{
    return HandOut(client.GetServerVersion2(error), version);
}

HRESULT SocketClientGetExternalIP(CSocketClientInterface& client, std::wstring& first, std::wstring& second,
                                  std::wstring& error)
{
    const auto texts = client.GetExternalIP(error);
    // Both texts are assigned together or not at all.
    if (texts)
        std::tie(first, second) = *texts;
    return ToResult(texts.has_value());
}

HRESULT SocketClientGetUDPPort(CSocketClientInterface& client, int ipVersion, int& port, std::wstring& error)
{
    return HandOut(client.GetServerUDPPort(ipVersion, error), port);
}

bool SocketClientIsHTTPTunneling(const CSocketClientInterface& client)
{
    return client.GetRoute().useHTTPTunnel;
}

std::uint32_t SocketClientGetClientID(const CSocketClientInterface& client)
{
    return client.GetClientId();
}

std::wstring SocketClientGetServerName(const CSocketClientInterface& client)
{
    return client.GetRoute().serverHost;
}

int SocketClientGetServerPort(const CSocketClientInterface& client)
{
    return client.GetRoute().serverPort;
}

int SocketClientGetIPVersion(const CSocketClientInterface& client)
{
    return client.GetLinkInfo().ipVersion;
}

void SocketClientSetIPVersion(CSocketClientInterface& client, int ipVersion)
{
    // The value lasts until the next direct connect, recovery included, which writes the version
    // of its own socket over it.
    client.UpdateLinkInfo([&](LinkInfo& link) { link.ipVersion = ipVersion; });
}

std::wstring SocketClientGetServerAddress(const CSocketClientInterface& client)
{
    return client.GetLinkInfo().remoteAddress;
}

std::wstring SocketClientGetLocalAddress(const CSocketClientInterface& client)
{
    return client.GetLinkInfo().localAddress;
}

void SocketClientSetLocalAddress(CSocketClientInterface& client, const std::wstring& address)
{
    client.UpdateLinkInfo([&](LinkInfo& link) { link.localAddress = address; });
}

int SocketClientGetCipherInfo(const CSocketClientInterface& client, std::wstring& description)
{
    // One copy supplies both results, so the bits and the description belong to the same link even
    // if a recovery replaces it in between.
    const CipherInfo cipher = client.GetLinkInfo().cipher;
    description = cipher.description;
    return cipher.bits;
}

} // namespace libSecureSockets
