// The usage-statistics record of one run: kept only when the user agreed (the per-user value "UELogging" = 1), packed
// at the end and posted to the usage-statistics web service that the settings name. Without a service nothing is sent;
// the record is deleted at the end either way. User-interface thread; every failure is silent.
#pragma once

#include <string>

namespace CorvaneClient
{

// True when the user has not been asked yet. When the user agreed earlier, starts the record first.
bool ShouldAskForUsageLogging();
// Starts the record, named after the product word and the local time, and writes its first lines.
void StartUsageLogging(const std::wstring& productWord);
// At the end of the run: uploads the record when there is one, and in every case ends the collector.
void EndUsageLogging();
// Ends the collector, and with it the record, without sending anything.
void DiscardUsageLogging();
// Finishes, packs, posts and deletes the record.
void UploadUsageRecord();

} // namespace CorvaneClient
