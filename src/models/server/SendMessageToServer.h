// Sends a request and waits for the reply, by asking the server views in turn until one takes it on.
// A view subscribes with NotifyNow::No and a handler `SendResult TrySendMessage(const SendRequest&)`.
#pragma once

#include "models/Observer.h"

#include <string>
#include <string_view>

namespace CorvaneClient
{

class CConferenceMessage;

struct SendRequest
{
    const CConferenceMessage* message = nullptr;
    CConferenceMessage* reply = nullptr; // the view decodes the server's answer into it
    std::wstring* errorText = nullptr;   // the view says here why it failed
    std::wstring_view serverName;        // empty: the server that the view is connected to
};

enum class SendResult
{
    Sent = 0,
    Failed = 1, // it was this view's to send, so no other is asked
    NotMine = 2
};

class CSendMessageToServer : public CObservable<ModelHint, SendRequest, SendResult>
{
public:
    // Blocks until the reply is there or the connection gives up.
    bool SendMessageToServer(const CConferenceMessage& message, CConferenceMessage& reply, std::wstring& errorText,
                             std::wstring_view serverName = {})
    {
        const SendResult result = AskObservers(SendResult::NotMine, {&message, &reply, &errorText, serverName});
        if (result == SendResult::NotMine)
            errorText = L"Failed to locate server to send message";
        return result == SendResult::Sent;
    }
};

using ISendMessageToServerModel = const CSendMessageToServer;
using ISendMessageToServerObserver = CObserver<CSendMessageToServer>;

} // namespace CorvaneClient
