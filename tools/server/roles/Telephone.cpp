/*
 * Answers a room's telephone messages and derives the outcome of each simulated call from the
 * number dialled. A successful call to a participant puts that participant in m_onBridge, which
 * SendBridgeState reads to report who is on the bridge. The owner's conference details are kept in
 * m_details so that Welcome can repeat them to newcomers. Calls to plain numbers get a status and
 * change neither member.
 */
#include "server/roles/Telephone.h"

namespace CorvaneServer
{

namespace
{

constexpr wchar_t kBridgeNumber[] = L"1-555-555-0100";
constexpr wchar_t kBridgePasscode[] = L"246810";
constexpr int kNotOnBridge = 0;
constexpr int kOnBridge = 1;

// Both kinds of call name these outcomes alike.
template <class Status>
Status Dial(const std::wstring& number)
{
    // The last two digits decide: 5550101 is busy, 5550102 goes unanswered and 5550103 succeeds,
    // as does an empty number.
    if (number.ends_with(L"01"))
        return Status::LineBusy;
    return number.ends_with(L"02") ? Status::NoAnswer : Status::Succeeded;
}

} // namespace

CTelephone::CTelephone(CRoom& room) : CTopic(room)
{
    room.messages.On(this, &CTelephone::OnDetails);
    room.messages.On(this, &CTelephone::OnNumber);
    room.messages.On(this, &CTelephone::OnRequestCall);
    room.messages.On(this, &CTelephone::OnCallParticipant);
    room.messages.On(this, &CTelephone::OnCallNumber);
}

void CTelephone::Welcome(ClientId newcomer)
{
    if (HasBridge())
        SendBridgeState(newcomer);
    if (m_details)
        m_room.Send(newcomer, *m_details);
}

void CTelephone::OnDetails(const Participant& sender, const CGenericPhoneConferenceInfoMessage& details)
{
    if (sender.userId != m_room.ownerId)
        return;
    m_details = details;
    m_room.SendToOthers(sender.userId, details);
}

void CTelephone::OnNumber(Participant& sender, CChangePhoneNumberMessage& change)
{
    sender.phoneDetails = change.phoneNumber;
    // The sender's id replaces whatever id the message carried, so the others record the number
    // under the right participant.
    change.userId = sender.userId;
    m_room.SendToOthers(sender.userId, change);
}

void CTelephone::OnRequestCall(const Participant&, const CRequestCallMessage& request)
{
    m_room.Send(request.userId, request);
}

void CTelephone::OnCallParticipant(const Participant& sender, CMakeOutboundCallMessage& call)
{
    // Without a bridge or a known participant the call fails before the number is looked at.
    if (!HasBridge() || !m_room.Find(call.userId))
        call.callStatus = OutboundCallStatus::Failed;
    else if (m_onBridge.contains(call.userId))
        call.callStatus = OutboundCallStatus::AlreadyInConference;
    else
        call.callStatus = Dial<OutboundCallStatus>(call.phoneNumber);

    if (call.callStatus == OutboundCallStatus::Succeeded)
    {
        // The insertion comes first because SendBridgeState looks the participant up in this set.
        m_onBridge.insert(call.userId);
        SendBridgeState(call.userId);
    }
    m_room.Send(sender.userId, call);
}

void CTelephone::OnCallNumber(const Participant& sender, CPSTNOutboundCallMessage& call)
{
    call.callStatus =
        m_room.options.audio ? Dial<PSTNCallStatus>(call.phoneNumber) : PSTNCallStatus::FeatureUnavailable;
    m_room.Send(sender.userId, call);
}

void CTelephone::SendBridgeState(ClientId id)
{
    const int state = m_onBridge.contains(id) ? kOnBridge : kNotOnBridge;
    m_room.Send(id, CPhoneConferenceInfoMessage(kBridgeNumber, kBridgePasscode, state));
}

} // namespace CorvaneServer
