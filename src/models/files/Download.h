// What the file transfer needs of the network. The application supplies it through ControllerServices.
#pragma once

#include "framework/Win32.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace CorvaneClient
{

struct DownloadServer
{
    std::wstring name;
    int port = 0;
    bool usingProxy = false;
    HWND mainWindow = nullptr; // owns what the connection may have to ask the user
};

// A file on its way from a server. Destroying it closes the connection.
class IDownload
{
public:
    virtual ~IDownload() = default;

    // In bytes, as the server announced it.
    virtual std::uint32_t GetSize() const = 0;

    // Blocks, and returns how many bytes it stored: 0 at the end, nothing after a failure.
    virtual std::optional<std::size_t> Read(std::span<std::uint8_t> buffer, std::wstring& errorText) = 0;
};

// Blocks, and returns null after a failure. It is copied to worker threads, which may outlive the controllers.
using DownloadOpener = std::function<std::unique_ptr<IDownload>(
    const DownloadServer& server, const std::wstring& remoteFile, std::wstring& errorText)>;

} // namespace CorvaneClient
