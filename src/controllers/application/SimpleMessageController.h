// Shows a message to the user without knowing a window. A null parent is the main window.
#pragma once

#include "controllers/Controller.h"
#include "models/application/SimpleMessage.h"

namespace CorvaneClient
{

class CSimpleMessageController : public CController<CSimpleMessage>
{
public:
    using CSimpleMessage::ClearMessage;

    void ShowMessage(const SimpleMessageData& message) { SetMessage(message); }

    void ShowInformationAlert(const std::wstring& text, const std::wstring& caption, HWND parent = nullptr)
    {
        ShowMessage({SimpleMessageData::Kind::Alert, false, caption, text, parent});
    }

    void ShowErrorAlert(const std::wstring& text, const std::wstring& caption, HWND parent = nullptr)
    {
        ShowMessage({SimpleMessageData::Kind::Alert, true, caption, text, parent});
    }

    void ShowInformationMessage(const std::wstring& text, const std::wstring& caption, HWND parent = nullptr)
    {
        ShowMessage({SimpleMessageData::Kind::Message, false, caption, text, parent});
    }

    void ShowErrorMessage(const std::wstring& text, const std::wstring& caption, HWND parent = nullptr)
    {
        ShowMessage({SimpleMessageData::Kind::Message, true, caption, text, parent});
    }
};

} // namespace CorvaneClient
