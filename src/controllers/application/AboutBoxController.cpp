#include "controllers/application/AboutBoxController.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/ExternalCommandController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/Log.h"
#include "foundation/ServerAddress.h"
#include "foundation/StatCollector.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{

namespace
{

std::wstring AddPort(const std::wstring& host, int port)
{
    if (port == 0 || port == kDefaultServerPort)
        return host;
    std::wstring address;
    std::wstring error;
    if (SUCCEEDED(FormatServerAddress(host, port, address, error)))
        return address;
    LogTrace(L"An error occurred while adding the server port to the server address: %s.", error);
    return host;
}

} // namespace

void CAboutBoxController::OpenServerWebPage()
{
    const auto& server = m_manager.GetMasterServerConnectionController()->GetDataModel();
    const std::wstring address = AddPort(server.GetConnectedServerName(), server.GetConnectedServerPort());
    m_manager.GetExternalCommandController()->Help(L"http://" + address + L"/" + kSourceDistributionPage);
}

void CAboutBoxController::ShowTroubleShootDialog(int monitor)
{
    CWindowPositionController& positions = *m_manager.GetWindowPositionController();
    positions.MoveWindowToMonitor(WindowKind::Troubleshooting, monitor, false);
    positions.HandleSetWindowVisible(WindowKind::Troubleshooting, true);
    GetStatCollector()->Record(StatCategory::Application, "s", "TroubleShootDialog");
}

} // namespace CorvaneClient
