// How a client gives the meeting password to a copy of itself that it starts. Any program of the user can read a
// process's command line, and tools and audit logs show it, so the password goes in a file mapping that only the new
// process inherits, and its command line names the handle. A client of an older version reads only "PASSWORD:", and
// gets that.
#pragma once

#include "framework/Win32.h"

#include <string>
#include <vector>

namespace CorvaneClient
{

// Takes the password out of `arguments` for the program at `path`, when it is a client of this version or a newer
// one, and returns the inheritable mapping that now holds it (null when there was none to move). The caller starts the
// program inheriting handles, then closes the mapping.
HANDLE HandOverPassword(const std::wstring& path, std::vector<std::wstring>& arguments);

// The password in the inherited mapping of that handle, which is then closed; empty when it holds none.
std::wstring TakeHandedOverPassword(const std::wstring& handle);

} // namespace CorvaneClient
