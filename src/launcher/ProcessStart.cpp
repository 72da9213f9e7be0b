#include "launcher/ProcessStart.h"

#include "foundation/Launch.h"
#include "foundation/SystemLibraries.h"
#include "framework/Format.h"
#include "framework/Handles.h"

namespace
{
constexpr DWORD kLongIdleWaitMs = 6000;
constexpr DWORD kShortIdleWaitMs = 2000;
constexpr int kMostPrompts = 5;

const wchar_t* TextOrNull(const std::wstring& text)
{
    return text.empty() ? nullptr : text.c_str();
}

// `create` is one of the process-creating calls: BOOL (STARTUPINFOW&, PROCESS_INFORMATION&).
template <class Create>
DWORD StartProcess(const ProcessStart& start, DWORD idleWaitMs, Create create)
{
    if (!IsFullPath(start.path))
        return ERROR_FILE_NOT_FOUND;

    STARTUPINFOW startup{
        .cb = sizeof startup, .dwFlags = STARTF_USESHOWWINDOW, .wShowWindow = static_cast<WORD>(start.showCommand)};
    PROCESS_INFORMATION created{};
    if (!create(startup, created))
        return GetLastError();

    const CHandle process(created.hProcess);
    const CHandle thread(created.hThread);
    if (start.waitForIdle)
        WaitForInputIdle(process, idleWaitMs);
    return ERROR_SUCCESS;
}

DWORD StartOnDesktop(const ProcessStart& start, std::wstring desktop, DWORD idleWaitMs)
{
    const std::wstring commandLine = start.CommandLine();
    return StartProcess(start, idleWaitMs, [&](STARTUPINFOW& startup, PROCESS_INFORMATION& created) {
        startup.lpDesktop = desktop.empty() ? nullptr : desktop.data();
        return CreateProcessUsingAppPaths(start.path.c_str(), commandLine.c_str(), nullptr, nullptr, FALSE, 0, nullptr,
                                          TextOrNull(start.workingFolder), &startup, &created);
    });
}

class CSystemAccountLogon : public IAccountLogon
{
    DWORD StartAsCurrentUser(const ProcessStart& start) override { return LaunchProcess(start); }

    DWORD Prompt(std::wstring& name, std::wstring& password) override
    {
        CREDUI_INFOW texts{.cbSize = sizeof texts,
                           .pszMessageText =
                               L"Enter the user account information with the permission to open this file.",
                           .pszCaptionText = L"Open"};
        name.assign(CREDUI_MAX_USERNAME_LENGTH + 1, L'\0');
        password.assign(CREDUI_MAX_PASSWORD_LENGTH + 1, L'\0');
        BOOL save = FALSE;
        const DWORD result = CCredUiDll().CredUIPromptForCredentialsW(
            &texts, L"", nullptr, 0, name.data(), name.size(), password.data(), password.size(), &save,
            CREDUI_FLAGS_GENERIC_CREDENTIALS | CREDUI_FLAGS_ALWAYS_SHOW_UI | CREDUI_FLAGS_DO_NOT_PERSIST);
        name.resize(wcslen(name.c_str()));
        password.resize(wcslen(password.c_str()));
        return result;
    }

    DWORD LogOn(const std::wstring& name, const std::wstring& password) override
    {
        CHandle token;
        return LogonUserW(name.c_str(), nullptr, password.c_str(), LOGON32_LOGON_INTERACTIVE, LOGON32_PROVIDER_DEFAULT,
                          token.Put())
                   ? ERROR_SUCCESS
                   : GetLastError();
    }

    DWORD StartAs(const std::wstring& user, const std::wstring& domain, const std::wstring& password,
                  const ProcessStart& start) override
    {
        std::wstring commandLine = start.CommandLine();
        return StartProcess(start, kShortIdleWaitMs, [&](STARTUPINFOW& startup, PROCESS_INFORMATION& created) {
            return CreateProcessWithLogonW(user.c_str(), domain.c_str(), password.c_str(), LOGON_WITH_PROFILE,
                                           start.path.c_str(), commandLine.data(), CREATE_NEW_PROCESS_GROUP, nullptr,
                                           TextOrNull(start.workingFolder), &startup, &created);
        });
    }

    void ShowLogonFailure(DWORD error) override
    {
        CLocalMemory<wchar_t> text;
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
                           FORMAT_MESSAGE_MAX_WIDTH_MASK,
                       nullptr, error, LANG_USER_DEFAULT, reinterpret_cast<wchar_t*>(text.Put()), 0, nullptr);
        if (text)
            MessageBoxW(nullptr, text, L"Logon Failure", MB_OK);
    }

    void ShowWrongCredentials() override
    {
        MessageBoxW(GetForegroundWindow(), L"The user name or password was incorrect. Please try again.", nullptr,
                    MB_OK);
    }
};

