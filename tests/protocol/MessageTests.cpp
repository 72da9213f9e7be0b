#include "protocol/AnnotationMessages.h"
#include "protocol/AudioMessages.h"
#include "protocol/ConferenceListMessages.h"
#include "protocol/ControlMessages.h"
#include "protocol/LifecycleMessages.h"
#include "protocol/ServerNetworkMessages.h"
#include "protocol/SessionMessages.h"
#include "protocol/SharingMessages.h"
#include "protocol/VideoMessages.h"
#include "protocol/WireSamples.h"

#include <gmock/gmock.h>

#include <cstring>

namespace CorvaneClient
{
namespace
{

// The header's type does not matter to a class's Decode.
template <class Message>
bool DecodeFields(Message&& message, const std::string& fields)
{
    return message.Decode(Bytes("CE 00 06 04 #0 #0 #0 " + fields));
}

TEST(ProtocolVersion, PacksFourPartsAndDropsWhatDoesNotFit)
{
    EXPECT_EQ(kProtocolVersion, 0x040600CEu);
    EXPECT_EQ(PackVersion(0, 256, 32, 2048), 0u);
    EXPECT_EQ(PackVersion(1, 2, 3, 4), 0x01021804u);
    EXPECT_THAT((std::array{GetVersionMajor(0x01021804), GetVersionMinor(0x01021804), GetVersionBuild(0x01021804),
                            GetVersionRevision(0x01021804)}),
                testing::ElementsAre(1, 2, 3, 4));
}

TEST(MessageHeader, GivesTheTypeOfAnyPayload)
{
    CConferenceMessage header;
    ASSERT_TRUE(header.Decode(Bytes("02 00 03 03 #94 #7 #8 #0 #1 'hello'")));
    EXPECT_EQ(header.typeId, MessageType::SendChatMessage);
    EXPECT_EQ(header.extraWord1, 7u);
    EXPECT_EQ(header.extraWord2, 8u);
}

TEST(MessageHeader, RefusesPeersOlderThanTheOldestVersion)
{
    CConferenceMessage header;
    EXPECT_FALSE(header.Decode(Bytes("FF FF 02 03 #5 #0 #0")));
    EXPECT_EQ(header.typeId, MessageType::BaseTypeInvalid);
}

TEST(MessageTypeName, IsEmptyForIdsWithoutOne)
{
    EXPECT_EQ(GetConferenceMessageTypeName(MessageType(5)), L"MSG_CLIENTKEEPALIVE");
    EXPECT_EQ(GetConferenceMessageTypeName(MessageType(167)), L"MSG_REGISTERGCNCLIENTRESPONSE");
    EXPECT_EQ(GetConferenceMessageTypeName(MessageType(61)), L"");
    EXPECT_EQ(GetConferenceMessageTypeName(MessageType(168)), L"");
}

TEST(Fields, TextEndsAtAZeroUnitButIsSkippedWhole)
{
    CIsScheduledConferenceMessage message;
    ASSERT_TRUE(DecodeFields(message, "#3 61 00 00 00 62 00 80"));
    EXPECT_EQ(message.conferenceId, L"a");
    EXPECT_TRUE(message.scheduled);
}

TEST(Fields, OverlongTextIsCutWhenWrittenAndRefusedWhenRead)
{
    auto bytes = CIsScheduledConferenceMessage(std::wstring(10'240'001, L'x'), true).Encode();
    CIsScheduledConferenceMessage message;
    ASSERT_TRUE(message.Decode(bytes));
    EXPECT_EQ(message.conferenceId.size(), 10'240'000u);

    ++bytes[16];
    bytes.insert(bytes.end(), {'x', 0});
    EXPECT_FALSE(message.Decode(bytes));
    EXPECT_EQ(message.conferenceId, L"INVALID LENGTH");
}

struct DamagedTextCase
{
    std::unique_ptr<CConferenceMessage> expected;
    std::unique_ptr<CConferenceMessage> (*makeEmpty)();
    std::string fields;
};

template <class Message>
DamagedTextCase ReadsAs(Message expected, std::string fields)
{
    return {std::make_unique<Message>(std::move(expected)),
            [] { return std::unique_ptr<CConferenceMessage>(std::make_unique<Message>()); }, std::move(fields)};
}

// These read on after a damaged text, from just behind its count.
TEST(Fields, SomeMessagesReadOnAfterADamagedText)
{
    constexpr auto kDamaged = L"INVALID LENGTH";
    const DamagedTextCase cases[] = {
        ReadsAs(CEndConferenceMessage(L"a", true, 7, kDamaged, EndReason::Administrator), "'a' 01 #7 #0 #10240001"),
        ReadsAs(CEndConferenceMessage(kDamaged, true, 7, L"", EndReason::Owner), "#10240001 01 #7 #1 ''"),
        ReadsAs(CGetMasterServerNameMessage(kDamaged), "#10240001"),
        ReadsAs(CAdminTextMessage(kDamaged, 1, L"b"), "#10240001 #1 'b'"),
        ReadsAs(CMoveToConferenceMessage(L"a", kDamaged, L"c"), "'a' #10240001 'c'"),
        ReadsAs(CPhoneConferenceInfoMessage(kDamaged, L"b", 1), "#10240001 'b' #1"),
        ReadsAs(CMakeOutboundCallMessage(kDamaged, 1, OutboundCallStatus::LineBusy), "#10240001 #1 #7"),
        ReadsAs(CChangePhoneNumberMessage(kDamaged, 1), "#10240001 #1"),
        ReadsAs(CGenericPhoneConferenceInfoMessage(true, L"a", kDamaged), "'a' #10240001 01"),
    };
    for (const auto& one : cases)
    {
        SCOPED_TRACE(one.fields);
        const auto message = one.makeEmpty();
        const auto type = std::to_string(static_cast<int>(one.expected->typeId));
        ASSERT_TRUE(message->Decode(Bytes("CE 00 06 04 #" + type + " #0 #0 " + one.fields)));
        EXPECT_EQ(message->Encode(), one.expected->Encode());
    }
}

// So does the optimized join's reply in its participant record, where a list ends before its damaged text.
TEST(Fields, TheOptimizedJoinsReplyReadsOnAfterADamagedText)
{
    CParticipantMessage participant;
    participant.conferenceId = L"m";
    participant.userInfo = {L"a", L""};
    participant.userId = 7;
    auto bytes = CCreateGCNOptimizedConferenceMessage(true, false, GCNResult::Success, participant).Encode();
    // Behind the header, three fields, the record's gap, 'm' and an empty password hash.
    constexpr std::size_t kUserName = 16 + 6 + 16 + 6 + 4;
    constexpr std::size_t kSecondUserInfo = kUserName + 4 + 4 + 6;
    constexpr std::uint32_t kDamagedCount = 10'240'001;
    for (const std::size_t offset : {kUserName, kSecondUserInfo})
        std::memcpy(bytes.data() + offset, &kDamagedCount, sizeof kDamagedCount);

    CCreateGCNOptimizedConferenceMessage reply;
    ASSERT_TRUE(reply.Decode(bytes));
    EXPECT_EQ(reply.gcnResult, GCNResult::Success);
    EXPECT_EQ(reply.participant.userName, L"INVALID LENGTH");
    EXPECT_THAT(reply.participant.userInfo, testing::ElementsAre(L"a"));
    EXPECT_EQ(reply.participant.userId, 7u);
}

TEST(Fields, NothingIsGrantedAfterABadText)
{
    CServerPasswordMessage reply;
    EXPECT_FALSE(DecodeFields(reply, "#10240001 '' '' 01 01 #0 #0"));
    EXPECT_FALSE(reply.accessGranted || reply.creationGranted);
    EXPECT_EQ(reply.accountStatus, AccountStatus::NoSuchAccount);
}

TEST(Fields, AListKeepsTheItemsBeforeABadOne)
{
    CExtraFieldNamesMessage message;
    EXPECT_FALSE(DecodeFields(message, "#2 'a' #10240001"));
    EXPECT_THAT(message.extraFieldNames, testing::ElementsAre(L"a"));
}

TEST(Fields, InvalidDatesStayInvalid)
{
    for (const wchar_t* text :
         {L"", L"2012.12.5.14.3", L"2012.2.30.0.0.0", L"-1.-1.-1.-1.-1.-1", L"99999999999.1.1.0.0.0"})
        EXPECT_EQ(FormatDateTime(ParseDateTime(text)), L"-1.-1.-1.-1.-1.-1") << text;
}

TEST(DataBlocks, EmptyBlocksAndAbsurdSizesAreRefused)
{
    EXPECT_FALSE(DecodeFields(CAudioDataMessage(), "#1 #0"));
    EXPECT_FALSE(DecodeFields(CSharingDataMessage(), "#1 #0 #1 #0 #1 #1 00 #0"));
    EXPECT_FALSE(DecodeFields(CSharingDataMessage(), "#1 #0 #1 #0 #2 #2000000000 00 #1 AA"));
    EXPECT_FALSE(DecodeFields(CVideoDataMessage(), "#1 #0 #1 #1 #0 01 #0"));
    EXPECT_FALSE(DecodeFields(CVideoDataMessage(), "#1 #0 #2 #2000000000 #0 01 #1 AA"));
    // In 32 bits, this width times this height is 0.
    EXPECT_FALSE(DecodeFields(CCursorDataMessage(), "#65536 #65536 #0 #0"));
}

TEST(CursorLocation, OnlyTheOriginMeansHidden)
{
    CCursorLocationMessage message;
    ASSERT_TRUE(DecodeFields(message, "00 00 00 00 01"));
    EXPECT_FALSE(message.visible);
    ASSERT_TRUE(DecodeFields(message, "00 00 01 00 01"));
    EXPECT_TRUE(message.visible);
}

TEST(Hatching, EntriesAreReadOnlyWhenTheirCountsHold)
{
    const auto entries = CHatchingMessage(Bytes("#2 #0 #8 #9 #1 #-1 #2 #3 #4 #5 #6")).GetEntries();
    ASSERT_TRUE(entries && entries->size() == 2);
    EXPECT_THAT(entries->back().rectangles, testing::ElementsAre(CRect(-1, 2, 3, 4)));
    EXPECT_EQ(entries->back().areaId, 5u);
    EXPECT_EQ(entries->back().displayId, 6);

    for (const char* damaged : {"", "#-1", "#1 #-1 #0 #0", "#2 #0 #8 #9"})
        EXPECT_FALSE(CHatchingMessage(Bytes(damaged)).GetEntries()) << damaged;
}

} // namespace
} // namespace CorvaneClient
