// The system libraries that are loaded on demand. A missing function gives the result named here, or else 0, FALSE or
// null. Any thread may call the functions.
#pragma once

#include "foundation/DynamicDll.h"

#include <uxtheme.h>
#include <wincred.h>

class CAdvapi32Dll : public CDynamicDll
{
public:
    CAdvapi32Dll() { Load(L"Advapi32.dll"); }

    CDllFunction<decltype(&::ChangeServiceConfig2A)> ChangeServiceConfig2A{*this, "ChangeServiceConfig2A"};
    CDllFunction<decltype(&::ChangeServiceConfig2W)> ChangeServiceConfig2W{*this, "ChangeServiceConfig2W"};
    CDllFunction<decltype(&::RegisterServiceCtrlHandlerExA)> RegisterServiceCtrlHandlerExA{
        *this, "RegisterServiceCtrlHandlerExA"};
    CDllFunction<decltype(&::RegisterServiceCtrlHandlerExW)> RegisterServiceCtrlHandlerExW{
        *this, "RegisterServiceCtrlHandlerExW"};
    CDllFunction<decltype(&::CreateProcessAsUserA)> CreateProcessAsUserA{*this, "CreateProcessAsUserA"};
    CDllFunction<decltype(&::CreateProcessAsUserW)> CreateProcessAsUserW{*this, "CreateProcessAsUserW"};
    CDllFunction<decltype(&::ImpersonateLoggedOnUser)> ImpersonateLoggedOnUser{*this, "ImpersonateLoggedOnUser"};
    CDllFunction<decltype(&::OpenProcessToken)> OpenProcessToken{*this, "OpenProcessToken"};
    CDllFunction<decltype(&::RevertToSelf)> RevertToSelf{*this, "RevertToSelf"};
    CDllFunction<decltype(&::CheckTokenMembership)> CheckTokenMembership{*this, "CheckTokenMembership"};
};

class CCredUiDll : public CDynamicDll
{
public:
    CCredUiDll() { Load(L"CredUI.dll"); }

    CDllFunction<decltype(&::CredUIPromptForCredentialsW)> CredUIPromptForCredentialsW{
        *this, "CredUIPromptForCredentialsW", ERROR_INVALID_FLAGS};
    CDllFunction<decltype(&::CredUIPromptForCredentialsA)> CredUIPromptForCredentialsA{
        *this, "CredUIPromptForCredentialsA", ERROR_INVALID_FLAGS};
};

class CUxthemeDll : public CDynamicDll
{
public:
    CUxthemeDll() { Load(L"UxTheme.dll"); }

    CDllFunction<decltype(&::CloseThemeData)> CloseThemeData{*this, "CloseThemeData", E_FAIL};
    CDllFunction<decltype(&::OpenThemeData)> OpenThemeData{*this, "OpenThemeData"};
    CDllFunction<decltype(&::DrawThemeBackground)> DrawThemeBackground{*this, "DrawThemeBackground", E_FAIL};
    CDllFunction<decltype(&::DrawThemeText)> DrawThemeText{*this, "DrawThemeText", E_FAIL};
    CDllFunction<decltype(&::IsThemeBackgroundPartiallyTransparent)> IsThemeBackgroundPartiallyTransparent{
        *this, "IsThemeBackgroundPartiallyTransparent"};
    CDllFunction<decltype(&::GetThemeBackgroundContentRect)> GetThemeBackgroundContentRect{
        *this, "GetThemeBackgroundContentRect", E_FAIL};
    CDllFunction<decltype(&::DrawThemeEdge)> DrawThemeEdge{*this, "DrawThemeEdge", E_FAIL};
    CDllFunction<decltype(&::IsAppThemed)> IsAppThemed{*this, "IsAppThemed"};
    CDllFunction<decltype(&::IsThemeActive)> IsThemeActive{*this, "IsThemeActive"};
    CDllFunction<decltype(&::GetThemeAppProperties)> GetThemeAppProperties{*this, "GetThemeAppProperties"};
    CDllFunction<decltype(&::EnableThemeDialogTexture)> EnableThemeDialogTexture{*this, "EnableThemeDialogTexture",
                                                                                 E_FAIL};
    CDllFunction<decltype(&::EnableTheming)> EnableTheming{*this, "EnableTheming", E_FAIL};
    CDllFunction<decltype(&::IsThemeDialogTextureEnabled)> IsThemeDialogTextureEnabled{*this,
                                                                                       "IsThemeDialogTextureEnabled"};
    CDllFunction<decltype(&::SetWindowTheme)> SetWindowTheme{*this, "SetWindowTheme"};
    CDllFunction<decltype(&::GetThemeColor)> GetThemeColor{*this, "GetThemeColor", E_FAIL};
};

// The process-wide instances, loaded on first use.
const CAdvapi32Dll& GetAdvapi32Dll();
const CUxthemeDll& GetUxthemeDll();
