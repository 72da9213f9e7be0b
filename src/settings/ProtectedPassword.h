// The one form in which passwords are stored: "{DPAPI}" and the Base64 of the UTF-16 text, encrypted for the current
// Windows user. It is plain text itself, so it fits a REG_SZ. Callable from any thread.
#pragma once

#include <string>

// Empty stays empty. A password that cannot be protected is logged as an error and also gives the empty text: it is
// forgotten rather than stored in the clear.
std::wstring ProtectPassword(const std::wstring& password);

// A text that is not in the protected form is an old or foreign plain password and comes back unchanged. A damaged
// value, or one of another user, gives the empty text.
std::wstring UnprotectPassword(const std::wstring& stored);
