// The bodies that the board service sends on the board bus, read by the message classes that the engine picks for them.
#include "boardsdk/RecordMessages.h"
#include "boardsdk/TypedMessages.h"
#include "boardsdk/VariableData.h"
#include "support/hostile/HostileInput.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Sender and reader are built with the same id, so only the body differs between inputs.
constexpr int32_t kId = 0x42;

// A body where the reader finds it, in memory that the hostile reader guards.
class CBorrowedBuffer : public MessageBufferIntf
{
public:
    // Copies nothing: the bytes must outlive this object. That way a read past their end runs into
    // the guarded memory and not into a copy's spare room.
    explicit CBorrowedBuffer(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    int32_t GetSize() override { return static_cast<int32_t>(m_bytes.size()); }
    // Ignored, because the memory belongs to the hostile reader and must keep the input as it was
    // given.
    void SetData(Bytes) override {}
    // Either pointer may be null when the caller wants only the other value. The cast serves the
    // interface's type alone; the bytes are not meant to be written.
    void GetData(uint8_t** data, int32_t* size) override
    {
        if (data)
            *data = const_cast<uint8_t*>(m_bytes.data());
        if (size)
            *size = GetSize();
    }

private:
    std::span<const uint8_t> m_bytes;
};

// Copies the body out while the reference still holds the buffer. A message that serializes to no
// buffer gives an empty body, which the test rejects.
Bytes BodyOf(MessageIntf& message)
{
    CIntfRef<MessageBufferIntf> buffer;
    message.Serialize(buffer);
    const std::span<uint8_t> body = buffer ? buffer->Span() : std::span<uint8_t>();
    return {body.begin(), body.end()};
}

TEST(HostileBoardBus, EveryKindOfBodyTakesDamage)
{
    EdgePointsRecord edges;
    edges.groups[1].Resize(2, 3);
    // Six values fill the 2 by 3 group set up on the line before.
    edges.groups[1].values = {1, 2, 3, 4, 5, 6};
    CQBSDKContactList contacts;
    contacts.Add(CQBSDKContact(QBSDKWindowRef::FromWire(3), 1, 2u, 3, 4, 5, {}));
    CQBSDKCameraTargetList targets;
    targets.Add(CQBSDKCameraTarget(1, 2, 3, 4));
    const std::vector<BoardSettingsRecord> oneBoard(1);
    const CVariableData values({VariableValue::Int(7), VariableValue::AnsiString("text"), VariableValue::Double(2.5)});
    // Pairs a filled message with a maker of empty ones of the same class. Some messages get the
    // address of a local above, so those locals must be declared before this table and outlive it.
    const struct
    {
        const char* name;
        CIntfRef<MessageIntf> sent;
        std::function<CIntfRef<MessageIntf>()> makeReader;
    } kinds[] = {
        {"string", new CStringMessage(kId, L"text"), [] { return CIntfRef<MessageIntf>(new CStringMessage(kId)); }},
        {"edge points", new CEdgeOrientPtsMessage(kId, 4, &edges),
         [] { return CIntfRef<MessageIntf>(new CEdgeOrientPtsMessage(kId)); }},
        {"contacts", new CMulitPointContactMessage(kId, contacts),
         [] { return CIntfRef<MessageIntf>(new CMulitPointContactMessage(kId)); }},
        {"camera targets", new CCameraTargetListsMessage(kId, 1, std::vector{targets}),
         [] { return CIntfRef<MessageIntf>(new CCameraTargetListsMessage(kId)); }},
        {"two ints and a string", new C2i1StringMessage(kId, 1, 2, L"s"),
         [] { return CIntfRef<MessageIntf>(new C2i1StringMessage(kId)); }},
        {"orientation", new COrientDataMessage(kId, OrientationRecord(1, 2)),
         [] { return CIntfRef<MessageIntf>(new COrientDataMessage(kId)); }},
        {"board settings", new CBoardSettingsMessage(kId, &oneBoard),
         [] { return CIntfRef<MessageIntf>(new CBoardSettingsMessage(kId)); }},
        {"tool", new CToolMessage(kId, 1, 2, 3u, 1.0f, 4u, 1.0f, -1),
         [] { return CIntfRef<MessageIntf>(new CToolMessage(kId)); }},
        {"variable data", new CVariableDataAsyncMessage(kId, &values),
         [] { return CIntfRef<MessageIntf>(new CVariableDataAsyncMessage(kId, nullptr)); }},
    };
    std::uint64_t count = 0;
    for (const auto& [name, sent, makeReader] : kinds)
    {
        const Bytes body = BodyOf(*sent);
        // Without any bytes there would be nothing to damage, and the kind would pass untested.
        ASSERT_FALSE(body.empty()) << name;
        CHostileReader bodies(std::string("board bus ") + name + " body", [&](auto bytes) {
            // Every input gets its own buffer and a fresh reader, so nothing left by one damaged
            // body can hide or cause a failure in the next. The result is ignored, as refusing and
            // accepting are both fine; what counts is that reading ends within the bytes.
            const CIntfRef<MessageBufferIntf> buffer(new CBorrowedBuffer(bytes));
            std::ignore = makeReader()->Deserialize(buffer.Get());
        });
        bodies.Everything(body);
        Bytes huge = body;
        // The body itself stays whole and eight bytes of 0xFF follow it, so a reader that goes on
        // for another 32-bit count finds -1 there.
        huge.resize(body.size() + 8, 0xFF);
        bodies.Input(huge, "counts of all ones");
        count += bodies.GetCount();
    }
    std::printf("[ hostile  ] board bus bodies: %llu inputs in all\n", static_cast<unsigned long long>(count));
}
} // namespace
