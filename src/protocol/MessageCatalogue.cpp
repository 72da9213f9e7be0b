/*
 * Builds a catalogue that pairs the named message types with a function that makes their class or
 * with the reason why they have none, and produces sample messages from it. The catalogue is
 * merged from two tables on first use, and lookups by type, MakeMessage and CMessageVariety all go
 * through it. For a sample, Next has TryMake create an empty message, fill it from CVariedFields,
 * encode it and decode the bytes with a second object. The values drawn depend on the message's
 * place and the order in which its class lists the fields, not on chance.
 */
#include "protocol/MessageCatalogue.h"

#include "protocol/AnnotationMessages.h"
#include "protocol/AudioMessages.h"
#include "protocol/ChatMessages.h"
#include "protocol/ConferenceListMessages.h"
#include "protocol/ControlMessages.h"
#include "protocol/KnockMessages.h"
#include "protocol/LifecycleMessages.h"
#include "protocol/RaiseHandMessages.h"
#include "protocol/RemoteControlMessages.h"
#include "protocol/ServerNetworkMessages.h"
#include "protocol/SessionMessages.h"
#include "protocol/SharingMessages.h"
#include "protocol/VideoMessages.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace CorvaneClient
{

namespace
{

constexpr const wchar_t* kAmongServers = L"spoken among the servers of a network; no client sends or takes it";
constexpr const wchar_t* kPortal = L"spoken between a server and the service's web portal, never with a client";
constexpr const wchar_t* kRetired = L"no longer spoken: neither this client nor the servers it meets send it";

// The types that no class carries, and why.
struct NoClass
{
    // The map in Reasons and the catalogue copy this pointer and not the text, so it must point to
    // something that lasts as long as they do, such as a literal.
    const wchar_t* reason;
    std::vector<MessageType> types;
};

// A type that gets a class should leave this table: MakeCatalogue looks in both tables
// independently and would give the entry a maker and a reason at once.
const NoClass kNoClass[] = {
    {L"the id of no message: a header that bears it is refused", {MessageType::BaseTypeInvalid}},
    {kAmongServers,
     {MessageType::ConferenceServerConnect,
      MessageType::ConferenceServerPerformance,
      MessageType::RemoveDeadConferenceServer,
      MessageType::LogReport,
      MessageType::LogRetainDays,
      MessageType::ConferenceServerOnHold,
      MessageType::ConferenceServerConnect2,
      MessageType::Clone,
      MessageType::GetUDPPorts,
      MessageType::LogRequest,
      MessageType::GCNServer,
      MessageType::GCNServerSubscription,
      MessageType::GCNManualConnect,
      MessageType::ValidateGCNServer,
      MessageType::RegisterClientToGCNOptimizedConnection,
      MessageType::GCNPasswordDescriptionChange,
      MessageType::ZBSServerConnect,
      MessageType::ZBSValidateUser,
      MessageType::ZBSServerPerformance,
      MessageType::ConferenceServerConnect3,
      MessageType::RegisterGCNClientResponse}},
    {L"replaced by the SetConferenceControl types of each feature, which have classes",
     {MessageType::SetConferenceControl}},
    {L"replaced by the acetate type, whose None ends an acetate", {MessageType::EndAcetate}},
    {kPortal,
     {MessageType::GetAndActivateNextConfUrl, MessageType::ActivateConferenceUrl, MessageType::ValidateUser,
      MessageType::ApiValidateApiPassword, MessageType::ApiReserveConference, MessageType::ApiReleaseConference,
      MessageType::ApiGetActiveConferences, MessageType::ApiGetConferenceInfo, MessageType::ApiGetParticipants,
      MessageType::ApiVideoUpdate, MessageType::DoesConferenceExist, MessageType::ScheduleConference,
      MessageType::StartScheduledConference, MessageType::ListOfScheduledConferences,
      MessageType::CreationViewPasswordChange}},
    {kRetired,
     {MessageType::ServerKey, MessageType::PurgePackets, MessageType::MoveRectangle, MessageType::OptionSettings,
      MessageType::WhoAmI}},
    {L"replaced by the delay message, which has a class",
     {MessageType::DetectClientDelay, MessageType::ClientDelayInfo}},
    {L"the tunnel's own framing, below the conference messages", {MessageType::HttpRelay}},
    {L"spoken between a server and its telephone bridge",
     {MessageType::PSTNParticipant, MessageType::PSTNSetChannelId}},
    {L"a switch of the servers' test rigs", {MessageType::NetworkEmulation}},
};

const std::map<MessageType, const wchar_t*>& Reasons()
{
    static const auto reasons = [] {
        // Turns the groups into a lookup by type. As emplace does not overwrite, a type listed in
        // two groups keeps the reason of the earlier one.
        std::map<MessageType, const wchar_t*> byType;
        for (const NoClass& group : kNoClass)
            for (const MessageType type : group.types)
                byType.emplace(type, group.reason);
        return byType;
    }();
    return reasons;
}

using Maker = std::unique_ptr<CConferenceMessage> (*)();

// Gives each class a plain function of the same signature, so that its address can stand in the
// table as a Maker. The class needs a default constructor.
template <class Message>
std::unique_ptr<CConferenceMessage> Make()
{
    return std::make_unique<Message>();
}

template <class... Messages>
std::map<MessageType, Maker> MakeClassTable()
{
    // Expands to one pair of type and maker for each class in the list. Two classes with the same
    // kType would compile, but the map would hold just one of them.
    return {{Messages::kType, &Make<Messages>}...};
}

// A new message class must be added to this list, and its header included above, before
// MakeMessage can create it. The order of the list has no effect, as the map sorts by type.
const std::map<MessageType, Maker>& Classes()
{
    static const auto classes = MakeClassTable<
        CAcetateTypeMessage, CAddUserToConversationMessage, CAdminTextMessage, CAnnotationMessage, CAudioDataMessage,
        CAudioEnabledOnConferenceMessage, CAudioEnabledOnServerMessage, CAudioOptTypeUpdateMessage, CAutoOpenMicMessage,
        CChangeMustRequestToTalkMessage, CChangeOwnerMessage, CChangePenColorMessage, CChangePhoneNumberMessage,
        CChangeTalkStateMessage, CChatEnabledOnServerMessage, CClientConnectToMasterServerMessage,
        CClientKeepAliveMessage, CClientLogToServerMessage, CCreateConferenceMessage,
        CCreateGCNOptimizedConferenceMessage, CCreateNewConversationMessage, CCursorDataMessage, CCursorLocationMessage,
        CDelayMessage, CDoAutoCaptureMessage, CDrawableRectangleMessage, CEndConferenceMessage, CEndConversationMessage,
        CEraseMessage, CExpelledFromConferenceMessage, CExtraFieldNamesMessage, CFindConferenceServerMessage,
        CGenericPhoneConferenceInfoMessage, CGetMasterServerNameMessage, CGetMessageOfTheDayMessage,
        CGetPrimaryPortMessage, CGetSecondaryPortMessage, CGetServerOPModeMessage, CHatchingMessage,
        CHostRecoveringMessage, CTypedMessage<MessageType::InitialConnectComplete>, CIsScheduledConferenceMessage,
        CKnockEnabledOnServerMessage, CKnockToJoinRequestMessage, CKnockToJoinResponseMessage,
        CListOfConferencesMessage, CListOfGCNConferencesMessage, CListOfGCNServersMessage, CMakeOutboundCallMessage,
        CMeetingStartedTimestampMessage, CMirrorDriverVersionMessage, CMoveToConferenceMessage, COEMTypeMessage,
        CPSTNEnabledOnServerMessage, CPSTNOutboundCallMessage, CPSTNOutboundCallOnServerMessage, CParticipantMessage,
        CPhoneConferenceInfoMessage, CPointerMessage, CPresenterShowingSecureDesktopMessage,
        CProtocolNegotiationMessage, CRaiseHandEnabledOnServerMessage, CRaiseHandMessage,
        CRemoteControlEnabledOnServerMessage, CRemoteControlKeyMessage, CRemoteControlMouseMessage,
        CRemoteControlPauseMessage, CRemoteControlPendingMessage, CRemoteControlPermissionChangeMessage,
        CRemoteControlRequestMessage, CRemoteControlResponseMessage, CRemoteControlStartMessage,
        CRemoteControlStopMessage, CRemoveUserFromConversationMessage, CRequestCallMessage,
        CSchedulingEnabledOnServerMessage, CSelectConferenceServerMessage, CSendChatMessageMessage,
        CServerPasswordMessage, CSetChatAllowedByOwnerMessage, CSetConferenceControlAnnotateMessage,
        CSetConferenceControlKnockMessage, CSetConferenceControlRaiseHandMessage, CSetConferenceControlShareMessage,
        CSetConferenceControlVideoMessage, CSetConferenceNamePasswordMessage, CSetCorvaneInkEnabledMessage,
        CSetUDPPortMessage, CSharingDataMessage, CSharingPauseMessage, CSharingPendingHostMessage,
        CSharingRequestMessage, CSharingResponseMessage, CSharingStartMessage, CSharingStopMessage,
        CStopSharingDisplayMessage, CTabMoveMessage, CVideoChangeFramerateMessage, CVideoConfigurationMessage,
        CVideoDataMessage, CVideoEnabledOnServerMessage, CVideoStartMessage, CVideoStartSharingRequestMessage,
        CVideoStartSharingResponseMessage, CVideoStopMessage, CVideoStreamCounterMessage, CVideoWindowLayoutMessage,
        CXMLListOfConferencesMessage, CXMLListOfGCNConferencesMessage>();
    return classes;
}

std::vector<MessageClass> MakeCatalogue()
{
    std::vector<MessageClass> catalogue;
    // The named types decide what gets an entry. A class or a reason for a type that is not among
    // them never reaches the catalogue.
    for (const MessageType type : GetNamedMessageTypes())
    {
        const auto made = Classes().find(type);
        const auto reason = Reasons().find(type);
        // Either pointer may be null, and both are for a type that neither table knows. Callers
        // must therefore test make before they call it.
        catalogue.push_back({type, made == Classes().end() ? nullptr : made->second,
                             reason == Reasons().end() ? nullptr : reason->second});
    }
    // The empty braces stand for the default comparison, so entries go in ascending order of their
    // type's value.
    std::ranges::sort(catalogue, {}, [](const MessageClass& entry) { return entry.type; });
    return catalogue;
}

// The values of one message of a variety. Ordinary values are small, so that ids name the meeting's first
// participants, codes and states are ones that the protocol knows, and sizes stay sensible; each field's value
// moves on with the message's place and with the field's.
class CVariedFields : public IFieldSource
{
public:
    // At the bound, texts stop at `mostUnits` in all: a message whose texts pass it would pass a frame's bytes too,
    // and lists of lists of such texts would not fit in memory to be made at all.
    CVariedFields(std::size_t index, bool atBound, std::size_t textAtBound, std::size_t mostUnits)
        : m_index(index), m_atBound(atBound), m_textAtBound(textAtBound), m_unitsLeft(mostUnits)
    {
    }

    // A text at the bound was left short, so the message is not the one that was asked for.
    bool IsOverBudget() const { return m_overBudget; }

    // At place 5, the field numbered 2 gives 7 % 2 = 1 if it is one byte wide and 7 % 4 = 3 if it
    // is wider.
    std::uint32_t Number(std::size_t size) override
    {
        const std::size_t field = m_field++;
        // At the bound every bit is set: 255 for one byte, 65535 for two. Four bytes take the
        // constant instead, because shifting a 32-bit one by 32 is undefined.
        if (m_atBound)
            return size >= sizeof(std::uint32_t) ? UINT32_MAX : (1u << (8 * size)) - 1;
        // A flag turns at each message; a number runs through the first four ids and codes.
        return static_cast<std::uint32_t>((m_index + field) % (size == 1 ? 2 : 4));
    }

    std::wstring Text() override
    {
        const std::size_t field = m_field++;
        // The 1 stands outside the remainder, so an ordinary text has at least one unit and at
        // most kLongestText.
        std::size_t length = 1 + (m_index * 7 + field * 13) % kLongestText;
        // A text at the bound is paid for in full or not at all. With a budget of 100 and texts of
        // 40, two are made, 20 units remain, and the third falls back to its ordinary length and
        // marks the message as over budget.
        if (m_atBound && m_textAtBound <= m_unitsLeft)
        {
            length = m_textAtBound;
            m_unitsLeft -= length;
        }
        else if (m_atBound)
            m_overBudget = true;
        // The number first, so that no two texts of a variety are the same, then letters of several scripts.
        std::wstring text = std::to_wstring(m_index) + L" " + std::to_wstring(field) + L" ";
        static constexpr wchar_t kLetters[] = L"Ann Lee Ωμέγα Мир 会议 مرحبا שלום ";
        // The size less one leaves the literal's closing zero out of the cycle; a zero within the
        // text would end it early when it is read back.
        for (std::size_t i = 0; text.size() < length; ++i)
            text += kLetters[(m_index + i) % (std::size(kLetters) - 1)];
        text.resize(length);
        return text;
    }

    // An ordinary list has one to four items and so is never empty: place 3 and field 2 give 1 + 5
    // % 4 = 2.
    std::uint32_t Count() override
    {
        const std::size_t field = m_field++;
        return static_cast<std::uint32_t>(m_atBound ? CMessageVariety::kItemsAtBound : 1 + (m_index + field) % 4);
    }

    void Bytes(std::span<std::uint8_t> bytes) override
    {
        // The bytes count up from the message's place and wrap after 255, so blocks of
        // neighbouring messages differ. No field number is used up here.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(m_index + i);
    }

private:
    static constexpr std::size_t kLongestText = CMessageVariety::kLongestOrdinaryText;

    const std::size_t m_index;
    const bool m_atBound;
    const std::size_t m_textAtBound;
    // Shared by all texts of the message, in UTF-16 units.
    std::size_t m_unitsLeft;
    bool m_overBudget = false;
    // Counts the calls of Number, Text and Count. It is never reset, so each message needs an
    // object of its own to start from field 0.
    std::size_t m_field = 0;
};

// The message of that place, or nothing where the class refuses it.
std::optional<std::vector<std::uint8_t>> TryMake(const MessageClass& entry, std::size_t index, bool atBound,
                                                 std::size_t textAtBound, std::size_t mostBytes = SIZE_MAX)
{
    const auto message = entry.make();
    // The byte limit serves as the budget of units. A unit takes two bytes, so this stops runaway
    // texts early but does not prove that the message fits; Next compares the encoded size.
    CVariedFields fields(index, atBound, textAtBound, mostBytes);
    if (!message->Fill(fields) || fields.IsOverBudget())
        return std::nullopt;
    std::vector<std::uint8_t> bytes = message->Encode();
    // What the class writes of a value may not read back as that class: such a message is not well-formed.
    if (!entry.make()->Decode(bytes))
        return std::nullopt;
    return bytes;
}

} // namespace

std::span<const MessageClass> GetMessageClasses()
{
    // Built by the first call and kept until the program ends, so the span and the pointers from
    // FindMessageClass stay valid. The vector must not change after that.
    static const std::vector<MessageClass> catalogue = MakeCatalogue();
    return catalogue;
}

// Null means that the type has no entry. An entry alone does not mean that there is a class, since
// its make may be null.
const MessageClass* FindMessageClass(MessageType type)
{
    const auto classes = GetMessageClasses();
    const auto found = std::ranges::find(classes, type, &MessageClass::type);
    return found == classes.end() ? nullptr : &*found;
}

std::unique_ptr<CConferenceMessage> MakeMessage(MessageType type)
{
    const MessageClass* const entry = FindMessageClass(type);
    return entry && entry->make ? entry->make() : nullptr;
}

// The type must have an entry with a class: the result of the lookup is dereferenced here, and
// Next calls make, both without a test.
CMessageVariety::CMessageVariety(MessageType type, std::size_t textAtBound, std::size_t mostBytes)
    : m_class(*FindMessageClass(type)), m_textAtBound(textAtBound), m_mostBytes(mostBytes)
{
}

std::vector<std::uint8_t> CMessageVariety::Next()
{
    // The place moves on whatever comes of this message, so a place that the class refuses is not
    // tried again by the next call.
    const std::size_t index = m_next++;
    // The last place of each run of kAtBoundEvery is at the bound; with runs of 8 these would be
    // places 7, 15 and 23.
    const bool atBound = index % kAtBoundEvery == kAtBoundEvery - 1;
    if (atBound)
    {
        // A message at the bound that is refused, over budget or too large once encoded is
        // replaced by the ordinary one of the same place.
        if (auto bytes = TryMake(m_class, index, true, m_textAtBound, m_mostBytes);
            bytes && bytes->size() <= m_mostBytes)
            return *std::move(bytes);
    }
    // Ordinary texts do not draw on the budget, so none is passed, and the size is not compared
    // with m_mostBytes.
    if (auto bytes = TryMake(m_class, index, false, m_textAtBound))
        return *std::move(bytes);
    // The last resort is a message with its default values, encoded without being read back, so a
    // caller gets a result even where the class refuses the varied values.
    return m_class.make()->Encode();
}

} // namespace CorvaneClient
