// The server's side of the HTTP tunnel's texts (libSecureSockets/TunnelText.h).
#pragma once

#include <string>

namespace CorvaneServer
{

struct ServerState;

// Carries out one request. One that repeats its client's last sequence number only gets the same answer again.
std::string AnswerTunnelRequest(ServerState& state, const std::wstring& peerAddress, std::string_view request);

} // namespace CorvaneServer
