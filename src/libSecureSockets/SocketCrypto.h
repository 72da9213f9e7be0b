// Start and end of the SSL library, and the two services that the rest of the client takes from it.
// Any thread may call the services.
#pragma once

#include <string>
#include <string_view>

namespace libSecureSockets
{

// Called by InitWinsock and CleanupWinsock.
void InitSSLRandom();
void CleanupSSLLibrary();

// Frees what the SSL library keeps for the calling thread: its error queue and random generators. Each thread of this
// library calls it as it ends, because a library linked in statically is not told when a thread ends.
void ReleaseSSLThreadState();

// A random number from 1 to 2147483646.
int GetRandomNonZero();

// The form in which passwords travel: Base64 of the MD5 digest of the text's UTF-16LE bytes (24 characters).
std::wstring HashPassword(std::wstring_view password);
// The same over the bytes of an 8-bit text.
std::string HashPasswordA(std::string_view password);

} // namespace libSecureSockets
