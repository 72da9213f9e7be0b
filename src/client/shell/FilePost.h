// Posts a file over HTTPS as multipart form data, the way the usage-statistics web service takes it. Blocks until the
// service has answered. Any thread.
#pragma once

#include "framework/Win32.h"

#include <string>

namespace CorvaneClient
{

// Where the file goes. The port is the HTTPS one unless the setting names another.
struct FilePostTarget
{
    std::wstring host;
    int port = 443;
    std::wstring password; // the form's "password" field
};

class CFilePost
{
public:
    explicit CFilePost(FilePostTarget target) : m_target(std::move(target)) {}

    // S_OK once the request was made, whatever the service answered; E_FAIL when it could not be made.
    HRESULT PostFile(const std::wstring& filePath) const;

private:
    const FilePostTarget m_target;
};

} // namespace CorvaneClient
