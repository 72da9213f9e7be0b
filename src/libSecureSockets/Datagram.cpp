#include "libSecureSockets/Datagram.h"

#include "foundation/Log.h"

#include <array>
#include <cstring>

namespace libSecureSockets
{
namespace
{

constexpr std::size_t kMaxDatagramSize = 5000;

std::optional<FrameHeader> ReadHeaderOfWholeFrame(ByteView data)
{
    if (data.size() <= kFrameHeaderSize)
        return std::nullopt;
    const FrameHeader header = FrameHeader::Read(data.first<kFrameHeaderSize>());
    return std::cmp_equal(header.payloadSize, data.size() - kFrameHeaderSize) ? std::optional(header) : std::nullopt;
}

} // namespace

SocketAddress SocketAddress::From(const addrinfo& address)
{
    SocketAddress copy;
    copy.size = static_cast<int>(address.ai_addrlen);
    std::memcpy(&copy.storage, address.ai_addr, address.ai_addrlen);
    return copy;
}

bool SendDatagram(SOCKET socket, const SocketAddress& to, ByteView data)
{
    return ::sendto(socket, AsText(data).data(), static_cast<int>(data.size()), 0, to.Get(), to.size) != SOCKET_ERROR;
}

std::optional<Datagram> ReceiveDatagram(SOCKET socket)
{
    std::array<char, kMaxDatagramSize> buffer;
    SocketAddress sender;
    const int size = ::recvfrom(socket, buffer.data(), buffer.size(), 0, sender.Get(), &sender.size);
    if (size == SOCKET_ERROR)
        return std::nullopt;
    return Datagram{sender, Bytes(buffer.begin(), buffer.begin() + size)};
}

CSocketMessageHolder ParseDatagram(ByteView data)
{
    const auto header = ReadHeaderOfWholeFrame(data);
    if (!header)
        LogError(L"Not our UDP socket message");
    else if (!header->HasValidKind())
        LogError(L"Invalid UDP message type= %d.", header->kind);
    else if (!header->HasValidDataType())
        LogError(L"Invalid UDP data type= %d.", header->dataType);
    else if (!header->HasValidPayloadSize())
        LogError(L"Invalid UDP data size= %d.", header->payloadSize);
    else
        return std::make_shared<CSocketMessage>(*header, data.subspan(kFrameHeaderSize));
    return nullptr;
}

void CUDPInboundRawDataQueue::Push(Datagram datagram)
{
    const std::lock_guard lock(m_mutex);
    m_datagrams.push_back(std::move(datagram));
    m_changed.notify_one();
}

std::optional<Datagram> CUDPInboundRawDataQueue::WaitAndPop()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_stopped || !m_datagrams.empty(); });
    if (m_stopped)
        return std::nullopt;
    Datagram datagram = std::move(m_datagrams.front());
    m_datagrams.pop_front();
    return datagram;
}

void CUDPInboundRawDataQueue::Stop()
{
    const std::lock_guard lock(m_mutex);
    m_stopped = true;
    m_changed.notify_one();
}

} // namespace libSecureSockets
