// Decodes a conference message and calls the handler of its type.
//
// A handler may change the message: if that was a request, what the handler leaves in it is the response.
#pragma once

#include "foundation/Log.h"
#include "protocol/ConferenceMessage.h"
#include "server/roles/ServerOptions.h"

namespace CorvaneServer
{

template <class Sender>
class CMessageTable
{
public:
    template <class Message>
    void On(std::function<void(Sender&, Message&)> handler)
    {
        m_handlers[Message::kType] = [handler](Sender& sender, ByteView bytes, Bytes* response) {
            Message message;
            if (!message.Decode(bytes))
                return LogWarning(L"Dropping a damaged message of type %d", Message::kType);
            handler(sender, message);
            if (response)
                *response = message.Encode();
        };
    }

    template <class Owner, class From, class Message>
    void On(Owner* owner, void (Owner::*handler)(From&, Message&))
    {
        On<std::remove_const_t<Message>>(std::bind_front(handler, owner));
    }

    // For a request whose response never changes.
    template <class Message>
    void Answer(const Message& response)
    {
        On<Message>([response](Sender&, Message& message) { message = response; });
    }

    // False when the type has no handler. `response` is null for a post, and stays empty for a damaged request.
    bool Dispatch(Sender& sender, ByteView bytes, Bytes* response) const
    {
        CConferenceMessage header;
        const auto handler = header.Decode(bytes) ? m_handlers.find(header.typeId) : m_handlers.end();
        if (handler == m_handlers.end())
            return false;
        handler->second(sender, bytes, response);
        return true;
    }

    std::vector<MessageType> GetTypes() const
    {
        std::vector<MessageType> types;
        for (const auto& [type, handler] : m_handlers)
            types.push_back(type);
        return types;
    }

private:
    std::map<MessageType, std::function<void(Sender&, ByteView, Bytes*)>> m_handlers;
};

} // namespace CorvaneServer
