// The development server's meetings, with people who connect to it over real sockets and speak the client's messages.
#pragma once

#include "libSecureSockets/SocketClient.h"
#include "libSecureSockets/SocketMessage.h"
#include "protocol/ControlMessages.h"
#include "protocol/LifecycleMessages.h"
#include "server/roles/MeetingServer.h"
#include "support/ScratchFile.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>
#include <mutex>

namespace CorvaneServer
{

// One connection to one of the server's processes, with what it has received.
class CPerson
{
public:
    CPerson(const libSecureSockets::ConnectOptions& options, std::wstring name);
    CPerson(const CPerson&) = delete;
    CPerson& operator=(const CPerson&) = delete;

    const std::wstring& GetName() const { return m_name; }
    ClientId GetId() const { return m_id; }
    void SetId(ClientId id) { m_id = id; }
    // What proves ownership; known to the creator.
    std::uint32_t GetOwnerKey() const { return m_ownerKey; }
    void SetOwnerKey(std::uint32_t key) { m_ownerKey = key; }

    void Post(const CConferenceMessage& message);
    void Post(libSecureSockets::Bytes message);
    // Lets go of what has arrived, as a long test's memory would otherwise hold it.
    void Forget()
    {
        const std::lock_guard lock(m_mutex);
        m_received.clear();
    }
    // The server's answer, decoded as the request's class; nothing when the link failed.
    template <class Message>
    std::optional<Message> Ask(const Message& request)
    {
        libSecureSockets::Bytes answer;
        std::wstring error;
        if (FAILED(libSecureSockets::SocketClientSendDataAndWait(*m_link, request.Encode(), answer, error)))
            return std::nullopt;
        Message reply;
        return reply.Decode(answer) ? std::optional(reply) : std::nullopt;
    }

    // What has arrived of that class, oldest first.
    template <class Message>
    std::vector<Message> Received() const
    {
        std::vector<Message> found;
        const std::lock_guard lock(m_mutex);
        for (const auto& bytes : m_received)
        {
            CConferenceMessage header;
            if (Message message; header.Decode(bytes) && header.typeId == Message::kType && message.Decode(bytes))
                found.push_back(message);
        }
        return found;
    }

    // The first message of that class that satisfies `wanted`, once it has arrived.
    template <class Message, class Predicate>
    std::optional<Message> WaitFor(Predicate wanted) const
    {
        std::optional<Message> found;
        std::ignore = WaitUntil([&] {
            for (const Message& message : Received<Message>())
                if (wanted(message))
                    return found.emplace(message), true;
            return false;
        });
        return found;
    }

    // Waits until the server has handled all that this person posted before. A request may overtake earlier posts on
    // the way out, so this posts too, and waits for what the server sends back to that post.
    void Settle();

private:
    std::wstring m_name;
    ClientId m_id = 0;
    std::uint32_t m_ownerKey = 0;
    mutable std::mutex m_mutex;
    std::vector<libSecureSockets::Bytes> m_received;
    libSecureSockets::SocketClientHandle m_link;
};

class Meetings : public testing::Test
{
protected:
    explicit Meetings(ServerOptions options = {});
    ~Meetings() override;

    // The creator owns the meeting.
    CPerson& Create(const std::wstring& name, const std::wstring& meetingName = L"Review");
    // Into the meeting created last, unless another is named. The person's id stays 0 when the server refuses.
    CPerson& Join(const std::wstring& name, std::wstring meetingId = {}, const std::wstring& password = {});
    const std::wstring& MeetingId() const { return m_meetingId; }
    // A connection to the master server, as a knocker has before it may join.
    CPerson& Visit(const std::wstring& name);
    // The others learn of it a moment later.
    void Leave(CPerson& person);
    // Closes the person's link, and the person is no more.
    void Disconnect(CPerson& person);

    std::vector<CConferenceListEntry> List() const { return m_server.ListMeetings(); }

    ServerOptions m_options;
    CMeetingServer m_server;

private:
    libSecureSockets::ConnectOptions MakeOptions(const char* process) const;

    std::optional<CScratchFile> m_authority;
    std::wstring m_meetingId;
    std::vector<std::unique_ptr<CPerson>> m_people;
};

} // namespace CorvaneServer
