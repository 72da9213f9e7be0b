// Downloads over a client connection: the DownloadOpener that the application hands to its controllers.
#pragma once

#include "models/files/Download.h"

namespace CorvaneClient
{

// Any thread may call it; it dispatches that thread's window messages while it connects.
std::unique_ptr<IDownload> OpenServerDownload(const DownloadServer& server, const std::wstring& remoteFile,
                                              std::wstring& errorText);

} // namespace CorvaneClient
