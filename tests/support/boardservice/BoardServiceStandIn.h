// Runs the stand-in of the board driver service (tools/boardservice) as a process of its own, and drives it through
// its standard input. A suite that uses it names board_service under NEEDS.
#pragma once

#include "support/ScratchFile.h"
#include "boardsdk/ConnectionManager.h"
#include "framework/Handles.h"

#include <chrono>
#include <string>
#include <vector>

class CBoardServiceStandIn
{
public:
    // Starts it and waits until it listens; a failure is a test failure, after which Port() is 0. With `announce` it
    // also shows the service's window and writes its port into the registry. A version, such as L"9.4.0.0", is the
    // one that it reports in place of its own.
    explicit CBoardServiceStandIn(const ServiceIdentifier& identifier, int boards = 1, bool announce = false,
                                  const std::wstring& version = {});
    CBoardServiceStandIn(const CBoardServiceStandIn&) = delete;
    CBoardServiceStandIn& operator=(const CBoardServiceStandIn&) = delete;
    // Ends its input, and waits for it to end.
    ~CBoardServiceStandIn();

    uint16_t Port() const { return m_port; }
    void Push(std::span<const uint8_t> body);
    void Hold(int32_t messageId);
    // Answers the query with this payload from now on.
    void Answer(int32_t messageId, std::span<const uint8_t> payload);
    void Release();
    int Clients();
    // Closes every connection and listens again; the new port.
    uint16_t Restart();

    // What clients sent, one line each: the client's number, a space, and the body in hexadecimal (or "registered"
    // and the registration id).
    std::vector<std::string> Recorded() const;
    // Waits until a recorded line holds the text.
    bool AwaitRecorded(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(15)) const;

    static std::string Hex(std::span<const uint8_t> bytes);

private:
    void Start(const ServiceIdentifier& identifier, int boards, bool announce, const std::wstring& version);
    // The lines that the command printed before its "ok".
    std::vector<std::string> Run(const std::string& command);
    bool ReadLine(std::string& line, std::chrono::milliseconds limit);

    CScratchFile m_record;
    CHandle m_process;
    CHandle m_input;
    CHandle m_output;
    std::string m_pending;
    uint16_t m_port = 0;
};
