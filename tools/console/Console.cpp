#include "console/Console.h"

#include "foundation/StringUtils.h"
#include "framework/Format.h"
#include "libSecureSockets/SocketHelper.h"

#include <iostream>

namespace CorvaneTools
{
namespace
{

template <class Row>
std::wstring Describe(std::span<const Row> rows)
{
    std::wstring text;
    for (const Row& row : rows)
        text += Format(L"\n  %-22s %s", std::wstring(row.name), std::wstring(row.help));
    return text;
}

void RunCommand(std::span<const Command> commands, const std::string& line)
{
    std::vector<std::wstring> words = Split(Utf8ToWide(Trim(line, "\r")), L'\t');
    if (words.front() == L"help")
        return PrintLine(L"Commands, with tabs before their arguments:" + Describe(commands));
    const auto command = std::ranges::find(commands, words.front(), &Command::name);
    Require(command != commands.end(), L"no such command; try help");
    words.erase(words.begin());
    command->run(CWords(std::move(words)));
}

} // namespace

std::uint32_t ParseNumber(const std::wstring& text)
{
    wchar_t* end = nullptr;
    const std::uint32_t number = std::wcstoul(text.c_str(), &end, 0);
    Require(!text.empty() && *end == L'\0', L"not a number: " + text);
    return number;
}

void PrintLine(const std::wstring& text)
{
    std::cout << WideToUtf8(text) << std::endl;
}

void Require(bool condition, const std::wstring& otherwise)
{
    if (!condition)
        throw std::runtime_error(WideToUtf8(otherwise));
}

void ApplyOptions(std::span<wchar_t*> arguments, std::span<const Option> options)
{
    for (const std::wstring argument : arguments)
    {
        const std::size_t equals = argument.find(L'=');
        const auto option = std::ranges::find(options, argument.substr(0, equals), &Option::name);
        Require(option != options.end(),
                L"Unknown option " + argument.substr(0, equals) + L". Options, as --name=value:" + Describe(options));
        option->apply(equals == std::wstring::npos ? std::wstring() : argument.substr(equals + 1));
    }
}

void RunCommands(std::span<const Command> commands)
{
    for (std::string line; std::getline(std::cin, line);)
    {
        try
        {
            RunCommand(commands, line);
            PrintLine(L"ok");
        }
        catch (const std::exception& failure)
        {
            PrintLine(L"error\t" + Utf8ToWide(failure.what()));
        }
    }
}

int RunProgram(const std::function<void()>& program)
{
    try
    {
        std::wstring error;
        const HRESULT started = libSecureSockets::InitWinsock(false, error);
        Require(SUCCEEDED(started), error);
        program();
        libSecureSockets::CleanupWinsock();
        return EXIT_SUCCESS;
    }
    catch (const std::exception& failure)
    {
        std::cerr << failure.what() << std::endl;
        return EXIT_FAILURE;
    }
}

} // namespace CorvaneTools
