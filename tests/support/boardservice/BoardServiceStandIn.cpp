/*
 * Starts board_service.exe with pipes as its standard input and output, and turns each call on the
 * class into a line of text for it. Start takes the port from the first line that comes back;
 * after that Run sends one command and reads lines up to "ok", so a call returns only when its
 * command is done or has failed. Commands and answers share the two pipes and m_pending without a
 * lock, so they have to come one at a time. What clients sent comes by another way: the child gets
 * the path of m_record, and Recorded reads that file.
 */
#include "support/boardservice/BoardServiceStandIn.h"

#include "support/Waiting.h"
#include "boardsdk/ServiceIdentifier.h"
#include "foundation/StringUtils.h"
#include "framework/Format.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace
{
constexpr auto kStartLimit = std::chrono::seconds(30);
constexpr auto kCommandLimit = std::chrono::seconds(30);
constexpr DWORD kEndLimitMs = 20000;

// Goes by the running test's own path, not the current directory: out\suite\test.exe gives out and
// then out\tools\board_service.exe, as the first parent_path drops the file name and the second
// the folder.
std::filesystem::path StandInPath()
{
    wchar_t module[MAX_PATH];
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    return std::filesystem::path(module).parent_path().parent_path() / L"tools" / L"board_service.exe";
}

// The tag and its tab are five characters, so "port\t5000" gives 5000. A line without the tag
// gives 0, which Start takes for a failure.
uint16_t ParsePort(const std::string& line)
{
    return line.starts_with("port\t") ? static_cast<uint16_t>(std::stoi(line.substr(5))) : 0;
}
} // namespace

std::string CBoardServiceStandIn::Hex(std::span<const uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t byte : bytes)
    {
        // High half first, so 0x3F becomes "3F". Each byte gives exactly two digits, and an empty
        // body gives empty text.
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

CBoardServiceStandIn::CBoardServiceStandIn(const ServiceIdentifier& identifier, int boards, bool announce,
                                           const std::wstring& version)
{
    // The ASSERT macros leave their function with a plain return, which a constructor does not
    // allow. After such a return the object still exists, with m_port at 0.
    Start(identifier, boards, announce, version);
}

void CBoardServiceStandIn::Start(const ServiceIdentifier& identifier, int boards, bool announce,
                                 const std::wstring& version)
{
    // TRUE makes all four pipe ends inheritable, as the child needs two of them; the test's own
    // two are taken out again below.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE childInput = nullptr;
    HANDLE childOutput = nullptr;
    ASSERT_TRUE(CreatePipe(&childInput, m_input.Put(), &inherited, 0));
    // The child's ends are needed here only until it has inherited them, and this owner covers the
    // early returns of the assertions too.
    const CHandle ownChildInput(childInput);
    ASSERT_TRUE(CreatePipe(m_output.Put(), &childOutput, &inherited, 0));
    const CHandle ownChildOutput(childOutput);
    // If the child inherited the writing end of its own input, closing m_input in the destructor
    // would not end that input, and the child would wait for commands until it is killed.
    SetHandleInformation(m_input, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(m_output, HANDLE_FLAG_INHERIT, 0);

    // The quotes keep paths with spaces in one argument.
    std::wstring commandLine = Format(L"\"%s\" --identifier=%s --record=\"%s\" --boards=%d", StandInPath().wstring(),
                                      FormatServiceIdentifier(identifier), m_record.Path(), boards);
    if (announce)
        commandLine += L" --announce";
    if (!version.empty())
        commandLine += L" --version=" + version;
    STARTUPINFOW startup{sizeof startup};
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput;
    startup.hStdOutput = childOutput;
    // Errors go into the same pipe as answers, so a message printed in place of the port becomes
    // the line that the last assertion shows.
    startup.hStdError = childOutput;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer. The TRUE
    // lets the child inherit handles, without which the standard handles above would mean nothing
    // to it.
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                               &startup, &process))
        << GetLastError();
    m_process.Reset(process.hProcess);
    CloseHandle(process.hThread);

    std::string line;
    ASSERT_TRUE(ReadLine(line, kStartLimit)) << "the stand-in did not start";
    m_port = ParsePort(line);
    ASSERT_NE(m_port, 0) << line;
}

