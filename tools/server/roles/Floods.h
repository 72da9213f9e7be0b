// Bursts of each kind of message that a server relays to a participant, in the numbers that a crowd of peers or a
// hostile server could send: posts to all, private posts, participant records (new, repeated, renamed and departed),
// raised hands and knocks. Texts are at their bounds: posts of 1,000 characters and names of 256, in mixed scripts.
#pragma once

#include "libSecureSockets/SocketMessage.h"
#include "protocol/ConferenceMessage.h"
#include "server/roles/ServerOptions.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace CorvaneServer
{

enum class FloodKind
{
    Posts,        // to all, from one stranger
    PrivatePosts, // each sender's first opens a conversation with the receiver, after the sender's record
    Joins,        // a new stranger each
    Leaves,       // the strangers of a burst of joins go, in the order in which they came
    Repeats,      // the same record each time
    Renames,      // one stranger, a new name each time
    Hands,        // one stranger's hand, raised and lowered in turn
    Knocks,       // a new knocker each
};

std::optional<FloodKind> ParseFloodKind(std::wstring_view name);

inline constexpr std::size_t kFloodPostLength = 1000;
inline constexpr std::size_t kFloodNameLength = 256;
// The texts of the messages at their bounds in a flood of one type (CMessageVariety): far past any name or post
// that a person writes, and as long as a flood of ten thousand can carry ten of in the time that it has.
inline constexpr std::size_t kFloodTextAtBound = 65'536;
// The longest message that one frame carries.
inline constexpr std::size_t kFloodMostMessageBytes = libSecureSockets::kMaxMessageSize;

class CFlood
{
public:
    using Sink = std::function<void(const CConferenceMessage&)>;

    // For the receiver `receiverId` in the meeting `meetingId`. Private posts come from `senders` strangers in turn.
    CFlood(FloodKind kind, std::wstring meetingId, std::uint32_t receiverId, std::size_t senders = 1);

    // Hands the sink the messages of `count` more items of the burst, in order.
    void Send(std::size_t count, const Sink& sink);

private:
    void SendItem(std::size_t index, const Sink& sink) const;
    void SendPrivatePost(std::size_t index, const Sink& sink) const;

    const FloodKind m_kind;
    const std::wstring m_meetingId;
    const std::uint32_t m_receiverId;
    const std::size_t m_senders;
    std::size_t m_next = 0;
};

// A name or text of that length in mixed scripts, which starts with the number, so that no two are the same.
std::wstring MakeNumberedText(std::size_t number, std::size_t length);

} // namespace CorvaneServer
