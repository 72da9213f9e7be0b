// Writes a line to the log of the connected servers.
#pragma once

#include "controllers/Controller.h"
#include "foundation/Log.h"
#include "models/server/LogToServer.h"

namespace CorvaneClient
{

class CLogToServerController : public CController<CLogToServer>
{
public:
    template <class... Args>
    void LogToServer(const std::wstring& sourceFile, int line, LogLevel level, const wchar_t* format,
                     const Args&... args)
    {
        SendLog(sourceFile, line, static_cast<int>(level), Format(format, args...));
    }
};

} // namespace CorvaneClient
