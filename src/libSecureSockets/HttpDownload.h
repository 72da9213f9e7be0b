// One file that is being read over HTTP. The calls block; one thread at a time uses an object.
#pragma once

#include "libSecureSockets/SocketTypes.h"
#include "libSecureSockets/WinInet.h"

#include <memory>

namespace libSecureSockets
{

class CHttpDownload
{
public:
    // Asks the route's server for a file. Null unless the answer is a binary file that is not empty.
    static std::unique_ptr<CHttpDownload> OpenDownload(const Route& route, const std::wstring& fileName,
                                                       std::wstring& error);

    // `request` belongs to `session`. A `size` of 0 stands for an unknown one.
    CHttpDownload(WinInetSession session, CInternetHandle request, std::uint32_t size);

    std::uint32_t GetSize() const { return m_size; }

    // Both read up to `count` bytes into `data`, which is empty at the end. A file that ends before its announced
    // size is a failure.
    HRESULT ReadDownloadData(Bytes& data, std::size_t count, std::wstring& error);
    HRESULT ReadScriptData(Bytes& data, std::size_t count, std::wstring& error);

private:
    HRESULT Read(Bytes& data, std::size_t count, std::wstring_view failureText, std::wstring& error);

    WinInetSession m_session;
    CInternetHandle m_request;
    std::uint32_t m_size;
    std::uint64_t m_received = 0;
};

// Opens a proxy auto-configuration script, without a proxy. WinInet may show dialogs on `window`. Null on failure.
std::unique_ptr<CHttpDownload> DownloadAutoProxyScript(HWND window, const std::wstring& scriptServer, int port,
                                                       const std::wstring& fileName, std::wstring& error);

} // namespace libSecureSockets
