// Offers a one-way message to every server view; each queues it if it concerns its connection.
#pragma once

#include "models/Observer.h"

#include <string_view>

namespace CorvaneClient
{

class CConferenceMessage;

// Valid only during the notification: a view encodes or copies the message there.
struct PostedMessage
{
    const CConferenceMessage* message = nullptr; // null only for NotifyNow
    std::wstring_view serverName;                // empty: the server that the view is connected to
};

class CPostMessageToServer : public CObservable<ModelHint, PostedMessage>
{
public:
    // A message that no view takes is dropped silently.
    void PostMessageToServer(const CConferenceMessage& message, std::wstring_view serverName = {})
    {
        NotifyObservers({}, {&message, serverName});
    }
};

using IPostMessageToServerModel = const CPostMessageToServer;
using IPostMessageToServerObserver = CObserver<CPostMessageToServer>;

} // namespace CorvaneClient
