#include "MeetingPeople.h"

#include "foundation/StringUtils.h"
#include "libSecureSockets/SocketCrypto.h"
#include "libSecureSockets/SocketHelper.h"
#include "registrations/RegistryNames.h"
#include "settings/Registry.h"

#include <stdexcept>

namespace CorvaneServer
{

using namespace libSecureSockets;

namespace
{
constexpr DWORD kPatienceMs = 60'000;
constexpr char kConferenceProcess[] = "ConferenceServer";
constexpr char kMasterProcess[] = "TheOneAndOnlyCoordinator";
} // namespace

CPerson::CPerson(const ConnectOptions& options, std::wstring name) : m_name(std::move(name))
{
    ConnectOptions mine = options;
    mine.receiveCallback = [this](ReceiveStatus, const CSocketMessage* frame) {
        if (!frame)
            return;
        const ByteView data = SocketMessageGetUpdateData(*frame).data;
        const std::lock_guard lock(m_mutex);
        m_received.emplace_back(data.begin(), data.end());
    };
    std::wstring error;
    if (FAILED(SocketClientConnect(mine, m_link, error)))
        throw std::runtime_error("no connection to the server");
}

void CPerson::Post(const CConferenceMessage& message)
{
    SocketClientPostData(m_link.get(), false, message.Encode());
}

void CPerson::Post(libSecureSockets::Bytes message)
{
    SocketClientPostData(m_link.get(), false, std::move(message));
}

void CPerson::Settle()
{
    const std::size_t before = Received<CMeetingStartedTimestampMessage>().size();
    Post(CMeetingStartedTimestampMessage());
    EXPECT_TRUE(WaitUntil([&] { return Received<CMeetingStartedTimestampMessage>().size() > before; }))
        << "the server's answer to " << WideToUtf8(m_name);
}

Meetings::Meetings(ServerOptions options) : m_options(std::move(options)), m_server(m_options)
{
    std::wstring error;
    if (FAILED(InitWinsock(false, error)) || !m_server.Start(error))
        throw std::runtime_error("the server did not start");
    m_authority.emplace(m_server.GetAuthorityPem());
    RegWriteString(HKEY_CURRENT_USER, RegistryKey::kProduct, kTrustedCertificatesValue, m_authority->Path());
}

Meetings::~Meetings()
{
    m_people.clear();
    m_server.Stop();
    CleanupWinsock();
}

ConnectOptions Meetings::MakeOptions(const char* process) const
{
    return {.window = ::GetDesktopWindow(),
            .tryDirect = true,
            .serverName = L"127.0.0.1",
            .serverPort = m_server.GetPort(),
            .serverProcessName = Utf8ToWide(process),
            .settingsKeyPath = RegistryKey::kProduct,
            .timeoutMs = kPatienceMs};
}

CPerson& Meetings::Create(const std::wstring& name, const std::wstring& meetingName)
{
    CPerson& person = *m_people.emplace_back(std::make_unique<CPerson>(MakeOptions(kConferenceProcess), name));
    CCreateConferenceMessage request;
    request.conferenceName = meetingName;
    request.userName = name;
    const auto reply = person.Ask(request);
    EXPECT_TRUE(reply && reply->resultCode == ConferenceResult::Success) << "creating " << meetingName;
    const auto self = person.WaitFor<CParticipantMessage>([&](const auto& record) { return record.userName == name; });
    person.SetId(self ? self->userId : 0);
    person.SetOwnerKey(reply ? reply->ownerKey : 0);
    // The last of that name: others may have made meetings meanwhile.
    m_meetingId.clear();
    for (const CConferenceListEntry& meeting : List())
        if (meeting.conferenceName == meetingName && meeting.ownerName == name)
            m_meetingId = meeting.conferenceId;
    return person;
}

CPerson& Meetings::Join(const std::wstring& name, std::wstring meetingId, const std::wstring& password)
{
    if (meetingId.empty())
        meetingId = m_meetingId;
    CPerson& person = *m_people.emplace_back(std::make_unique<CPerson>(MakeOptions(kConferenceProcess), name));
    CParticipantMessage request;
    request.conferenceId = meetingId;
    request.userName = name;
    if (!password.empty())
        request.passwordHash = HashPassword(password);
    const auto reply = person.Ask(request);
    person.SetId(reply && reply->resultCode == ConferenceResult::Success ? reply->userId : 0);
    return person;
}

CPerson& Meetings::Visit(const std::wstring& name)
{
    return *m_people.emplace_back(std::make_unique<CPerson>(MakeOptions(kMasterProcess), name));
}

void Meetings::Disconnect(CPerson& person)
{
    std::erase_if(m_people, [&](const std::unique_ptr<CPerson>& one) { return one.get() == &person; });
}

void Meetings::Leave(CPerson& person)
{
    person.Post(CEndConferenceMessage(m_meetingId, false, 0, {}, EndReason::SenderLeft));
}

} // namespace CorvaneServer
