#pragma once

#include <chrono>
#include <functional>

/// Dispatches the messages that are waiting for this thread.
void PumpMessages();

/// Dispatches the posted messages that wait, and the timers that are due, but no paint: as a burst from the network
/// is handled, after which the window paints once.
void DispatchPostedMessages();
/// The same, but for the timers' messages: for a burst whose turns a fake clock tells, where a timer that the machine's
/// own time lets run out would begin more of them on a slow machine.
void DispatchPostedMessagesButTimers();

/// Dispatches this thread's messages until the condition holds. False when the time ran out first.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition,
                             std::chrono::milliseconds limit = std::chrono::seconds(30));
