// Opens documents and addresses without letting a slow browser or mail program hold up the user interface.
#pragma once

#include "framework/Win32.h"

#include <string>

namespace CorvaneClient
{

// ShellExecute on a thread of its own. False when it fails, or has not answered within five seconds.
bool ShellExecuteOnThread(HWND owner, const std::wstring& verb, const std::wstring& file,
                          const std::wstring& parameters = {}, const std::wstring& directory = {},
                          int show = SW_SHOWNORMAL);

} // namespace CorvaneClient
