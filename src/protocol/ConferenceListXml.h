// The XML form of a list of meetings: <meetings><meeting name="..." ...>...</meeting>...</meetings>.
#pragma once

#include "protocol/ConferenceListEntry.h"

namespace CorvaneClient
{

std::wstring WriteConferenceListXml(const std::vector<CConferenceListEntry>& conferences);

// A text that is no XML gives an empty list. A missing attribute gives an empty text, 0, false or an invalid date.
std::vector<CConferenceListEntry> ReadConferenceListXml(const std::wstring& xmlText);

} // namespace CorvaneClient
