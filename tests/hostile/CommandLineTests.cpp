// The command line, which other programs and links write: split as Windows splits it, and read.
#include "client/shell/CommandLine.h"
#include "framework/Handles.h"
#include "support/hostile/HostileInput.h"

#include <gtest/gtest.h>
#include <shellapi.h>

namespace CorvaneClient
{
namespace
{
TEST(HostileCommandLine, EveryArgumentTakesDamagedAndAbsurdValues)
{
    // Mixes the shapes that a value can take: text with a port, a quoted name with a space, a list
    // of numbers, single numbers, paths and bare switches.
    const std::wstring sample = L"C:\\Corvane.exe SERVERNAME:host:8080 MEETINGID:123 USERNAME:\"Ann B\" PASSWORD:x "
                                L"STARTSHARE:10,20,300,400 MONITOR:1 ONETOUCHSHARE:join PARENTPID:42 PARENTHWND:1234 "
                                L"VARDEL:1 DEREVUDAZERA:x COPY:C:\\a DELETEFILE:C:\\b --proxy --wait";
    CHostileReader commandLines("command line", [](auto bytes) {
        // An odd last byte is dropped by the division. The copy adds the terminating zero that
        // CommandLineToArgvW relies on, which the raw input lacks.
        const std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
        int count = 0;
        const CLocalMemory<wchar_t*> split(CommandLineToArgvW(text.c_str(), &count));
        // The split gives null when it fails, and then there is nothing to parse. The holder
        // releases the array that Windows allocated.
        if (split.Get())
            std::ignore = CommandLine::Parse({split.Get(), split.Get() + count});
    });
    // Turns wide text into its bytes, so that the tokens have the same encoding as the sample they
    // are mixed with.
    auto token = [](std::wstring_view text) {
        const HostileBytes bytes = BytesOf(text);
        return std::string(bytes.begin(), bytes.end());
    };
    // Quotes, backslashes and spaces steer the splitting, while the rest aim at the values:
    // 99999999999, for one, does not fit in 32 bits.
    commandLines
        .Tokens({token(L"\""), token(L"\\"), token(L" "), token(L":"), token(L","), token(L"-1"), token(L"99999999999"),
                 token(L"STARTSHARE:"), token(L"MONITOR:"), token(L"PARENTHWND:"), token(L"COPY:")})
        .Everything(BytesOf(std::wstring_view(sample)));
    commandLines.Input(BytesOf(std::wstring(L"C:\\Corvane.exe ") + std::wstring(30000, L'\"')), "endless quotes");
    // Thousands of empty fields where the sample has four numbers.
    commandLines.Input(BytesOf(std::wstring(L"C:\\Corvane.exe STARTSHARE:") + std::wstring(30000, L',')), "commas");
}
} // namespace
} // namespace CorvaneClient