CBoardServiceStandIn::~CBoardServiceStandIn()
{
    m_input.Reset(); // its command loop ends with its input
    // m_process is empty when Start failed before the child existed, and then there is nothing to
    // wait for. A child that is still running after 20 seconds is killed, so that it does not
    // outlive the test.
    if (m_process && WaitForSingleObject(m_process, kEndLimitMs) != WAIT_OBJECT_0)
    {
        ADD_FAILURE() << "the stand-in did not end";
        TerminateProcess(m_process, 1);
    }
}

// Moves one line, without its line end, from m_pending into `line`. When the limit passes it
// returns false, and a line that has arrived in part stays in m_pending for the next call.
bool CBoardServiceStandIn::ReadLine(std::string& line, std::chrono::milliseconds limit)
{
    const auto lineReady = [&] {
        for (;;)
        {
            // Looks in m_pending before reading, as one chunk may hold several lines or a piece of
            // one: "ok\r\npo" gives "ok" and leaves "po" for later.
            if (const size_t end = m_pending.find('\n'); end != m_pending.npos)
            {
                line = m_pending.substr(0, end);
                if (line.ends_with('\r'))
                    line.pop_back();
                m_pending.erase(0, end + 1);
                return true;
            }
            DWORD available = 0;
            // ReadFile would block on an empty pipe and the limit would not count, so this asks
            // first how much is there. A pipe whose other end has closed also gives false here, so
            // a child that has died looks like one that is slow.
            if (!PeekNamedPipe(m_output, nullptr, 0, nullptr, &available, nullptr) || available == 0)
                return false;
            std::string chunk(available, '\0');
            DWORD read = 0;
            if (!ReadFile(m_output, chunk.data(), available, &read, nullptr))
                return false;
            m_pending.append(chunk, 0, read);
        }
    };
    return WaitUntil(lineReady, limit);
}

// Returns what was printed before "ok". A line that starts with "error", or no line in time, fails
// the test and returns what came until then. The limit holds for each line, not for the whole
// command.
std::vector<std::string> CBoardServiceStandIn::Run(const std::string& command)
{
    const std::string line = command + "\n";
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(m_input, line.data(), static_cast<DWORD>(line.size()), &written, nullptr));
    std::vector<std::string> printed;
    for (std::string answer; ReadLine(answer, kCommandLimit);)
    {
        if (answer == "ok")
            return printed;
        if (answer.starts_with("error"))
            break;
        printed.push_back(answer);
    }
    ADD_FAILURE() << "the stand-in failed at " << command;
    return printed;
}

void CBoardServiceStandIn::Push(std::span<const uint8_t> body)
{
    // In hexadecimal, no byte of the body can pass for the tab or line end that divides the
    // command.
    Run("push\t" + Hex(body));
}

void CBoardServiceStandIn::Hold(int32_t messageId)
{
    Run("hold\t" + std::to_string(messageId));
}

void CBoardServiceStandIn::Answer(int32_t messageId, std::span<const uint8_t> payload)
{
    Run("answer\t" + std::to_string(messageId) + "\t" + Hex(payload));
}

void CBoardServiceStandIn::Release()
{
    Run("release");
}

int CBoardServiceStandIn::Clients()
{
    const std::vector<std::string> printed = Run("clients");
    // With -1 a failed command can be told from a service that has no clients.
    return printed.empty() ? -1 : std::stoi(printed.front());
}

uint16_t CBoardServiceStandIn::Restart()
{
    const std::vector<std::string> printed = Run("restart");
    // The port is in the last line printed. If nothing was printed, m_port becomes 0, as after a
    // failed start.
    m_port = printed.empty() ? 0 : ParsePort(printed.back());
    return m_port;
}

// Reads the whole file again at each call, so the result is a snapshot that later messages do not
// change.
std::vector<std::string> CBoardServiceStandIn::Recorded() const
{
    std::vector<std::string> lines;
    std::istringstream content(m_record.Content());
    for (std::string line; std::getline(content, line);)
    {
        if (line.ends_with('\r'))
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool CBoardServiceStandIn::AwaitRecorded(const std::string& text, std::chrono::milliseconds limit) const
{
    // The child writes the record in its own time, so each try reads it anew. The text may stand
    // anywhere in a line: "1 0A" is also found in "11 0A", a message of another client.
    return WaitUntil(
        [&] {
            return std::ranges::any_of(Recorded(),
                                       [&](const std::string& line) { return line.find(text) != line.npos; });
        },
        limit);
}
