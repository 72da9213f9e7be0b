// Shows conference messages in the debug watch window. Any thread may call these; without that window they do nothing.
#pragma once

#include "protocol/ConferenceMessage.h"

namespace CorvaneClient
{

// `encoded` is what message.Encode() gave. Cursor messages are too frequent to show.
void TraceSentConferenceMessage(const CConferenceMessage& message, std::span<const std::uint8_t> encoded);

void TraceReceivedConferenceMessage(const CConferenceMessage& message);

} // namespace CorvaneClient
