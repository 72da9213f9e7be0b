// Fixtures of the board bus suites: bytes written as hex, a connected object that records what reaches it, and a
// plain TCP peer that plays the service byte by byte.
#pragma once

#include "boardsdk/ConnectedObject.h"
#include "boardsdk/ConnectionManager.h"
#include "framework/Handles.h"
#include "support/GuardedBuffer.h"

#include <mutex>
#include <string>
#include <vector>

// "00 00 00 05 | 01" as bytes: spaces and bars are ignored.
Bytes HexBytes(std::string_view text);

// A body that ends at a page that cannot be touched, so that a read past it crashes the test.
class CGuardedMessageBuffer : public MessageBufferIntf
{
public:
    explicit CGuardedMessageBuffer(std::span<const uint8_t> bytes) : m_bytes(m_memory.Place(bytes)) {}

    int32_t GetSize() override { return static_cast<int32_t>(m_bytes.size()); }
    void SetData(Bytes) override {}
    void GetData(uint8_t** data, int32_t* size) override
    {
        if (data)
            *data = const_cast<uint8_t*>(m_bytes.data());
        if (size)
            *size = GetSize();
    }

private:
    CGuardedBuffer m_memory;
    std::span<const uint8_t> m_bytes;
};

// The body of a message as its sender serialises it.
Bytes BodyOf(MessageIntf& message);

// Whether a message of this class reads the body.
bool Reads(MessageIntf& message, std::span<const uint8_t> body);

class CRecordingObject : public CConnectedObjectBase
{
public:
    void OnMessageReceived(MessageBufferIntf* buffer) override;
    std::vector<Bytes> Received();
    int Connections() const { return m_connections; }
    int Disconnections() const { return m_disconnections; }

protected:
    void OnConnected() override { ++m_connections; }
    void OnDisconnected() override { ++m_disconnections; }

private:
    std::mutex m_mutex;
    std::vector<Bytes> m_received;
    std::atomic<int> m_connections = 0;
    std::atomic<int> m_disconnections = 0;
};

// Registers as the board SDK's clients do, with the first frame on each connection.
class CRegisteringObject : public CRecordingObject
{
protected:
    void OnConnected() override;
};

// A listening socket on 127.0.0.1 that the test drives with blocking calls.
class CRawPeer
{
public:
    CRawPeer();
    ~CRawPeer();

    uint16_t Port() const { return m_port; }
    // Accepts the next connection, and sends the identifier first when one is given.
    bool Accept(const ServiceIdentifier* identifier);
    bool Send(std::span<const uint8_t> bytes);
    // Exactly n bytes, or fewer when the connection closed or nothing came within the limit.
    Bytes Receive(size_t n, DWORD limitMs = 15000);
    void CloseConnection();

private:
    SOCKET m_listener = INVALID_SOCKET;
    SOCKET m_connection = INVALID_SOCKET;
    uint16_t m_port = 0;
};

// Connects an object to a raw peer that speaks the identifier, on another thread while the peer accepts.
bool ConnectToPeer(CConnectionManager& manager, CConnectedObjectBase& object, CRawPeer& peer,
                   const ServiceIdentifier& identifier, const ServiceIdentifier* sent);

// A fresh identifier, so that tests and other programs on the machine do not answer each other.
ServiceIdentifier UniqueIdentifier();

// The threads of this process.
int CountThreads();
