#include "controllers/application/CommandLineInterpreterController.h"

#include "controllers/ControllerManager.h"
#include "controllers/annotation/CurrentToolController.h"
#include "controllers/board/QuelmBoardController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "foundation/StringUtils.h"
#include "framework/Format.h"

#include <span>

namespace CorvaneClient
{

namespace
{

using Lines = std::vector<std::wstring>;
using Arguments = std::span<const std::wstring>; // in upper case
using Text = std::span<const wchar_t* const>;

constexpr wchar_t kHelpAlias[] = L"\\?";
constexpr wchar_t kLogDisabled[] = L"Debugging log is DISABLED.";

constexpr const wchar_t* kGeneralHelp[] = {
    L"For more information on a specific Command, type 1) HELP command-name or 2) command \\?.",
    L"DISPLAY      Display the current data in Corvnae data layer.",
    L"HELP         Provide HELP information for Corvnae commands.",
    L"LOGMASK      Mask or unmask the log within the specified category.",
};

constexpr const wchar_t* kDisplayHelp[] = {
    L"DISPLAY [dataname]",
    L"Or alias",
    L"DISP [dataname]",
    L" ",
    (L"      dataname             The name of the data layer which you want to display. "
     L"For all supported data layers, type DISPLAY "),
};

constexpr const wchar_t* kHelpHelp[] = {
    L"HELP [command]",
    L" ",
    L"      command - displays help information on that command.",
};

constexpr const wchar_t* kLogMaskHelp[] = {
    L"LOGMASK [mask switch]",
    L"Or alias",
    L"LM [mask switch]",
    L" ",
    L"      mask                  Indicates the log category that you want to set",
    L"      switch                ON/OFF ",
    L" ",
    kLogDisabled,
};

// In the order of their mask bits.
constexpr const wchar_t* kLogCategories[] = {
    L"DLOG_TOOL_CHANGE",     L"DLOG_OBSERVER_PATTERN",
    L"DLOG_HOSTINFO",        L"DLOG_SYSTEM_FOREGROUND_EVENTS",
    L"DLOG_GRAPHICAL_AWARE", L"DLOG_GRAPHICAL_UPDATES",
    L"DLOG_CORVANE_TAB",     L"DLOG_AUDIO_INFO",
    L"DLOG_REMOTE_CONTROL",  L"DLOG_KNOCK",
    L"DLOG_VIDEO_SHARING",
};

struct DataLayer
{
    const wchar_t* name;
    const wchar_t* alias;
    const wchar_t* notReady;
    bool (*dump)(const CControllerManager& manager, Lines& output); // false without the controller
};

template <auto GetController, auto DumpTable>
bool Dump(const CControllerManager& manager, Lines& output)
{
    auto* controller = (manager.*GetController)(false);
    if (controller)
        (controller->*DumpTable)(output);
    return controller != nullptr;
}

constexpr DataLayer kDataLayers[] = {
    {L"QUELMBOARD", L"QB", L"Quelm Board Controller is NOT ready.",
     Dump<&CControllerManager::GetQuelmBoardController, &CQuelmBoardController::DumpBoardTable>},
    {L"CURRENTTOOL", L"CT", L"Current Tool Controller is NOT ready.",
     Dump<&CControllerManager::GetCurrentToolController, &CCurrentToolController::DumpToolTable>},
    {L"CORVANETAB", L"KT", L"Corvane Tab Controller is NOT ready.",
     Dump<&CControllerManager::GetCorvaneTabController, &CCorvaneTabController::DumpTabData>},
};

struct Command
{
    const wchar_t* name;
    const wchar_t* alias;
    Text help;
    void (*run)(const CControllerManager& manager, Arguments arguments, Lines& output);
};

void RunDisplay(const CControllerManager& manager, Arguments arguments, Lines& output);
void RunHelp(const CControllerManager& manager, Arguments arguments, Lines& output);
void RunLogMask(const CControllerManager& manager, Arguments arguments, Lines& output);

constexpr Command kCommands[] = {
    {L"DISPLAY", L"DISP", kDisplayHelp, RunDisplay},
    {L"HELP", kHelpAlias, kHelpHelp, RunHelp},
    {L"LOGMASK", L"LM", kLogMaskHelp, RunLogMask},
};

template <class Row, std::size_t Count>
const Row* FindByName(const Row (&table)[Count], const std::wstring& word)
{
    const Row* row = std::ranges::find_if(table, [&](const Row& r) { return word == r.name || word == r.alias; });
    return row != std::end(table) ? row : nullptr;
}

void Append(Lines& output, Text text)
{
    output.insert(output.end(), text.begin(), text.end());
}

void ListDataLayers(Lines& output)
{
    output.push_back(L"Following are all the data layers that DISP supports.");
    for (const DataLayer& layer : kDataLayers)
        output.push_back(Format(L"%-22s(or alias %s)", layer.name, layer.alias));
}

void ListLogCategories(Lines& output)
{
    output.push_back(L"Following are all the switches that LOGMASK supports");
    for (int bit = 0; bit < std::ssize(kLogCategories); ++bit)
        output.push_back(Format(L"%-20d%s", 1 << bit, kLogCategories[bit]));
    output.push_back(kLogDisabled);
}

void RunDisplay(const CControllerManager& manager, Arguments arguments, Lines& output)
{
    if (arguments.empty())
        return ListDataLayers(output);
    if (arguments.size() > 1 || arguments[0] == kHelpAlias)
        return Append(output, kDisplayHelp);

    const DataLayer* layer = FindByName(kDataLayers, arguments[0]);
    if (!layer)
    {
        output.push_back(L"Error: This data layer is not supported by DISP.");
        ListDataLayers(output);
    }
    else if (!layer->dump(manager, output))
    {
        output.push_back(layer->notReady);
    }
}

void RunHelp(const CControllerManager&, Arguments arguments, Lines& output)
{
    if (arguments.empty())
        return Append(output, kGeneralHelp);
    if (arguments.size() > 1)
        return Append(output, kHelpHelp);
    if (const Command* command = FindByName(kCommands, arguments[0]))
        return Append(output, command->help);
    output.push_back(L"Error: This command is not supported by HELP.");
    Append(output, kGeneralHelp);
}

void RunLogMask(const CControllerManager&, Arguments arguments, Lines& output)
{
    if (arguments.empty())
        return ListLogCategories(output);
    if (arguments.size() == 2)
    {
        if (arguments[1] == L"ON" || arguments[1] == L"OFF")
            return output.push_back(kLogDisabled);
        output.push_back(L"3rd parameter NOT correct.");
    }
    Append(output, kLogMaskHelp);
}

} // namespace

void CCommandLineInterpreterController::Execute(const std::wstring& commandLine, Lines& output) const
{
    const std::vector<std::wstring> words = Tokenize(ToUpper(commandLine), L" ");
    if (words.empty())
        return;
    if (const Command* command = FindByName(kCommands, words.front()))
        command->run(m_manager, Arguments(words).subspan(1), output);
    else
        output.push_back(L"Error: This command is not supported by Corvane.");
    if (output.empty())
        output.push_back(L"Command executed, nothing found!");
}

std::wstring CCommandLineInterpreterController::FormatOutputLine(const std::wstring& line)
{
    SYSTEMTIME now;
    GetSystemTime(&now);
    return Format(L"[%.2d:%.2d:%.2d.%.3d] - %s", now.wHour, now.wMinute, now.wSecond, now.wMilliseconds, line);
}

} // namespace CorvaneClient
