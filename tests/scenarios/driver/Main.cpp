// The scenarios' eyes and hands on a Windows desktop. Each line of input is a command and its arguments, separated by
// blanks, each of them UTF-16 in hexadecimal; each answer is a line of JSON.
#include "framework/Format.h"
#include "framework/Gdi.h"
#include "framework/Handles.h"
#include "framework/Win32.h"
#include "settings/ProtectedPassword.h"
#include "support/OpenHandleCount.h"

#include <psapi.h>
#include <shlwapi.h>
#include <tlhelp32.h>
#include <wincrypt.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <future>
#include <thread>
#include <vector>

namespace
{
using Words = std::vector<std::wstring>;

constexpr UINT kAnswerTimeoutMs = 20000;

Words ParseLine(const std::string& line)
{
    constexpr size_t kDigits = 4;
    Words words;
    std::istringstream input(line);
    for (std::string word; std::getline(input, word, ' ');)
    {
        std::wstring& text = words.emplace_back();
        for (size_t at = 0; at + kDigits <= word.size(); at += kDigits)
            text += static_cast<wchar_t>(std::stoi(word.substr(at, kDigits), nullptr, 16));
    }
    return words;
}

std::string Quote(std::wstring_view text)
{
    std::string json = "\"";
    for (const wchar_t character : text)
    {
        const bool plain = character >= L' ' && character <= L'~' && character != L'"' && character != L'\\';
        json += plain ? std::string(1, static_cast<char>(character)) : FormatNarrow("\\u%04x", character);
    }
    return json + '"';
}

std::string Array(const std::vector<std::string>& items)
{
    std::string json;
    for (const std::string& item : items)
        json += (json.empty() ? "" : ",") + item;
    return "[" + json + "]";
}

LPARAM Number(const std::wstring& word)
{
    return static_cast<LPARAM>(std::stoll(word));
}

HWND Window(const std::wstring& word)
{
    return reinterpret_cast<HWND>(Number(word));
}

LRESULT Ask(HWND window, UINT message, WPARAM first = 0, const void* second = nullptr)
{
    DWORD_PTR answer = 0;
    SendMessageTimeout(window, message, first, reinterpret_cast<LPARAM>(second), SMTO_NORMAL, kAnswerTimeoutMs,
                       &answer);
    return answer;
}

std::string Text(const Words& words)
{
    const HWND window = Window(words.at(1));
    std::wstring text(Ask(window, WM_GETTEXTLENGTH) + 1, L'\0');
    Ask(window, WM_GETTEXT, text.size(), text.data());
    return Quote(text.c_str());
}

using Family = std::map<HWND, std::vector<HWND>>; // each window's children, in their order from the top

std::string Describe(HWND window, const Family& family)
{
    wchar_t className[256] = {};
    wchar_t caption[1024] = {};
    RECT rect{};
    GetClassName(window, className, std::size(className));
    InternalGetWindowText(window, caption, std::size(caption));
    GetWindowRect(window, &rect);
    std::vector<std::string> children;
    if (const auto found = family.find(window); found != family.end())
        for (const HWND child : found->second)
            children.push_back(Describe(child, family));
    return FormatNarrow(R"({"handle":%u,"cls":%s,"caption":%s,"id":%d,"rect":[%d,%d,%d,%d],"visible":%d,)"
                        R"("enabled":%d,"children":%s})",
                        HandleToUlong(window), Quote(className), Quote(caption), GetDlgCtrlID(window), rect.left,
                        rect.top, rect.right, rect.bottom, IsWindowVisible(window), IsWindowEnabled(window),
                        Array(children));
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM windows)
{
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

// The windows are listed at once, in their order from the top: a walk from each window to the next one misses a
// window that comes to the front meanwhile, as a dialog does that brings itself forward. Each top-level window's
// descendants come in one list, which goes down into each child before the next, and are then sorted by parent: a
// list for each window would take each window as often as it is deep, and the desktop of a meeting is deep.
std::string DescribeDesktop()
{
    std::vector<HWND> tops;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&tops));
    Family family;
    for (const HWND top : tops)
    {
        std::vector<HWND> descendants;
        EnumChildWindows(top, CollectWindow, reinterpret_cast<LPARAM>(&descendants));
        for (const HWND window : descendants)
            family[GetAncestor(window, GA_PARENT)].push_back(window);
    }
    std::vector<std::string> described;
    for (const HWND top : tops)
        described.push_back(Describe(top, family));
    return Array(described);
}

