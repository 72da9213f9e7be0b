// How the development programs are told what to do: options on the command line, then commands on standard input.
// Both are tables, which also make the help text. A handler reports a failure by throwing std::exception.
#pragma once

#include <functional>
#include <span>
#include <string>

namespace CorvaneTools
{

// Asking for a word that was not given yields an empty one.
class CWords
{
public:
    explicit CWords(std::vector<std::wstring> words) : m_words(std::move(words)) {}
    std::wstring operator[](std::size_t index) const
    {
        return index < m_words.size() ? m_words[index] : std::wstring();
    }

private:
    std::vector<std::wstring> m_words;
};

// Written as --name=value, or as --name alone.
struct Option
{
    std::wstring_view name;
    std::wstring_view help;
    std::function<void(const std::wstring& value)> apply;
};

// One line of UTF-8: the name and its arguments, with tabs between them.
struct Command
{
    std::wstring_view name;
    std::wstring_view help;
    std::function<void(const CWords& arguments)> run;
};

// Decimal, or hexadecimal after "0x".
std::uint32_t ParseNumber(const std::wstring& text);
void PrintLine(const std::wstring& text);
void Require(bool condition, const std::wstring& otherwise);

// Throws the list of options at one that is unknown.
void ApplyOptions(std::span<wchar_t*> arguments, std::span<const Option> options);
// Until the input ends. What a command prints is followed by a line "ok", or by "error" and the reason.
void RunCommands(std::span<const Command> commands);
// Runs `program` with Winsock started, and returns the exit code.
int RunProgram(const std::function<void()>& program);

} // namespace CorvaneTools