// The pieces of the text between separators, as views of it, so that no copy of an entered account is left unwiped.
std::vector<std::wstring_view> Pieces(std::wstring_view text, wchar_t separator)
{
    std::vector<std::wstring_view> pieces;
    for (std::size_t start = 0; start <= text.size();)
    {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// "domain\user" becomes "user@domain"; any other name stays as it is.
void WritePrincipalName(const std::wstring& name, std::wstring& principal)
{
    const std::vector<std::wstring_view> parts = Pieces(name, L'\\');
    if (parts.size() < 2)
    {
        principal.assign(name);
        return;
    }
    principal.reserve(parts[1].size() + 1 + parts[0].size());
    principal.append(parts[1]).append(1, L'@').append(parts[0]);
}

// The user and the domain of "user@domain"; of any other name, the name and no domain.
void SplitPrincipalName(const std::wstring& principal, std::wstring& user, std::wstring& domain)
{
    const std::vector<std::wstring_view> parts = Pieces(principal, L'@');
    if (parts.size() < 2)
    {
        user.assign(principal);
        return;
    }
    user.assign(parts[0]);
    domain.assign(parts[1]);
}

// Its characters, before the memory goes back to the heap; a short text lives inside the string itself.
void Wipe(std::wstring& text)
{
    SecureZeroMemory(text.data(), text.capacity() * sizeof(wchar_t));
}

struct Attempt
{
    DWORD result;
    bool worthRepeating;
};

Attempt StartUnderEnteredAccount(const ProcessStart& start, IAccountLogon& logon)
{
    // Every text that holds the account or a part of it, each written once, in place, and wiped at the end.
    std::wstring name;
    std::wstring password;
    std::wstring principal;
    std::wstring user;
    std::wstring domain;
    const CScopeExit wipe([&] {
        for (std::wstring* text : {&name, &password, &principal, &user, &domain})
            Wipe(*text);
    });

    DWORD result = logon.Prompt(name, password);
    if (result != ERROR_SUCCESS)
        return {result, false};

    WritePrincipalName(name, principal);
    result = logon.LogOn(principal, password);
    if (result != ERROR_SUCCESS)
    {
        logon.ShowLogonFailure(result);
        return {result, true};
    }

    SplitPrincipalName(principal, user, domain);
    result = logon.StartAs(user, domain, password, start);
    const bool refused =
        result == ERROR_LOGON_FAILURE || result == ERROR_ACCESS_DENIED || result == ERROR_INVALID_PARAMETER;
    if (refused)
        logon.ShowWrongCredentials();
    return {result, refused};
}
} // namespace

std::wstring ProcessStart::CommandLine() const
{
    return Format(L"\"%s\" %s", path, arguments);
}

// The folder as it was stored: a separator at its end stays, and the system reads the doubled one as one.
std::wstring PathInFolder(const std::wstring& folder, const std::wstring& file)
{
    const std::wstring path = folder + L'\\' + file;
    return IsFullPath(path) ? path : std::wstring();
}

bool IsFullPath(const std::wstring& path)
{
    // A share is named by a server and a folder on it.
    if (path.starts_with(L"\\\\"))
        return path.size() > 2 && path[2] != L'\\' && path.find(L'\\', 2) != std::wstring::npos;
    return path.size() > 2 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
}

DWORD LaunchProcess(const ProcessStart& start)
{
    return StartOnDesktop(start, {}, kLongIdleWaitMs);
}

DWORD LaunchExecutable(const std::wstring& path)
{
    return LaunchProcess({path});
}

DWORD ShellLaunch(const ProcessStart& start)
{
    if (!IsFullPath(start.path))
        return ERROR_FILE_NOT_FOUND;

    SHELLEXECUTEINFOW request{.cbSize = sizeof request,
                              .fMask = SEE_MASK_NOCLOSEPROCESS,
                              .lpVerb = L"open",
                              .lpFile = start.path.c_str(),
                              .lpParameters = start.arguments.c_str(),
                              .lpDirectory = TextOrNull(start.workingFolder),
                              .nShow = start.showCommand};
    if (!ShellExecuteExW(&request))
        return GetLastError();

    const CHandle process(request.hProcess);
    if (process && start.waitForIdle)
        WaitForInputIdle(process, kShortIdleWaitMs);
    return ERROR_SUCCESS;
}

DWORD LaunchOnDesktop(const ProcessStart& start, const std::wstring& windowStation, const std::wstring& desktop)
{
    if (desktop == L"Screen-saver")
        return ERROR_SUCCESS;
    const bool named = !windowStation.empty() && !desktop.empty();
    return StartOnDesktop(start, named ? windowStation + L'\\' + desktop : std::wstring(), kShortIdleWaitMs);
}

IAccountLogon& SystemAccountLogon()
{
    static CSystemAccountLogon logon;
    return logon;
}

DWORD LaunchProcessAsUser(const ProcessStart& start, IAccountLogon& logon)
{
    Attempt attempt{ERROR_ACCESS_DENIED, true};
    for (int prompts = 0; attempt.worthRepeating && prompts < kMostPrompts; ++prompts)
    {
        if (const DWORD result = logon.StartAsCurrentUser(start); result != ERROR_ACCESS_DENIED)
            return result;
        attempt = StartUnderEnteredAccount(start, logon);
    }
    return attempt.result;
}
