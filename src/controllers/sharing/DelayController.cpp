/*
 * Plays both parts of the lag measurement, chosen by the application state at each call. A
 * presenter sends probes from a repeating timer and after a certain amount of sharing data; only
 * the latter have their answers counted, and a one-shot timer flags the participant list if some
 * are still missing after a second. A viewer replies with its own lag. Probe times count from the
 * start of the meeting, so no probe leaves before the server has told its age. Large lags are also
 * recorded as statistics.
 */
#include "controllers/sharing/DelayController.h"

#include "controllers/ControllerManager.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/PostMessageToServerController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/sharing/ImageCompressorController.h"
#include "foundation/Log.h"
#include "foundation/StatCollector.h"
#include "localisation/LocalizedString.h"
#include "protocol/SessionMessages.h"
#include "protocol/ControlMessages.h"

namespace CorvaneClient
{
namespace
{

constexpr UINT kProbeIntervalMs = 2000;
constexpr UINT kAnswerTimeoutMs = 1000;
constexpr std::size_t kBytesBetweenCountedProbes = 10000;

constexpr int kRecordedLagMs = 10000;
constexpr DWORD kStatisticIntervalMs = 5000;
constexpr int kSlowViewerLagMs = 30000;
constexpr DWORD kForcedKeyFrameIntervalMs = 60000;

// After a recovery, viewers get this many times its length to catch up by themselves.
constexpr double kRecoveryGraceFactor = 1.5;

constexpr int kMsPerSecond = 1000;
constexpr int kSecondsPerMinute = 60;
constexpr int kMaxUnshownSeconds = 2;
constexpr int kMaxShownMinutes = 5;

} // namespace

CDelayController::CDelayController(CControllerManager& manager)
    : m_manager(manager), m_throttledTrace(manager.GetClock(), kMostTracedLinesPerSecond),
      m_sinceForcedKeyFrame(manager.GetClock())
{
    StartTimer(kProbeTimer, kProbeIntervalMs, true);
}

void CDelayController::SendMeetingStartedTimestampRequest()
{
    m_throttledTrace.Log(LogLevel::Trace, L"Got initial connect complete message, sending timestamp request to server");
    m_manager.GetPostMessageToServerController()->PostMessageToServer(CMeetingStartedTimestampMessage());
}

void CDelayController::HandleMeetingStartedTimestamp(const CMeetingStartedTimestampMessage& message)
{
    // Only the start is kept, as a local tick. At tick 100000 with 30000 ms elapsed it is 70000,
    // so at tick 101000 the meeting time is 31000. If the meeting is older than the tick count,
    // the unsigned subtraction wraps, and the one in GetMeetingTime wraps back.
    m_meetingStartTick = m_manager.GetClock().GetTickCount() - message.elapsedMilliseconds;
}

// The start tick must be known: reading the empty optional is undefined, so both callers test it
// first.
int CDelayController::GetMeetingTime() const
{
    return static_cast<int>(m_manager.GetClock().GetTickCount() - *m_meetingStartTick);
}

void CDelayController::OnTimer(int timerId)
{
    if (m_manager.IsExiting())
        return;
    if (timerId == kProbeTimer)
        SendDelayProbe(false);
    else if (timerId == kAnswersOverdueTimer)
        m_manager.GetParticipantListController()->SetListFlag(true);
}

void CDelayController::OnSharingDataSent(std::size_t bytes)
{
    if (m_manager.GetApplicationState() != AppState::Presenter)
        return;
    m_sentBytes += bytes;
    // The limit has to be exceeded. After messages of 4000 and 6000 bytes the count is 10000 and
    // nothing happens; another 500 bytes send the probe, and the count starts again from 0 without
    // carrying the excess over.
    if (m_sentBytes > kBytesBetweenCountedProbes)
    {
        ResetSentDataCount();
        SendDelayProbe(true);
    }
}

void CDelayController::SendDelayProbe(bool countAnswers)
{
    if (m_manager.GetApplicationState() != AppState::Presenter)
        return;
    // The presenter is in the list too, but does not answer, hence the subtraction.
    const int viewerCount = m_manager.GetParticipantListController()->GetModel().GetParticipantCount() - 1;
    if (viewerCount == 0)
    {
        m_lastCountedProbe = m_probeCounter;
        StopWaitingForAnswers();
        return;
    }
    // A probe without the time would make every viewer look slow.
    if (!m_meetingStartTick)
        return;

    // Responder 0 marks the message as a probe; HandleDelayMessage takes only a message with
    // another responder as an answer.
    m_manager.GetPostMessageToServerController()->PostMessageToServer(
        CDelayMessage(0, GetMeetingTime(), m_probeCounter, m_manager.GetMyUserId()));
    if (countAnswers)
    {
        // Restarting gives the newest counted probe its full second. The count is overwritten as
        // well, so answers still due for an earlier probe are no longer waited for.
        RestartTimer(kAnswersOverdueTimer, kAnswerTimeoutMs, false);
        m_pendingAnswers = viewerCount;
        m_lastCountedProbe = m_probeCounter;
    }
    ++m_probeCounter;
}

void CDelayController::StopWaitingForAnswers()
{
    StopTimer(kAnswersOverdueTimer);
    m_pendingAnswers = 0;
    m_manager.GetParticipantListController()->SetListFlag(false);
}

void CDelayController::HandleDelayMessage(const CDelayMessage& message)
{
    const AppState state = m_manager.GetApplicationState();
    if (state == AppState::Viewer)
        AnswerProbe(message);
    else if (state == AppState::Presenter && message.responderId != 0 && message.sequence <= m_lastCountedProbe &&
             message.probeSenderId == m_manager.GetMyUserId())
        HandleAnswer(message);
}

void CDelayController::AnswerProbe(const CDelayMessage& probe)
{
    const std::uint32_t localUserId = m_manager.GetMyUserId();
    // With a probe time of 60000 and a local meeting time of 62500, the lag is 2500 ms. It is 0
    // while the start is unknown. The subtraction is done in 64 bits because the probe's time
    // comes from a message and could overflow an int.
    const int lagMs = m_meetingStartTick ? static_cast<int>(std::int64_t{GetMeetingTime()} - probe.time) : 0;
    m_manager.GetParticipantListController()->SetParticipantDelay(localUserId, lagMs);
    m_manager.GetPostMessageToServerController()->PostMessageToServer(
        CDelayMessage(localUserId, lagMs, probe.sequence, probe.probeSenderId));
    RecordLag("ViewerDelayed", lagMs, m_sinceViewerStatistic);
    // A viewer who presents later thus numbers the probes from 0 again.
    m_lastCountedProbe = 0;
    m_probeCounter = 0;
}

void CDelayController::HandleAnswer(const CDelayMessage& answer)
{
    const int lagMs = answer.time;
    m_manager.GetParticipantListController()->SetParticipantDelay(answer.responderId, lagMs);
    // Each accepted answer updates the list, but only those to the latest counted probe lower the
    // count.
    if (answer.sequence == m_lastCountedProbe && --m_pendingAnswers == 0)
        StopWaitingForAnswers();
    if (lagMs > kSlowViewerLagMs && !IsWithinRecoveryGrace())
        HelpSlowViewer(answer.responderId);
    RecordLag("PresenterDetectedDelay", lagMs, m_sincePresenterStatistic);
}

void CDelayController::HelpSlowViewer(std::uint32_t viewerId)
{
    CHostInfoPresenterController* presenter = m_manager.GetHostInfoPresenterController();
    if (!presenter)
        return;
    if (!m_slowViewerReported && !presenter->GetScreenCaptureCommandModel().GetSlowCapture())
    {
        // Set before the report: if that shows a message, another slow answer may arrive meanwhile
        // and would be reported again.
        m_slowViewerReported = true;
        presenter->ReportSlowViewer(viewerId);
    }

    // The report may have shown a message, during which the sharing may have ended.
    CImageCompressorController* compressor = m_manager.GetImageCompressorController(false);
    // One stopwatch serves all viewers, so a key frame for one delays the next for anybody by a
    // minute. It starts with the controller, so none is forced in the first minute either.
    if (compressor && m_sinceForcedKeyFrame.ElapsedMs() > kForcedKeyFrameIntervalMs)
    {
        LogTrace(L"Forcing keyframe to catch slow client (%d) up", viewerId);
        compressor->SendKeyFrames({viewerId}, kAllDisplays);
        m_sinceForcedKeyFrame.Restart();
    }
}

bool CDelayController::IsWithinRecoveryGrace() const
{
    const auto& connection = m_manager.GetConferenceServerConnectionController()->GetStateModel();
    if (connection.GetConnectionState() == ConferenceServerState::Recovering)
        return true;
    const COleDateTime restored = connection.GetLastRestoredTime();
    const double recoverySeconds = restored.SecondsSince(connection.GetRecoveryStartTime());
    // After a recovery of 20 seconds, slow viewers are left alone for 30 seconds from the moment
    // the connection was restored.
    return m_manager.GetClock().Now().SecondsSince(restored) <= kRecoveryGraceFactor * recoverySeconds;
}

// The first large lag is recorded at once, as the stopwatch is still empty; later ones need more
// than five seconds in between. Each role passes its own stopwatch.
void CDelayController::RecordLag(const char* statistic, int lagMs, std::optional<CStopwatch>& sinceLast)
{
    if (lagMs <= kRecordedLagMs || (sinceLast && sinceLast->ElapsedMs() <= kStatisticIntervalMs))
        return;
    GetStatCollector()->Record(StatCategory::Connection, "si", statistic, lagMs);
    sinceLast.emplace(m_manager.GetClock());
}

std::wstring CDelayController::FormatDelay(const CParticipantEntry& participant) const
{
    // The presenter sees every viewer's lag, and a viewer only their own.
    const bool isLocalUser = participant.id == m_manager.GetMyUserId();
    IHostInfoModel* hostInfo = m_manager.GetHostInfo();
    const bool shown = m_manager.GetApplicationState() == AppState::Presenter
                           ? !isLocalUser
                           : isLocalUser && hostInfo && hostInfo->GetPresenterId() != 0;
    // Whole seconds, rounded down: 2999 ms gives 2 and shows nothing, 3000 ms shows 3 s. From 60
    // seconds on, minutes are shown: 150 seconds give 2 min, and 400 seconds give 6, capped at 5.
    const int seconds = participant.delayMs / kMsPerSecond;
    if (!shown || seconds <= kMaxUnshownSeconds)
        return {};
    if (seconds < kSecondsPerMinute)
        return L"  " + FormatLocalized({L"%d s", L"context: s for seconds, measuring time"}, seconds);
    return L"  " + FormatLocalized({L"%d min ", L"context: min for minutes, measuring time"},
                                   std::min(seconds / kSecondsPerMinute, kMaxShownMinutes));
}

} // namespace CorvaneClient
