#include "server/roles/Floods.h"

#include "framework/Format.h"
#include "protocol/ChatMessages.h"
#include "protocol/KnockMessages.h"
#include "protocol/LifecycleMessages.h"
#include "protocol/RaiseHandMessages.h"
#include "server/roles/CostlyText.h"

#include <map>

namespace CorvaneServer
{

namespace
{

// Far above the client ids of connections, which count up from one, and apart from each other.
constexpr std::uint32_t kFirstStrangerId = 0x6000'0000;
constexpr std::uint32_t kFirstSenderId = 0x6800'0000;
constexpr std::uint32_t kFirstKnockerId = 0x7000'0000;
constexpr std::uint32_t kLoneStrangerId = 0x7800'0000;
constexpr std::uint32_t kPosterId = 0x7800'0001;
// Above those that the server gives its own conversations.
constexpr std::uint32_t kFirstConversationId = 0x4000'0000;

std::uint32_t Nth(std::uint32_t first, std::size_t index)
{
    return first + static_cast<std::uint32_t>(index);
}

CParticipantMessage Stranger(const std::wstring& meetingId, std::uint32_t userId, std::wstring name,
                             bool present = true)
{
    CParticipantMessage record;
    record.conferenceId = meetingId;
    record.userName = std::move(name);
    record.userId = userId;
    record.present = present;
    record.resultCode = ConferenceResult::Success;
    return record;
}

} // namespace

std::optional<FloodKind> ParseFloodKind(std::wstring_view name)
{
    static const std::map<std::wstring_view, FloodKind> kKinds = {
        {L"posts", FloodKind::Posts},   {L"private", FloodKind::PrivatePosts}, {L"joins", FloodKind::Joins},
        {L"leaves", FloodKind::Leaves}, {L"repeats", FloodKind::Repeats},      {L"renames", FloodKind::Renames},
        {L"hands", FloodKind::Hands},   {L"knocks", FloodKind::Knocks}};
    const auto found = kKinds.find(name);
    return found == kKinds.end() ? std::nullopt : std::optional(found->second);
}

std::wstring MakeNumberedText(std::size_t number, std::size_t length)
{
    std::wstring text = Format(L"%u ", static_cast<unsigned>(number)) + *MakeCostlyText(L"scripts", length);
    text.resize(length);
    return text;
}

CFlood::CFlood(FloodKind kind, std::wstring meetingId, std::uint32_t receiverId, std::size_t senders)
    : m_kind(kind), m_meetingId(std::move(meetingId)), m_receiverId(receiverId),
      m_senders(std::max<std::size_t>(1, senders))
{
}

void CFlood::Send(std::size_t count, const Sink& sink)
{
    for (const std::size_t end = m_next + count; m_next < end; ++m_next)
        SendItem(m_next, sink);
}

void CFlood::SendItem(std::size_t index, const Sink& sink) const
{
    switch (m_kind)
    {
    case FloodKind::Posts:
        return sink(
            CSendChatMessageMessage(kMeetingConversationId, kPosterId, MakeNumberedText(index, kFloodPostLength)));
    case FloodKind::PrivatePosts:
        return SendPrivatePost(index, sink);
    case FloodKind::Joins:
        return sink(Stranger(m_meetingId, Nth(kFirstStrangerId, index), MakeNumberedText(index, kFloodNameLength)));
    case FloodKind::Leaves:
        return sink(
            Stranger(m_meetingId, Nth(kFirstStrangerId, index), MakeNumberedText(index, kFloodNameLength), false));
    case FloodKind::Repeats:
        return sink(Stranger(m_meetingId, kLoneStrangerId, MakeNumberedText(0, kFloodNameLength)));
    case FloodKind::Renames:
        return sink(Stranger(m_meetingId, kLoneStrangerId, MakeNumberedText(index, kFloodNameLength)));
    case FloodKind::Hands:
        if (index == 0)
            sink(Stranger(m_meetingId, kLoneStrangerId, MakeNumberedText(0, kFloodNameLength)));
        return sink(
            CRaiseHandMessage(kLoneStrangerId, index % 2 == 0 ? RaiseHandType::Raised : RaiseHandType::Lowered));
    case FloodKind::Knocks: {
        const std::wstring name = MakeNumberedText(index, kFloodNameLength);
        return sink(CKnockToJoinRequestMessage(m_meetingId, Nth(kFirstKnockerId, index), name, {}, name, {}, {},
                                               KnockKind::Knock, true));
    }
    }
}

// A sender comes in and opens a conversation with the receiver before its first post, as a client does.
void CFlood::SendPrivatePost(std::size_t index, const Sink& sink) const
{
    const std::size_t sender = index % m_senders;
    const std::uint32_t senderId = Nth(kFirstSenderId, sender);
    const std::uint32_t conversationId = Nth(kFirstConversationId, sender);
    if (index < m_senders)
    {
        sink(Stranger(m_meetingId, senderId, MakeNumberedText(sender, kFloodNameLength)));
        sink(CCreateNewConversationMessage(conversationId));
        sink(CAddUserToConversationMessage(conversationId, senderId));
        sink(CAddUserToConversationMessage(conversationId, m_receiverId));
    }
    sink(CSendChatMessageMessage(conversationId, senderId, MakeNumberedText(index, kFloodPostLength)));
}

} // namespace CorvaneServer
