// The commands of the about dialog.
#pragma once

namespace CorvaneClient
{

class CControllerManager;

class CAboutBoxController
{
public:
    explicit CAboutBoxController(CControllerManager& manager) : m_manager(manager) {}

    // Opens the master server's page on source distribution.
    void OpenServerWebPage();

    void ShowTroubleShootDialog(int monitor);

private:
    CControllerManager& m_manager;
};

} // namespace CorvaneClient
