// Offers a log line to the server views, which post it on their connections.
#pragma once

#include "models/Observer.h"

#include <string>

namespace CorvaneClient
{

class CClientLogToServerMessage;

// The data is the message to post; null only for NotifyNow.
class CLogToServer : public CObservable<ModelHint, const CClientLogToServerMessage*>
{
public:
    void SendLog(const std::wstring& sourceFile, int line, int level, const std::wstring& text);
};

using ILogToServerModel = const CLogToServer;
using ILogToServerObserver = CObserver<CLogToServer>;

} // namespace CorvaneClient
