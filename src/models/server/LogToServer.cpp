/*
 * Wraps a log line in a message that lives only during the notification, so observers must not
 * keep the pointer.
 */
#include "models/server/LogToServer.h"

#include "protocol/SessionMessages.h"

namespace CorvaneClient
{

void CLogToServer::SendLog(const std::wstring& sourceFile, int line, int level, const std::wstring& text)
{
    const CClientLogToServerMessage message(sourceFile, line, level, text);
    NotifyObservers({}, &message);
}

} // namespace CorvaneClient
