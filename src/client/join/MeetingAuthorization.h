// The gate in front of creating a meeting.
#pragma once

namespace CorvaneClient
{

// Whether the user may create a meeting on the connected master server. Where that takes a password, asks for it until
// the server accepts one, the user cancels or the server cannot be asked. Blocks; user-interface thread only.
bool AuthorizeMeetingCreation();

} // namespace CorvaneClient
