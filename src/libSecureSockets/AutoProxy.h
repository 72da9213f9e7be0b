// Runs proxy auto-configuration scripts in the system's auto-proxy library. Any thread may call; the calls block.
#pragma once

#include "framework/Win32.h"

#include <string>

namespace libSecureSockets
{

// What the script answers for the server, such as "DIRECT" or "PROXY a:3128; PROXY b"; empty when it cannot be run.
std::string RunAutoProxyScript(const std::string& script, const std::wstring& serverName);

// The services that the library calls while a script runs. A DWORD result is a system error code, and a buffer that is
// too small gets the size that it needs.
namespace AutoProxyHelpers
{

BOOL WINAPI IsResolvable(LPSTR name);
DWORD WINAPI GetIPAddress(LPSTR buffer, LPDWORD size);
DWORD WINAPI ResolveHostName(LPSTR name, LPSTR buffer, LPDWORD size);
BOOL WINAPI IsInNet(LPSTR address, LPSTR destination, LPSTR mask);

} // namespace AutoProxyHelpers

} // namespace libSecureSockets
