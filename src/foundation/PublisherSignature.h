// The one check that downloaded code must pass before it is loaded, installed or started.
//
// A file passes when its embedded signature is intact and its signer is either the very certificate that signed the
// running client, or a code-signing certificate of the same subject whose chain the system trusts. So a client that is
// not signed accepts nothing. A refusal is logged with its reason. Any thread may call these; checking a chain may wait
// for the network.
#pragma once

#include <string>

[[nodiscard]] bool VerifyPublisherSignature(const std::wstring& path);

// The same, with another signed file in the place of the running client.
[[nodiscard]] bool IsSignedByPublisherOf(const std::wstring& path, const std::wstring& referencePath);

// For a system library that the server hands out, which another publisher signed: the embedded signature is intact,
// and the signer's certificate is for signing code and chains to a root that the system trusts. A self-signed
// certificate passes only when the system trusts it as a root.
[[nodiscard]] bool HasSignatureThatTheSystemTrusts(const std::wstring& path);
