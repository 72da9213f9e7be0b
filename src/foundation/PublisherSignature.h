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

// For the system's own library that the server hands out to systems that lack it: the embedded signature is intact,
// and its signer is of the same maker (the organisation that the certificate names) as the signer of the system's own
// files, with a code-signing certificate that chains to a root that the system trusts. Where the system's signer cannot
// be found, nothing passes.
[[nodiscard]] bool IsSignedBySystemVendor(const std::wstring& path);

// The same, with the signer of another signed file in the place of the system's.
[[nodiscard]] bool IsSignedByMakerOf(const std::wstring& path, const std::wstring& referencePath);
