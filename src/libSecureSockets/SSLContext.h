// The SSL settings of one client interface: which protocols it offers and whom it trusts.
#pragma once

#include <memory>
#include <string>

struct ssl_ctx_st;

namespace libSecureSockets
{

struct SSLContextDeleter
{
    void operator()(ssl_ctx_st* context) const;
};
using SSLContext = std::unique_ptr<ssl_ctx_st, SSLContextDeleter>;

// A client context that offers SSL 3.0 to TLS 1.2 and verifies servers against the Windows root store and, unless
// `authoritiesFile` is empty, the certificates in that PEM file. It refuses keys under 1024 bits, certificates signed
// with MD5, and suites with 3DES, RC4, no encryption or no authentication. Null on failure. Any thread may call.
SSLContext InitSSLContext(const std::wstring& authoritiesFile, std::wstring& error);

// The root store is read once and kept; this lets go of it.
void ReleaseSystemAuthorities();

} // namespace libSecureSockets
