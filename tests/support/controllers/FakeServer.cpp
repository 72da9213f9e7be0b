/*
 * Keeps posts as encoded bytes until Take or Deliver removes them, and answers requests at once
 * from the handlers in m_answers. Nothing arrives before Attach has subscribed to the two
 * controllers of the manager.
 */
#include "support/controllers/FakeServer.h"

#include "controllers/ControllerManager.h"
#include "controllers/server/PostMessageToServerController.h"
#include "controllers/server/SendMessageToServerController.h"

namespace CorvaneClient
{

void CFakeServer::Attach(const CControllerManager& manager)
{
    m_post.Subscribe(manager.GetPostMessageToServerController());
    m_send.Subscribe(manager.GetSendMessageToServerController());
}

std::vector<MessageType> CFakeServer::GetPostedTypes() const
{
    std::vector<MessageType> types;
    for (const Posted& posted : m_posted)
        types.push_back(posted.type);
    return types;
}

void CFakeServer::Deliver()
{
    while (!m_posted.empty())
    {
        // Taken off the queue before the routes run, as a handler may cause a new post, which
        // Queue appends. The loop delivers that one too, so handlers that keep causing posts here
        // would keep it from ending.
        const Posted posted = std::move(m_posted.front());
        m_posted.pop_front();
        for (auto [route, end] = m_routes.equal_range(posted.type); route != end; ++route)
            route->second(posted.payload);
    }
}

void CFakeServer::Queue(const PostedMessage& posted)
{
    m_posted.push_back({posted.message->typeId, posted.message->Encode()});
}

SendResult CFakeServer::TrySendMessage(const SendRequest& request)
{
    const auto answer = m_answers.find(request.message->typeId);
    // A type without a handler is NotMine, while a reply that cannot be decoded is Failed.
    if (answer == m_answers.end())
        return SendResult::NotMine;
    return request.reply->Decode(answer->second(request.message->Encode())) ? SendResult::Sent : SendResult::Failed;
}

} // namespace CorvaneClient
