#include "protocol/ConferenceListXml.h"
#include "protocol/ProtocolDefinitionData.h"
#include "protocol/WireSamples.h"

#include <gmock/gmock.h>

namespace CorvaneClient
{
namespace
{

const std::wstring kAwkwardText = L"Caf\u00E9  \u4F1A\u8B70 \U0001F600 &<\">' &#x41;";
const std::wstring kInfo = LR"(<info application-version="4.6.206.0" platform-identifier="Windows" lang="en"/>)";

CProtocolDefinitionData ReadDefinition(const std::wstring& xmlText)
{
    CProtocolDefinitionData definition;
    definition.AddFeature(ProtocolFeature::HighlighterSnapToFit);
    definition.SetFromXml(xmlText);
    return definition;
}

TEST(ConferenceListXml, RoundTripsAwkwardText)
{
    CConferenceListEntry meeting = MakeSampleMeeting();
    meeting.conferenceName = meeting.ownerExtraFields[1] = kAwkwardText;
    meeting.isZorbel = meeting.demoConference = true;
    const std::vector meetings{meeting, CConferenceListEntry()};
    EXPECT_EQ(ReadConferenceListXml(WriteConferenceListXml(meetings)), meetings);
}

TEST(ConferenceListXml, ReadsEveryElementFromTheFirstMeetingOnAndForgivesBadValues)
{
    const auto meetings = ReadConferenceListXml(
        LR"(<meetings><note name="skipped"/>)"
        LR"(<meeting has-password="2" number-of-participants="abc" start-time="2012.12"/>)"
        LR"(<other name="b" is-scheduled="yes"><extra-fields><any/></extra-fields></other></meetings>)");
    ASSERT_EQ(meetings.size(), 2u);
    EXPECT_TRUE(meetings[0].hasPassword);
    EXPECT_EQ(meetings[0].participantCount, 0);
    EXPECT_FALSE(meetings[0].startTime.IsValid() || meetings[1].startTime.IsValid());
    EXPECT_EQ(meetings[1].conferenceName, L"b");
    EXPECT_FALSE(meetings[1].scheduled);
    EXPECT_THAT(meetings[1].extraFields, testing::ElementsAre(L""));
}

TEST(ConferenceListXml, GivesNoMeetingsForWhatIsNoList)
{
    std::wstring bottomless;
    for (int i = 0; i < 100'000; ++i)
        bottomless += L"<a>";
    const std::wstring texts[] = {L"", L"text", L"<meetings/>", LR"(<meetings><meeting name="a"/><meeting)",
                                  bottomless};
    for (const std::wstring& text : texts)
        EXPECT_TRUE(ReadConferenceListXml(text).empty()) << text.substr(0, 50);
}

TEST(ProtocolDefinition, WritesTheDocumentThatServersExpect)
{
    CProtocolDefinitionData definition(CVersion(4, 6, 0, 206), L"Windows");
    definition.AddFeature(ProtocolFeature::Knock);
    definition.AddMessage(MessageType::ClientKeepAlive, 1);
    definition.AddMessage(MessageType::SharingData, {L"raw-pixels", L"jpeg-only"}, 2);
    EXPECT_EQ(definition.WriteXml(),
              LR"(<client-server-protocol version="1.0.0.0">)" + kInfo +
                  LR"(<features><FEATURE_KNOCK featureid="3"/></features>)"
                  LR"(<messages><MSG_CLIENTKEEPALIVE msgid="5" version="1"/><MSG_SHARINGDATA msgid="19" version="2">)"
                  LR"(<codecs><codec>raw-pixels</codec><codec>jpeg-only</codec></codecs></MSG_SHARINGDATA></messages>)"
                  LR"(</client-server-protocol>)");
}

TEST(ProtocolDefinition, RoundTripsAwkwardTextAndUnnamedFeatures)
{
    CProtocolDefinitionData definition(CVersion(1, 2, 3, 4), kAwkwardText);
    definition.SetLanguage(L"fr");
    definition.AddFeature(ProtocolFeature(9));
    definition.AddMessage(MessageType::VideoData, {L"\u00E9 &<\""}, 3);
    EXPECT_EQ(ReadDefinition(definition.WriteXml()), definition);
}

TEST(ProtocolDefinition, KeysEntriesByIdWhateverTheirNames)
{
    const auto definition =
        ReadDefinition(LR"(<any version="2.0.0.0">)" + kInfo +
                       LR"(<features><a featureid="2"/></features><messages><a/><b msgid="19" version="2"/>)"
                       LR"(<c msgid="19" version="1"><codecs><d>jpeg</d><codec/></codecs></c></messages></any>)");
    EXPECT_TRUE(definition.HasFeature(ProtocolFeature::RaiseHand));
    EXPECT_TRUE(definition.HasMessageVersion(MessageType(-1), -1));
    EXPECT_TRUE(definition.HasMessageVersion(MessageType::SharingData, 1));
    EXPECT_FALSE(definition.HasMessageVersion(MessageType::SharingData, 2));
    EXPECT_TRUE(definition.SupportsCodec(MessageType::SharingData, L"jpeg"));
    EXPECT_TRUE(definition.SupportsCodec(MessageType::SharingData, L""));
    EXPECT_FALSE(definition.SupportsCodec(MessageType::SharingData, L"JPEG"));
    EXPECT_FALSE(definition.SupportsCodec(MessageType::VideoData, L"jpeg"));
}

TEST(ProtocolDefinition, StopsAtTheFirstMissingAttributeAndKeepsWhatCameBefore)
{
    EXPECT_EQ(ReadDefinition(L""), CProtocolDefinitionData());
    EXPECT_EQ(ReadDefinition(L"text"), CProtocolDefinitionData());
    EXPECT_EQ(ReadDefinition(L"<a>" + kInfo + L"</a>"), CProtocolDefinitionData());
    EXPECT_EQ(ReadDefinition(LR"(<a version="1.0.0.0"><info application-version="4.6.206.0" lang="fr"/>)"
                             LR"(<messages><a msgid="5"/></messages></a>)"),
              CProtocolDefinitionData(CVersion(4, 6, 0, 206), L""));
}

} // namespace
} // namespace CorvaneClient
