/*
 * Wraps a client connection of its own as a download that is read piece by piece.
 * OpenServerDownload hands the object out only after Open has succeeded, so its callers can't read
 * from an unopened one; on failure they get null.
 */
#include "SharedViewCode/ServerDownload.h"

#include "SharedViewCode/ClientConnection.h"
#include "registrations/ProductSettingsKey.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{

class CServerDownload final : public IDownload
{
public:
    bool Open(const DownloadServer& server, std::wstring remoteFile, std::wstring& errorText)
    {
        // Changes the by-value copy, so the caller's path keeps its backslashes.
        std::ranges::replace(remoteFile, L'\\', L'/');
        return m_connection.ConnectForDownload(server.mainWindow, server.name, server.port, remoteFile,
                                               ProductSettingsKey(), m_size, errorText, !server.usingProxy);
    }

    std::uint32_t GetSize() const override { return m_size; }

    std::optional<std::size_t> Read(std::span<std::uint8_t> buffer, std::wstring& errorText) override
    {
        libSecureSockets::Bytes data;
        // A failure gives no value at all, which sets it apart from a read of zero bytes.
        if (!m_connection.ReadDownloadData(data, buffer.size(), errorText))
            return std::nullopt;
        std::ranges::copy(data, buffer.begin());
        return data.size();
    }

private:
    CClientConnection m_connection;
    std::uint32_t m_size = 0;
};

} // namespace

std::unique_ptr<IDownload> OpenServerDownload(const DownloadServer& server, const std::wstring& remoteFile,
                                              std::wstring& errorText)
{
    // Held by its concrete type, because Open isn't part of what IDownload offers.
    auto download = std::make_unique<CServerDownload>();
    if (!download->Open(server, remoteFile, errorText))
        return nullptr;
    return download;
}

} // namespace CorvaneClient
