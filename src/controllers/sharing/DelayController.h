// Measures how far each viewer lags behind the shared desktop. The presenter sends probes that carry the time since the
// meeting started; a viewer answers with how much later it is. The lags go into the participant list, and a viewer who
// is far behind is helped with a key frame.
#pragma once

#include "foundation/Clock.h"
#include "foundation/Timerable.h"
#include "foundation/LogThrottle.h"

#include <optional>
#include <string>

namespace CorvaneClient
{

class CControllerManager;
class CDelayMessage;
class CMeetingStartedTimestampMessage;
struct CParticipantEntry;

class CDelayController : public CTimerable
{
public:
    static constexpr int kProbeTimer = 0;
    static constexpr int kAnswersOverdueTimer = 1;

    explicit CDelayController(CControllerManager& manager);

    void SendMeetingStartedTimestampRequest();
    void HandleMeetingStartedTimestamp(const CMeetingStartedTimestampMessage& message);
    void HandleDelayMessage(const CDelayMessage& message);

    // For every sharing-data message: after enough of them, a probe follows whose answers are counted.
    void OnSharingDataSent(std::size_t bytes);
    void ResetSentDataCount() { m_sentBytes = 0; }

    // The translated text to append to the participant's name; empty when there is no lag to show.
    std::wstring FormatDelay(const CParticipantEntry& participant) const;

    void OnTimer(int timerId) override;

private:
    int GetMeetingTime() const;
    void SendDelayProbe(bool countAnswers);
    void StopWaitingForAnswers();
    void AnswerProbe(const CDelayMessage& probe);
    void HandleAnswer(const CDelayMessage& answer);
    void HelpSlowViewer(std::uint32_t viewerId);
    bool IsWithinRecoveryGrace() const;
    void RecordLag(const char* statistic, int lagMs, std::optional<CStopwatch>& sinceLast);

    CControllerManager& m_manager;
    CLogThrottles m_throttledTrace;          // a server may say that the client is connected at every message
    std::optional<DWORD> m_meetingStartTick; // unknown until the server has said it
    int m_probeCounter = 0;                  // the number of the next probe
    int m_lastCountedProbe = 0;
    int m_pendingAnswers = 0;
    std::size_t m_sentBytes = 0;
    // Once in the whole run: after the first slow-down, the rate that the user sets stands.
    bool m_slowViewerReported = false;
    CStopwatch m_sinceForcedKeyFrame;
    std::optional<CStopwatch> m_sincePresenterStatistic;
    std::optional<CStopwatch> m_sinceViewerStatistic;
};

} // namespace CorvaneClient
