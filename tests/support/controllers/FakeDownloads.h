// The files that a test client can download. Download threads use it too, so offer a file before it is asked for.
#pragma once

#include "models/files/Download.h"

#include <atomic>
#include <map>

namespace CorvaneClient
{

class CFakeDownloads
{
public:
    struct File
    {
        std::string content;
        std::uint32_t announcedSize = 0;
        std::atomic<bool> slow = false; // while set, it arrives byte by byte
    };

    File& Offer(const std::wstring& name, std::string content);
    DownloadOpener GetOpener() const;

private:
    using Files = std::map<std::wstring, File>;

    const std::shared_ptr<Files> m_files = std::make_shared<Files>();
};

} // namespace CorvaneClient