std::string Windows(const Words&)
{
    return DescribeDesktop();
}

std::string Send(const Words& words)
{
    const auto second = reinterpret_cast<const void*>(Number(words.at(4)));
    return std::to_string(Ask(Window(words.at(1)), Number(words.at(2)), Number(words.at(3)), second));
}

std::string SendText(const Words& words)
{
    return std::to_string(Ask(Window(words.at(1)), Number(words.at(2)), Number(words.at(3)), words.at(4).c_str()));
}

std::string ReceiveText(const Words& words)
{
    std::wstring text(4096, L'\0');
    Ask(Window(words.at(1)), Number(words.at(2)), Number(words.at(3)), text.data());
    return Quote(text.c_str());
}

std::string Post(const Words& words)
{
    return std::to_string(
        PostMessage(Window(words.at(1)), Number(words.at(2)), Number(words.at(3)), Number(words.at(4))));
}

/// Arguments: a message name. Answers the number that RegisterWindowMessage gives it on this desktop.
std::string Register(const Words& words)
{
    return std::to_string(RegisterWindowMessage(words.at(1).c_str()));
}

/// Arguments: a window. Answers the windows that have the keyboard focus and that are active in the window's thread,
/// and the foreground window of the desktop, as handles (0 for none).
std::string Focus(const Words& words)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(Window(words.at(1)), nullptr), &info);
    return FormatNarrow(R"({"focus":%u,"active":%u,"foreground":%u})", HandleToUlong(info.hwndFocus),
                        HandleToUlong(info.hwndActive), HandleToUlong(GetForegroundWindow()));
}

