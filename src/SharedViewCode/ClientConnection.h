// The client's handle on one connection of the socket library: to a server process, for audio, or for a download. It
// turns conference messages into bytes and back, and moves an audio channel from UDP to TCP when UDP falls silent.
//
// One thread at a time uses an object; the receive callbacks run on the library's threads (see SocketTypes.h). Opening
// a connection, and CheckAudioChannel, dispatch the calling thread's window messages. Their handlers may use and Close
// the object, which makes the open fail, but must not destroy it.
//
// Without a connection, an operation does nothing and returns false, 0 or an empty text.
#pragma once

#include "libSecureSockets/SocketClient.h"
#include "libSecureSockets/UDPSocketClient.h"

#include <mutex>

namespace CorvaneClient
{

class CConferenceMessage;

struct AudioChannelOptions
{
    // Where to go, and for TCP how: one of tryDirect and tryProxy, as the conference connection went. Set
    // certificateName when serverName is a numeric address. The channel is never encrypted.
    libSecureSockets::ConnectOptions connect{};
    int udpPort = 0; // 0: do not try UDP.
    libSecureSockets::ReceiveCallback udpReceiveCallback{};

    // Those of the conference connection.
    std::uint32_t clientId = 0;
    int ipVersion = libSecureSockets::kIPv4;
    std::wstring localAddress{};
};

class CClientConnection
{
public:
    // What the last successful open made. Close leaves it.
    enum class State
    {
        None = 0,
        Connected = 1,
        AudioChannel = 2,
        Download = 3,
    };

    CClientConnection() = default;
    CClientConnection(const CClientConnection&) = delete;
    CClientConnection& operator=(const CClientConnection&) = delete;
    virtual ~CClientConnection();

    // --- Opening and closing. An open first closes what the object holds, and blocks. ---

    virtual bool Connect(const libSecureSockets::ConnectOptions& options, std::wstring& error);
    // Over UDP if the server answers there, else over TCP.
    virtual bool ConnectAudioChannel(const AudioChannelOptions& options, std::wstring& error);
    // `fileName` has slashes for separators.
    bool ConnectForDownload(HWND window, const std::wstring& serverName, int port, const std::wstring& fileName,
                            const std::wstring& registryKey, std::uint32_t& fileSize, std::wstring& error,
                            bool bypassProxy);
    // Up to `count` bytes; none at the end of the file.
    bool ReadDownloadData(libSecureSockets::Bytes& data, std::size_t count, std::wstring& error);
    // Drops what is still queued: call FlushQueue first. No callback runs afterwards.
    virtual void Close();
    // Leaves `other` without a connection.
    void TakeOver(CClientConnection& other);

    void SetClosedByUser(bool closedByUser) { m_closedByUser = closedByUser; }
    bool IsClosedByUser() const { return m_closedByUser; }

    // For all connections of the process, from any thread.
    static void CancelAll() { libSecureSockets::SocketClientCancelAll(); }
    static bool IsCanceled() { return libSecureSockets::SocketClientIsCanceled(); }
    static bool IsProxyAuthenticationDialogUp()
    {
        return libSecureSockets::SocketClientIsProxyAuthenticationDialogUp();
    }

    // --- Messages. ---

    // Never waits.
    virtual void Post(const CConferenceMessage& message, bool priority = false);
    // Blocks for up to 20 seconds, and through a recovery. Fails when the answer does not decode. `request` and
    // `response` may be one object.
    virtual bool SendAndWait(const CConferenceMessage& request, CConferenceMessage* response, std::wstring& error);
    // Drops the message while the channel is moving to TCP. Any thread may call this one, whatever the owner is doing.
    virtual void PostAudioMessage(const CConferenceMessage& message, bool priority, bool skipOnUDP);
    virtual void PurgeQueuedVideoData();
    // Waits for up to 30 seconds, and only while the connection is up, until all posts have left.
    void FlushQueue();
    virtual void SetReceiveCallback(libSecureSockets::ReceiveCallback callback);

    // --- State. False without `recovering` is final. ---

    State GetState() const { return m_state; }
    virtual bool HasAudioChannel() const { return m_state == State::AudioChannel && (m_socketClient || m_udpChannel); }
    virtual bool IsConnected(bool& recovering);
    // Call it on every tick: it replaces a dead UDP channel, with attempts three seconds apart, and reports
    // `recovering` up to and including the call that succeeds. True also when there is no channel.
    virtual bool CheckAudioChannel(bool& recovering);
    // False while a replacement is being attempted.
    bool IsAudioChannelSettled() const { return !m_fallBack.active; }
    // The server's port that the audio channel uses; 0 when it runs over TCP.
    virtual int GetAudioUDPPort() const { return m_audio.udpPort; }

    // --- Properties and queries: see SocketClient.h. A UDP channel has none. ---

    bool IsHTTPTunneling() const;
    virtual std::uint32_t GetClientID() const;
    std::wstring GetServerName() const;
    int GetServerPort() const;
    std::wstring GetServerAddress() const;
    std::wstring GetLocalAddress() const;
    void SetLocalAddress(const std::wstring& address);
    int GetIPVersion() const;
    void SetIPVersion(int ipVersion);
    void GetCipherInfo(std::wstring& description, int& bits) const;

    bool GetExternalIP(std::wstring& first, std::wstring& second, std::wstring& error);
    virtual bool GetUDPPort(int ipVersion, int& udpPort, std::wstring& error);
    bool GetServerVersion(std::uint32_t& code, std::wstring& error);
    bool GetServerVersion2(libSecureSockets::ServerVersion& version, std::wstring& error);

private:
    // The move of the audio channel from UDP to TCP.
    struct FallBack
    {
        bool active = false;
        int retryCount = 0;
        DWORD lastAttemptTime = 0;
    };

    using Opener = std::function<HRESULT(libSecureSockets::SocketClientHandle& client)>;

    bool Open(State state, const Opener& open, std::wstring& error);
    bool OpenUDPAudio(std::wstring& error);
    bool OpenTCPAudio(std::wstring& error);
    // False when it is time to give up.
    bool AttemptFallBack();

    // Destroys the old ones outside the lock, as that waits for their callbacks.
    void SetHandles(libSecureSockets::SocketClientHandle client, libSecureSockets::UDPChannelHandle channel);

    // At most one of the two is set. The owner locks to change them, PostAudioMessage to use them.
    std::mutex m_handlesMutex;
    libSecureSockets::SocketClientHandle m_socketClient;
    libSecureSockets::UDPChannelHandle m_udpChannel;

    State m_state = State::None;
    bool m_closedByUser = false;
    bool m_opening = false;
    unsigned m_closeCount = 0; // Tells an open that a message handler has closed the object meanwhile.
    AudioChannelOptions m_audio;
    FallBack m_fallBack;
};

using ConnectionFactory = std::function<std::unique_ptr<CClientConnection>()>;

} // namespace CorvaneClient
