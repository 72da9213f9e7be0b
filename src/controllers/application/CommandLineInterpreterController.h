// The commands of the hidden debug window: help, and tables of what some controllers hold. Nothing is translated.
#pragma once

#include <string>
#include <vector>

namespace CorvaneClient
{

class CControllerManager;

class CCommandLineInterpreterController
{
public:
    explicit CCommandLineInterpreterController(CControllerManager& manager) : m_manager(manager) {}

    // Appends the lines of the answer.
    void Execute(const std::wstring& commandLine, std::vector<std::wstring>& output) const;

    // The line with the time of day (UTC) before it.
    static std::wstring FormatOutputLine(const std::wstring& line);

private:
    CControllerManager& m_manager;
};

} // namespace CorvaneClient