/// Arguments: a window and the screen point for its top left corner. Answers 1 on success.
std::string Move(const Words& words)
{
    const int x = static_cast<int>(Number(words.at(2)));
    const int y = static_cast<int>(Number(words.at(3)));
    return std::to_string(
        SetWindowPos(Window(words.at(1)), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
}

std::vector<BYTE> Bytes(const std::wstring& hex)
{
    std::vector<BYTE> bytes;
    for (size_t at = 0; at + 2 <= hex.size(); at += 2)
        bytes.push_back(static_cast<BYTE>(std::stoi(hex.substr(at, 2), nullptr, 16)));
    return bytes;
}

/// Arguments: a window, the data's id and the data in hexadecimal. Sends them as WM_COPYDATA; answers the result.
std::string CopyData(const Words& words)
{
    std::vector<BYTE> data = Bytes(words.at(3));
    COPYDATASTRUCT envelope{static_cast<ULONG_PTR>(Number(words.at(2))), static_cast<DWORD>(data.size()), data.data()};
    return std::to_string(Ask(Window(words.at(1)), WM_COPYDATA, 0, &envelope));
}

/// Arguments as for copydata. The data goes from a thread of its own, since its receiver may hold it as long as a
/// question of its own stays open; answers 1 at once.
std::string PostCopyData(const Words& words)
{
    const HWND window = Window(words.at(1));
    const ULONG_PTR id = static_cast<ULONG_PTR>(Number(words.at(2)));
    std::thread([window, id, bytes = Bytes(words.at(3))]() mutable {
        COPYDATASTRUCT data{id, static_cast<DWORD>(bytes.size()), bytes.data()};
        SendMessage(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    }).detach();
    return "1";
}

/// Arguments: left, top, right and bottom. Shows a plain window of another program there, without activating it;
/// answers its handle. It stays until the driver ends.
std::string ShowWindow(const Words& words)
{
    static const ATOM windowClass = [] {
        WNDCLASSW description{};
        description.lpfnWndProc = DefWindowProcW;
        description.hInstance = GetModuleHandleW(nullptr);
        description.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        description.lpszClassName = L"ScenarioWindow";
        return RegisterClassW(&description);
    }();
    const int left = static_cast<int>(Number(words.at(1)));
    const int top = static_cast<int>(Number(words.at(2)));
    const HWND window =
        CreateWindowExW(WS_EX_NOACTIVATE, MAKEINTATOM(windowClass), L"Scenario window", WS_POPUP, left, top,
                        static_cast<int>(Number(words.at(3))) - left, static_cast<int>(Number(words.at(4))) - top,
                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    return std::to_string(HandleToUlong(window));
}

/// Arguments: HKCU or HKLM, key, name, "number", "text" or "password" (stored in the client's protected form), value.
std::string SetRegistry(const Words& words)
{
    const HKEY root = words.at(1) == L"HKLM" ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    const std::wstring value = words.at(4) == L"password" ? ProtectPassword(words.at(5)) : words.at(5);
    const auto write = [&](DWORD type, const void* data, size_t size) {
        return std::to_string(SHSetValue(root, words[2].c_str(), words[3].c_str(), type, data, size));
    };
    if (words[4] != L"number")
        return write(REG_SZ, value.c_str(), (value.size() + 1) * sizeof(wchar_t));
    const DWORD number = Number(value);
    return write(REG_DWORD, &number, sizeof number);
}
/// Arguments: a PEM certificate file, which the user's root store then trusts. Answers 0 on success.
std::string TrustCertificate(const Words& words)
{
    std::ifstream file(std::filesystem::path(words.at(1)));
    const std::string pem((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<BYTE> der(pem.size());
    DWORD size = static_cast<DWORD>(der.size());
    if (pem.empty() || !CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                                             der.data(), &size, nullptr, nullptr))
        return "1";
    const HCERTSTORE store = CertOpenSystemStoreW(0, L"ROOT");
    const bool added = store && CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(), size,
                                                                 CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    if (store)
        CertCloseStore(store, 0);
    return added ? "0" : "1";
}

/// Arguments: a screen point. Answers its colour as the screen shows it now, as a COLORREF.
std::string ScreenPixel(const Words& words)
{
    const CAutoScreenDC screen;
    return std::to_string(
        GetPixel(screen, static_cast<int>(Number(words.at(1))), static_cast<int>(Number(words.at(2)))));
}

// A plain square of one colour on top of everything, painted as any program paints, by a thread of its own that
// always takes its messages.
class CColourPatch
{
public:
    static constexpr UINT kSetColour = WM_APP;

    explicit CColourPatch(const CRect& rect)
    {
        std::promise<HWND> created;
        std::future<HWND> window = created.get_future();
        m_thread = std::jthread([rect, created = std::move(created)]() mutable {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = &CColourPatch::Procedure;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = L"ScenarioColourPatch";
            RegisterClassW(&windowClass);
            created.set_value(CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                              windowClass.lpszClassName, L"Colour patch", WS_POPUP | WS_VISIBLE,
                                              rect.left, rect.top, rect.Width(), rect.Height(), nullptr, nullptr,
                                              windowClass.hInstance, nullptr));
            for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;)
                DispatchMessageW(&message);
        });
        m_window = window.get();
    }
    ~CColourPatch() { PostMessageW(m_window, WM_CLOSE, 0, 0); }

    void Place(const CRect& rect)
    {
        SetWindowPos(m_window, HWND_TOPMOST, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
    }
    // Returns once the new colour is painted. A speckled patch is cells of many colours that follow from it.
    void SetColour(COLORREF colour, bool speckled) { SendMessageW(m_window, kSetColour, colour, speckled); }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM first, LPARAM second)
    {
        // The colour lives in the window's user data, and the speckled flag in its property.
        switch (message)
        {
        case kSetColour:
            SetWindowLongPtrW(window, GWLP_USERDATA, static_cast<LONG_PTR>(first));
            SetPropW(window, kSpeckledProperty, reinterpret_cast<HANDLE>(second));
            InvalidateRect(window, nullptr, FALSE);
            UpdateWindow(window);
            GdiFlush();
            return 0;
        case WM_PAINT: {
            const CPaintDC dc(window);
            const auto colour = static_cast<COLORREF>(GetWindowLongPtrW(window, GWLP_USERDATA));
            if (GetPropW(window, kSpeckledProperty))
                Speckle(dc, dc.GetPaintRect(), colour);
            else
                dc.FillSolidRect(dc.GetPaintRect(), colour);
            return 0;
        }
        case WM_NCDESTROY:
            RemovePropW(window, kSpeckledProperty);
            return DefWindowProcW(window, message, first, second);
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, first, second);
        }
    }

    // Cells of colours that follow from their place and the patch's colour, so that each colour changes every cell.
    static void Speckle(const CDC& dc, const CRect& area, COLORREF colour)
    {
        constexpr int kCell = 8;
        for (int y = area.top / kCell * kCell; y < area.bottom; y += kCell)
            for (int x = area.left / kCell * kCell; x < area.right; x += kCell)
                dc.FillSolidRect(CRect(x, y, x + kCell, y + kCell),
                                 (colour ^ (x * 2654435761U + y * 40503U)) & 0xFFFFFF);
    }

    static constexpr const wchar_t* kSpeckledProperty = L"Speckled";

    HWND m_window = nullptr;
    std::jthread m_thread;
};

/// Arguments: left, top, right, bottom, a COLORREF and optionally "speckled". Answers once the patch is painted.
std::string Patch(const Words& words)
{
    static std::unique_ptr<CColourPatch> s_patch;
    static CRect s_place;
    const auto at = [&](int index) { return static_cast<int>(Number(words.at(index))); };
    const CRect place(at(1), at(2), at(3), at(4));
    if (!s_patch)
        s_patch = std::make_unique<CColourPatch>(place);
    else if (place != s_place)
        s_patch->Place(place);
    s_place = place;
    s_patch->SetColour(static_cast<COLORREF>(Number(words.at(5))), words.size() > 6 && words[6] == L"speckled");
    return "0";
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, RECT*, LPARAM found)
{
    MONITORINFO info{.cbSize = sizeof info};
    GetMonitorInfoW(monitor, &info);
    const RECT& rect = info.rcMonitor;
    auto& list = *reinterpret_cast<std::vector<std::string>*>(found);
    const std::string item = FormatNarrow("[%d,%d,%d,%d]", rect.left, rect.top, rect.right, rect.bottom);
    list.insert(info.dwFlags & MONITORINFOF_PRIMARY ? list.begin() : list.end(), item);
    return TRUE;
}

/// Answers the monitors as Windows has them, the primary first: [left, top, right, bottom] each, and the version of
/// Windows: {"monitors": [...], "version": [major, minor, build]}.
std::string Machine(const Words&)
{
    std::vector<std::string> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    OSVERSIONINFOW version{.dwOSVersionInfoSize = sizeof version};
    GetVersionExW(&version);
    return FormatNarrow(R"({"monitors":%s,"version":[%u,%u,%u]})", Array(monitors), version.dwMajorVersion,
                        version.dwMinorVersion, version.dwBuildNumber);
}

/// Arguments: a program's file name. Answers what its running processes hold together: private bytes, handles and
/// threads, as Windows counts them, and how many processes there are. Under Wine, private bytes are 0: the process
/// of this machine that runs the program has the figure.
std::string Usage(const Words& words)
{
    SIZE_T privateBytes = 0;
    DWORD handles = 0, threads = 0, processes = 0;
    std::optional<std::map<DWORD, DWORD>> openHandles;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{.dwSize = sizeof entry};
    for (bool more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    {
        if (_wcsicmp(entry.szExeFile, words.at(1).c_str()) != 0)
            continue;
        const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, false, entry.th32ProcessID);
        if (!process)
            continue;
        PROCESS_MEMORY_COUNTERS_EX memory{.cb = sizeof memory};
        DWORD count = 0;
        if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory))
            privateBytes += memory.PrivateUsage;
        if (!GetProcessHandleCount(process, &count) || count == 0)
        {
            if (!openHandles)
                openHandles = CountOpenHandles();
            const auto found = openHandles->find(entry.th32ProcessID);
            count = found == openHandles->end() ? 0 : found->second;
        }
        handles += count;
        CloseHandle(process);
        threads += entry.cntThreads;
        ++processes;
    }
    CloseHandle(snapshot);
    return FormatNarrow(R"({"memory":%u,"handles":%u,"threads":%u,"processes":%u})",
                        static_cast<unsigned>(privateBytes), handles, threads, processes);
}
} // namespace

int wmain()
{
    const std::map<std::wstring, std::string (*)(const Words&)> commands = {{L"windows", Windows},
                                                                            {L"text", Text},
                                                                            {L"send", Send},
                                                                            {L"sendtext", SendText},
                                                                            {L"receivetext", ReceiveText},
                                                                            {L"post", Post},
                                                                            {L"move", Move},
                                                                            {L"focus", Focus},
                                                                            {L"registry", SetRegistry},
                                                                            {L"trust", TrustCertificate},
                                                                            {L"register", Register},
                                                                            {L"copydata", CopyData},
                                                                            {L"postcopydata", PostCopyData},
                                                                            {L"window", ShowWindow},
                                                                            {L"pixel", ScreenPixel},
                                                                            {L"patch", Patch},
                                                                            {L"usage", Usage},
                                                                            {L"machine", Machine}};
    for (std::string line; std::getline(std::cin, line);)
    {
        const Words words = ParseLine(line);
        std::cout << commands.at(words.at(0))(words) << std::endl;
    }
    return 0;
}
