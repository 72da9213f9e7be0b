#pragma once

#include "framework/Dialog.h"
#include "support/WindowDriver.h"

#include <gmock/gmock.h>

using Events = std::vector<std::string>;
using testing::ElementsAre;

// A window class whose table the test itself fills.
template <class Base>
class COpen : public Base
{
public:
    using Base::Base;
    using Base::Default;
    using Base::On;
    using Base::OnCommand;
    using Base::OnControlColors;
    using Base::OnMessage;
    using Base::OnNotify;
    using Base::OnReflectedCommand;
    using Base::OnReflectedNotify;
};

inline bool CreateFrame(CWnd& window)
{
    return window.CreateEx(0, nullptr, L"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 700, 500}, nullptr);
}

inline CDialogTemplate DialogWithButtons(const std::wstring& title)
{
    CDialogTemplate layout(title, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_SETFONT, {0, 0, 160, 80});
    layout.AddControl(L"Button", IDOK, L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, {50, 60, 100, 74});
    layout.AddControl(L"Button", IDCANCEL, L"Cancel", WS_TABSTOP, {105, 60, 155, 74});
    return layout;
}
