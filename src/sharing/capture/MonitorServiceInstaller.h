// Installs or uninstalls the mirror driver's monitor service by running its executable from a folder. Blocks for up to
// twenty seconds. True when the service is where it was asked to be.
#pragma once

#include <string>

namespace CorvaneClient
{

// From the client's version data folder.
bool InstallMonitorService(bool install);
bool InstallMonitorService(bool install, const std::wstring& folder);

} // namespace CorvaneClient
