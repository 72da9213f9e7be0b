// The stand-in of the board driver service as a program. It prints "port" and the number once it listens, takes
// commands on standard input, and stops when that ends.
#include "StandInService.h"

#include "boardsdk/Exceptions.h"
#include "boardsdk/ServiceIdentifier.h"
#include "console/Console.h"
#include "framework/Format.h"

#include <optional>
#include <sstream>

using namespace BoardStandIn;
using namespace CorvaneTools;

namespace
{

template <std::size_t Count>
std::array<int32_t, Count> ParseNumbers(const std::wstring& text, wchar_t separator)
{
    std::array<int32_t, Count> numbers{};
    std::wistringstream parts(text);
    std::wstring part;
    for (int32_t& number : numbers)
    {
        Require(static_cast<bool>(std::getline(parts, part, separator)), L"too few numbers");
        number = static_cast<int32_t>(ParseNumber(part));
    }
    Require(!std::getline(parts, part, separator), L"too many numbers");
    return numbers;
}

Settings ReadSettings(std::span<wchar_t*> arguments)
{
    Settings settings;
    std::optional<std::array<int32_t, 4>> openOn;
    settings.identifier = GetBoardServiceIdentifier();
    const Option options[] = {
        {L"--identifier", L"32 hexadecimal digits; the registry's or the default by default",
         [&](const std::wstring& value) {
             const std::optional<ServiceIdentifier> identifier = ParseServiceIdentifier(value);
             Require(identifier.has_value(), L"not an identifier");
             settings.identifier = *identifier;
         }},
        {L"--record", L"the file that receives every frame from a client",
         [&](const std::wstring& value) { settings.recordFile = value; }},
        {L"--announce", L"shows the service's window and writes the port into the registry",
         [&](const std::wstring&) { settings.announceInRegistry = true; }},
        {L"--version", L"the version that the service reports, four numbers such as 11.2.0.1",
         [&](const std::wstring& value) { settings.version = ParseNumbers<4>(value, L'.'); }},
        {L"--boards", L"how many boards the settings list",
         [&](const std::wstring& value) {
             for (uint32_t board = 1; board <= ParseNumber(value); ++board)
                 settings.boards.push_back(BoardSettingsRecord::MakeDefault(static_cast<int32_t>(board)));
         }},
        {L"--open", L"LEFT,TOP,RIGHT,BOTTOM: the boards are open and cover this rectangle of the screen",
         [&](const std::wstring& value) { openOn = ParseNumbers<4>(value, L','); }},
    };
    ApplyOptions(arguments, options);
    constexpr int32_t kOpen = 0;
    for (BoardSettingsRecord& board : settings.boards)
    {
        if (!openOn)
            break;
        const auto [left, top, right, bottom] = *openOn;
        board.status = kOpen;
        board.screenRect = {.top = top, .left = left, .bottom = bottom, .right = right};
    }
    return settings;
}

uint16_t StartOrThrow(CStandInService& service)
{
    try
    {
        return service.Start();
    }
    catch (const CExceptionBase& exception)
    {
        throw std::runtime_error(exception.GetErrorText().value_or("cannot listen"));
    }
}

void Serve(const Settings& settings)
{
    const CIntfRef<CStandInService> service(new CStandInService(settings));
    PrintLine(Format(L"port\t%d", StartOrThrow(*service)));
    const Command commands[] = {
        {L"push", L"HEX: sends a frame with this body to every client",
         [&](auto& words) { service->Push(FromHex(words[0])); }},
        {L"tool", L"BOARD XML: tells every client that the board's tool is now this one",
         [&](auto& words) { service->PushTool(static_cast<int32_t>(ParseNumber(words[0])), words[1]); }},
        {L"answer", L"ID HEX: answers this query with this payload",
         [&](auto& words) { service->SetAnswer(static_cast<int32_t>(ParseNumber(words[0])), FromHex(words[1])); }},
        {L"hold", L"ID: holds back the answers to this query",
         [&](auto& words) { service->Hold(static_cast<int32_t>(ParseNumber(words[0]))); }},
        {L"release", L"sends the answers held back, the last first", [&](auto&) { service->Release(); }},
        {L"clients", L"how many clients are connected",
         [&](auto&) { PrintLine(Format(L"%d", service->GetClientCount())); }},
        {L"restart", L"closes every connection, then listens and announces itself again",
         [&](auto&) {
             service->Stop();
             PrintLine(Format(L"port\t%d", StartOrThrow(*service)));
         }},
    };
    RunCommands(commands);
    service->Stop();
}

} // namespace

int wmain(int count, wchar_t* arguments[])
{
    return RunProgram([&] { Serve(ReadSettings({arguments + 1, arguments + count})); });
}
