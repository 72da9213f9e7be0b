/*
 * Turns messages into bytes and back, and lets a test hold both ends of a loopback connection. The
 * raw peer listens on a port that the system picks, and ConnectToPeer brings a connection
 * manager's object to it. Bodies that reach the object are copied under a lock, and the test
 * fetches its own copy of them. A peer holds one connection at a time, so accepting another closes
 * the one before.
 */
#include "boardsdk/BusTestSupport.h"

#include "boardsdk/MessagingSocket.h"

#include <tlhelp32.h>

#include <future>
#include <random>

Bytes HexBytes(std::string_view text)
{
    Bytes bytes;
    std::string digits;
    for (char c : text)
    {
        // The cast is needed because isxdigit is undefined for negative values of char.
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
    }
    // Digits are taken in pairs across any gaps, and a single digit left at the end is dropped:
    // "00 0" gives one byte.
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

Bytes BodyOf(MessageIntf& message)
{
    CIntfRef<MessageBufferIntf> buffer;
    message.Serialize(buffer);
    // A message that produced no buffer counts as an empty body.
    if (!buffer)
        return {};
    const std::span<uint8_t> body = buffer->Span();
    return {body.begin(), body.end()};
}

bool Reads(MessageIntf& message, std::span<const uint8_t> body)
{
    const CIntfRef<MessageBufferIntf> buffer(new CGuardedMessageBuffer(body));
    return message.Deserialize(buffer.Get());
}

void CRecordingObject::OnMessageReceived(MessageBufferIntf* buffer)
{
    const std::span<uint8_t> body = buffer->Span();
    const std::lock_guard lock(m_mutex);
    // The bytes are copied, so the record does not depend on how long the buffer lives.
    m_received.emplace_back(body.begin(), body.end());
}

std::vector<Bytes> CRecordingObject::Received()
{
    const std::lock_guard lock(m_mutex);
    return m_received;
}

void CRegisteringObject::OnConnected()
{
    // The base counts the connection before the registration goes out.
    CRecordingObject::OnConnected();
    CIntfRef<MessageIntf> registration;
    CreateRegistrationMessage(registration, 2);
    SendMessage(registration.Get());
}

CRawPeer::CRawPeer()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_listener, reinterpret_cast<sockaddr*>(&local), sizeof local);
    listen(m_listener, 70);
    // The port was left at zero, so the system chose a free one at bind. It can be read back only
    // afterwards.
    int size = sizeof local;
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&local), &size);
    m_port = ntohs(local.sin_port);
}

CRawPeer::~CRawPeer()
{
    CloseConnection();
    closesocket(m_listener);
    WSACleanup();
}

bool CRawPeer::Accept(const ServiceIdentifier* identifier)
{
    CloseConnection();
    m_connection = accept(m_listener, nullptr, nullptr);
    if (m_connection == INVALID_SOCKET)
        return false;
    // Without an identifier, accepting alone is success, which lets a test play a service that
    // stays silent.
    return !identifier || Send(*identifier);
}

bool CRawPeer::Send(std::span<const uint8_t> bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        // send may take only part of the bytes, so the loop goes on from where it stopped.
        const int sent = send(m_connection, reinterpret_cast<const char*>(bytes.data() + done),
                              static_cast<int>(bytes.size() - done), 0);
        if (sent <= 0)
            return false;
        done += static_cast<size_t>(sent);
    }
    return true;
}

Bytes CRawPeer::Receive(size_t n, DWORD limitMs)
{
    const DWORD limit = limitMs;
    // The limit holds for each recv and not for the whole call, so bytes that trickle in can make
    // it last longer.
    setsockopt(m_connection, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&limit), sizeof limit);
    Bytes bytes(n);
    size_t done = 0;
    while (done < n)
    {
        const int received =
            recv(m_connection, reinterpret_cast<char*>(bytes.data() + done), static_cast<int>(n - done), 0);
        if (received <= 0)
            break;
        done += static_cast<size_t>(received);
    }
    bytes.resize(done);
    return bytes;
}

void CRawPeer::CloseConnection()
{
    if (m_connection != INVALID_SOCKET)
        closesocket(std::exchange(m_connection, INVALID_SOCKET));
}

bool ConnectToPeer(CConnectionManager& manager, CConnectedObjectBase& object, CRawPeer& peer,
                   const ServiceIdentifier& identifier, const ServiceIdentifier* sent)
{
    // The connecting call runs on another thread because this one has to accept and send the
    // identifier meanwhile. Passing a different identifier, or none, shows how the manager treats
    // a wrong or silent service.
    std::future<bool> connected = std::async(std::launch::async, [&] {
        return manager.ConnectClientObject(&object, "127.0.0.1", peer.Port(), identifier, true);
    });
    peer.Accept(sent);
    return connected.get();
}

ServiceIdentifier UniqueIdentifier()
{
    // One generator serves the whole process, so repeated calls go on in its sequence and do not
    // start it again.
    static std::mt19937 random(std::random_device{}() ^ GetCurrentProcessId());
    ServiceIdentifier identifier;
    for (uint8_t& byte : identifier)
        byte = static_cast<uint8_t>(random());
    return identifier;
}

int CountThreads()
{
    const CHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 thread{sizeof thread};
    int count = 0;
    // The snapshot holds the threads of every process on the machine, so each is compared with
    // this process's id.
    for (BOOL more = Thread32First(snapshot, &thread); more; more = Thread32Next(snapshot, &thread))
        count += thread.th32OwnerProcessID == GetCurrentProcessId();
    return count;
}
