// Stands where the server views do: it queues what a client posts and answers what it sends. Every message is encoded
// and decoded on the way, so only what the wire carries arrives.
//
// To look at what was posted, Take it. To join two clients, route each type to its handler and Deliver:
//
//     alice.server.Route<CPointerMessage>([&](auto& message) { bob.manager.GetPointerDataController()->Handle(message);
//     });
//     ...
//     alice.server.Deliver();
#pragma once

#include "models/server/PostMessageToServer.h"
#include "models/server/SendMessageToServer.h"
#include "protocol/ConferenceMessage.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace CorvaneClient
{

class CControllerManager;

class CFakeServer
{
public:
    void Attach(const CControllerManager& manager);
    // Leaves the requests to a real server view.
    void Detach() { m_send.Unsubscribe(); }

    // Removes the posted messages of that type from the queue, and returns them in order.
    template <class Message>
    std::vector<Message> Take()
    {
        std::vector<Message> taken;
        std::erase_if(m_posted, [&](const Posted& posted) {
            if (posted.type == Message::kType)
                taken.push_back(Decode<Message>(posted.payload));
            return posted.type == Message::kType;
        });
        return taken;
    }

    // The types of what is in the queue, oldest first.
    std::vector<MessageType> GetPostedTypes() const;

    // A type may have several routes; all are called.
    template <class Message>
    void Route(std::function<void(const Message&)> handler)
    {
        m_routes.emplace(Message::kType, [handler](const Payload& payload) { handler(Decode<Message>(payload)); });
    }

    // Empties the queue, in order, into the routes. What has no route is dropped.
    void Deliver();

    // The handler turns the request into the reply. Sending a type that has no answer fails.
    template <class Message>
    void Answer(std::function<void(Message&)> handler)
    {
        m_answers[Message::kType] = [handler](const Payload& request) {
            Message message = Decode<Message>(request);
            handler(message);
            return message.Encode();
        };
    }

private:
    using Payload = std::vector<std::uint8_t>;

    struct Posted
    {
        MessageType type;
        Payload payload;
    };

    template <class Message>
    static Message Decode(const Payload& payload)
    {
        Message message;
        EXPECT_TRUE(message.Decode(payload));
        return message;
    }

    void Queue(const PostedMessage& posted);
    SendResult TrySendMessage(const SendRequest& request);

    std::deque<Posted> m_posted;
    std::multimap<MessageType, std::function<void(const Payload&)>> m_routes;
    std::map<MessageType, std::function<Payload(const Payload&)>> m_answers;
    IPostMessageToServerObserver m_post{this, &CFakeServer::Queue};
    ISendMessageToServerObserver m_send{this, &CFakeServer::TrySendMessage};
};

} // namespace CorvaneClient
