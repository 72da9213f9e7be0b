// What the client's arguments ask for. Reading them changes nothing; the application acts on the result.
#pragma once

#include "framework/Geometry.h"
#include "models/application/OneTouchShare.h"
#include "models/application/VardelIntegration.h"
#include "models/display/DisplayInfo.h"
#include "protocol/ProtocolCodes.h"

#include <optional>
#include <string>
#include <vector>

namespace CorvaneClient
{

// The words that one client also writes for the next. They are compared exactly; a value follows the colon.
namespace Argument
{
inline constexpr wchar_t kDeleteCopyAndEnd[] = L"--delete-copy-and-end";
inline constexpr wchar_t kCopy[] = L"--copy";
inline constexpr wchar_t kWait[] = L"--wait";
inline constexpr wchar_t kCopyAndDelete[] = L"COPY_AND_DELETE:";
inline constexpr wchar_t kCopyTo[] = L"COPY:";
inline constexpr wchar_t kServerName[] = L"SERVERNAME:";
inline constexpr wchar_t kMeetingId[] = L"MEETINGID:";
inline constexpr wchar_t kUserName[] = L"USERNAME:";
inline constexpr wchar_t kPassword[] = L"PASSWORD:";
// An inherited file mapping that holds the password, in place of the password itself (PasswordHandOver.h).
inline constexpr wchar_t kPasswordHandle[] = L"PASSWORDHANDLE:";
inline constexpr wchar_t kOneTouchShare[] = L"ONETOUCHSHARE:";
inline constexpr wchar_t kPartnerIntegration[] = L"DEREVUDAZERA:";
inline constexpr wchar_t kIntegration[] = L"VARDEL:";
inline constexpr wchar_t kMonitor[] = L"MONITOR:";
inline constexpr wchar_t kDeleteFile[] = L"DELETEFILE:";
inline constexpr wchar_t kParentProcess[] = L"PARENTPID:";
inline constexpr wchar_t kParentWindow[] = L"PARENTHWND:";
} // namespace Argument

enum class StartupAction
{
    Run,
    WaitAndRun,      // once the previous client has gone
    CopySelf,        // over the previous client's executable, start that, and end
    DeleteLeftovers, // and end
    RefuseServerName,
    RefuseOneTouchShare
};

// A client that has started another, which waits for it to end.
struct ParentClient
{
    HWND window = nullptr; // its find-us window
    DWORD processId = 0;
    std::wstring path{};
};

struct IntegrationRequest
{
    IntegrationMode mode = IntegrationMode::None;
    ClientMode clientMode = ClientMode::Normal;
    bool moved = false; // another client handed its meeting over
    bool joinWithAudio = true;
};

struct CommandLine
{
    // Unknown arguments are ignored, and the last of a repeated keyword counts. Reading stops at one that ends the run.
    static CommandLine Parse(const std::vector<std::wstring>& arguments);

    IntegrationRequest GetIntegrationRequest() const;
    bool IsVardelMeetingRequest() const;

    std::vector<std::wstring> arguments; // with the program's path
    StartupAction action = StartupAction::Run;

    std::wstring serverName;
    std::wstring serverNameError; // why the last SERVERNAME: was refused, for the user
    std::wstring meetingId;
    std::wstring userName;
    std::wstring password;
    std::wstring removedConferenceId; // left out of the meeting list
    std::optional<CRect> sharedRect;
    int monitorIndex = kNoMonitor;

    std::wstring oneTouchShare;
    OneTouchShareMode oneTouchShareMode = OneTouchShareMode::None;
    std::wstring integration;
    bool partnerBranded = false;

    bool pretendProxy = false;
    bool slowConnection = false;

    std::wstring copyTarget;
    bool deleteAfterCopy = false;
    ParentClient parent;
    std::wstring loaderPath;
    std::wstring fileToDelete;
};

// The argument as the log may show it: without a password.
std::wstring HidePassword(const std::wstring& argument);

} // namespace CorvaneClient
