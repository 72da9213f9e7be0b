#include "controls/ClientMessageBoxes.h"

#include "controllers/ControllerManager.h"
#include "foundation/MessageBoxes.h"
#include "localisation/LocalizedString.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{

HWND GetMessageBoxParent()
{
    if (const HWND focus = GetFocus())
        return focus;
    const HWND mainWindow = g_pControllerManager ? g_pControllerManager->GetMainWindowHandle() : nullptr;
    return mainWindow ? mainWindow : GetDesktopWindow();
}

void ShowClientError(const std::wstring& text)
{
    ShowErrorMessageBox(GetMessageBoxParent(), kProductName, text, LoadLocalizedString(L"OK"));
}

void ShowClientWarning(const std::wstring& text)
{
    ShowWarningMessageBox(GetMessageBoxParent(), kProductName, text, LoadLocalizedString(L"OK"));
}

} // namespace CorvaneClient
