#include "registrations/DeploymentSettings.h"
#include "registrations/PartnerWindows.h"
#include "registrations/ProductSettingsKey.h"
#include "registrations/RegistryNames.h"
#include "settings/Registry.h"

#include <gtest/gtest.h>

namespace
{

class Deployment : public testing::Test
{
protected:
    void TearDown() override
    {
        SelectSettingsProfile(SettingsProfile::Standard);
        for (const HWND window : m_windows)
            DestroyWindow(window);
    }

    static void Configure(HKEY root, const wchar_t* name, const wchar_t* value)
    {
        ASSERT_EQ(RegWriteString(root, RegistryKey::kProduct, name, value), ERROR_SUCCESS);
    }

    HWND Open(const wchar_t* className, const wchar_t* title)
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = className;
        RegisterClassW(&windowClass);
        return m_windows.emplace_back(
            CreateWindowW(className, title, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
    }

private:
    std::vector<HWND> m_windows;
};

TEST_F(Deployment, LinksAreEmptyUntilTheirHostIsSetAndTheUsersHostWins)
{
    EXPECT_EQ(GetProductWebPageUrl(ProductWebPage::ContactSupport), L"");
    Configure(HKEY_LOCAL_MACHINE, L"WebSiteHost", L"machine.example");
    EXPECT_EQ(GetProductWebPageUrl(ProductWebPage::ContactSupport), L"http://machine.example/contactsupport");
    Configure(HKEY_CURRENT_USER, L"WebSiteHost", L"user.example");
    EXPECT_EQ(GetProductWebPageUrl(ProductWebPage::ContactSupport), L"http://user.example/contactsupport");

    const HelpLinkValues values = {L"de", L"Corvane", L"4.6.0", L"windows"};
    EXPECT_EQ(BuildHelpUrl(values), L"");
    Configure(HKEY_CURRENT_USER, L"HelpHost", L"help.example");
    const std::wstring help = L"http://help.example/redirect/?lang=de&project=Corvane&version=4.6.0&system=windows";
    EXPECT_EQ(BuildHelpUrl(values), help);
    EXPECT_EQ(BuildHelpUrl(values, L"whatsnew"), help + L"&context=whatsnew");
}

TEST_F(Deployment, AProfileMovesTheSettingsButNotTheHosts)
{
    const std::wstring standard = ProductSettingsKey();
    Configure(HKEY_CURRENT_USER, L"SupportServiceHost", L"support.example");

    SelectSettingsProfile(SettingsProfile::HostedService);
    EXPECT_EQ(ProductSettingsKey(), standard + L" Tenvora");
    SelectSettingsProfile(SettingsProfile::SupportSession);
    EXPECT_EQ(ProductSettingsKey(), standard + L" DoroduzIrivadu");
    EXPECT_EQ(GetDeploymentSetting(DeploymentSetting::SupportServiceHost), L"support.example");
}

TEST_F(Deployment, PartnersMustMatchInClassAndTitle)
{
    Open(L"#32770", L"Another dialog");
    Open(L"STATIC", L"VARDEL_CORVANE_COLLABORATE_WINDOW");
    Open(L"Vardel_WelcomeCenterCommWindow", L"");
    const HWND welcome = Open(L"Vardel_WelcomeCenterCommWindow", L"Welcome");
    EXPECT_TRUE(FindPartnerWindows().empty());

    const HWND shell = Open(L"MirrelShellWindowClass", L"MirrelShellWindow");
    const HWND simulator = Open(L"#32770", L"WendrixSim");
    Configure(HKEY_CURRENT_USER, L"WelcomeCommWindowTitle", L"Welcome");
    EXPECT_EQ(FindPartnerWindows(), (std::vector{simulator, welcome, shell}));
}

TEST_F(Deployment, AClientFindsAnotherButNeverItself)
{
    const HWND first = Open(kCommunicationWindowClass, kCommunicationWindowTitle);
    EXPECT_EQ(FindOtherCommunicationWindow(first), nullptr);
    const HWND second = Open(kCommunicationWindowClass, kCommunicationWindowTitle);
    EXPECT_EQ(FindOtherCommunicationWindow(first), second);
    EXPECT_EQ(FindOtherCommunicationWindow(second), first);
}

} // namespace
