#include "SharedViewCode/ConferenceServerView.h"

#include "SharedViewCode/conference/AnnotationTopic.h"
#include "SharedViewCode/conference/AudioTopic.h"
#include "SharedViewCode/conference/ConferenceConnector.h"
#include "SharedViewCode/conference/LeavingTopic.h"
#include "SharedViewCode/conference/MeetingControlTopic.h"
#include "SharedViewCode/conference/RemoteControlTopic.h"
#include "SharedViewCode/conference/SharingTopic.h"
#include "SharedViewCode/conference/VideoTopic.h"
#include "annotation/layers/LayeredDisplay.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/annotation/LayeredDisplayController.h"
#include "controllers/application/ExitController.h"

namespace CorvaneClient
{

namespace
{

constexpr UINT kTickMs = 50;
// A flood of messages must not starve the user interface: a tick handles what came for this long at most, and leaves
// the rest to the next, which comes as soon as the input, sent messages and paints that wait are done. Short enough
// that a click or a key answers within a second of a burst of ten thousand records or posts; long enough that what
// the windows do once a turn (the chat page puts on its new lines, the list sorts its rows) stays a small share of
// the work: at a fifth of a second, a burst of posts took three times as long to show under Wine.
constexpr DWORD kMostMsPerTick = 500;
constexpr std::size_t kFakedBytesPerMs = 10;

} // namespace

CConferenceServerView::CConferenceServerView(CControllerManager& manager, ConferenceViewServices services)
    : m_manager(manager), m_services(std::move(services)),
      m_link(std::make_unique<CConferenceLink>(manager, m_services))
{
    auto annotation = std::make_unique<CAnnotationTopic>(*m_link);
    auto remoteControl = std::make_unique<CRemoteControlTopic>(*m_link);
    auto sharing = std::make_unique<CSharingTopic>(*m_link, *annotation, *remoteControl);
    auto audio = std::make_unique<CAudioTopic>(*m_link);
    m_connector = std::make_unique<CConferenceConnector>(*m_link, *audio, [this] { StopTimer(kQueueTimer); });

    m_topics.push_back(std::move(annotation));
    m_topics.push_back(std::move(remoteControl));
    m_topics.push_back(std::move(sharing));
    m_topics.push_back(std::move(audio));
    m_topics.push_back(std::make_unique<CVideoTopic>(*m_link));
    m_topics.push_back(std::make_unique<CMeetingControlTopic>(*m_link));
    m_topics.push_back(std::make_unique<CLeavingTopic>(*m_link));
    m_connector->ObserveCommands();
}

CConferenceServerView::~CConferenceServerView() = default;

void CConferenceServerView::EnterConferenceState()
{
    EnterRole(AppState::Viewer);
}

void CConferenceServerView::UnsubscribeMeetingObservers()
{
    LeaveRole(AppState::Viewer);
}

void CConferenceServerView::EnterPresenterState()
{
    EnterRole(AppState::Presenter);
}

void CConferenceServerView::LeavePresenterState()
{
    LeaveRole(AppState::Presenter);
}

void CConferenceServerView::Disconnect()
{
    m_connector->Unregister();
}

void CConferenceServerView::EnterRole(AppState role)
{
    StartTimer(kQueueTimer, kTickMs, true);
    SetRole(role);
}

void CConferenceServerView::LeaveRole(AppState role)
{
    if (m_role == role)
        SetRole(AppState::None);
}

void CConferenceServerView::SetRole(AppState role)
{
    m_role = role;
    for (const auto& topic : m_topics)
    {
        topic->LeaveRole();
        if (role != AppState::None)
            topic->EnterRole(role);
    }
}

std::vector<MessageType> CConferenceServerView::GetTakenTypes() const
{
    return m_link->GetRoutedTypes();
}

std::size_t CConferenceServerView::GetQueuedCount() const
{
    return m_link->GetIncomingQueue().GetCount();
}

void CConferenceServerView::OnTimer(int timerId)
{
    if (m_manager.IsExiting() || timerId != kQueueTimer)
        return;

    if (m_manager.GetExitController()->GetModel().GetExitCode() != ExitCode::None)
        CClientConnection::CancelAll();
    else
        m_connector->CheckConnections();

    if (!m_link->IsRecovering())
    {
        m_link->SendAudioKeepAlive();
        m_link->PurgeIfDelayed();
    }
    ProcessIncomingQueue();
    m_manager.TriggerPossibleMajorStateChangeSafe();
}

bool CConferenceServerView::IsStateChangePending() const
{
    const CApplicationState& state = m_manager.GetApplicationStateModel();
    return state.GetRequestedState() != state.GetState();
}

// What follows a message that asks for another state is meant for that state's controllers, and so has to wait.
void CConferenceServerView::ProcessIncomingQueue()
{
    if (IsStateChangePending())
        return;

    CPriorityMessageQueue& queue = m_link->GetIncomingQueue();
    if (IsMeetingState(m_manager.GetApplicationState()))
    {
        if (IsHeldBackByAnnotationWork())
        {
            m_heldCount = queue.GetCount();
            return;
        }
        DiscardInkOfHeldPermissionChanges();
    }

    const CStopwatch tick(m_manager.GetClock());
    while (const auto entry = queue.PopFront())
    {
        if (m_services.fakeSlowConnection)
            m_services.sleep(static_cast<DWORD>(entry->bytes.size() / kFakedBytesPerMs));
        const AfterMessage next = m_link->HandleReceivedMessage(entry->bytes);
        if (next == AfterMessage::WaitForNextTick || IsStateChangePending() || tick.ElapsedMs() >= kMostMsPerTick)
            return;
    }
}

bool CConferenceServerView::IsHeldBackByAnnotationWork() const
{
    const CAnnotationsController& annotations = *m_manager.GetAnnotationsController();
    if (annotations.IsDrawingInProgress(kAllWindows) || annotations.IsEditInProgress(kAllWindows))
        return true;
    if (!annotations.GetModel().IsBlockingSharingUpdates())
        return false;
    LogTrace(L"Blocking sharing updates until autocapture is finished");
    return true;
}

// The user went on drawing, unaware that the permission to do so had changed.
void CConferenceServerView::DiscardInkOfHeldPermissionChanges()
{
    const std::size_t heldCount = std::exchange(m_heldCount, 0);
    for (std::size_t i = 0; i < heldCount; ++i)
    {
        const auto entry = m_link->GetIncomingQueue().GetAt(i);
        if (!entry || PeekMessageType(entry->bytes) != MessageType::SetConferenceControlAnnotate)
            continue;
        for (CLayeredDisplay* display : m_manager.GetLayeredDisplayController()->CollectLayeredDisplays(kAllWindows))
            display->DiscardLastAnnotation();
    }
}

} // namespace CorvaneClient
