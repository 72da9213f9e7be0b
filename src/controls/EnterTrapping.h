// Text fields in which Enter is an action of its own instead of the dialog's default button.
#pragma once

#include "framework/Controls.h"

namespace CorvaneClient
{

// Sent to the field's parent, without parameters.
inline constexpr UINT kEnterInFieldMessage = WM_USER + 6;

template <class Control, UINT Message>
class CEnterTrapping : public Control
{
public:
    bool PreTranslateMessage(MSG& message) override
    {
        const CWindow parent = this->GetParent();
        if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN || !parent)
            return Control::PreTranslateMessage(message);
        parent.Send(Message);
        return true;
    }
};

using CEditBoxWithEnterTrapping = CEnterTrapping<CEdit, kEnterInFieldMessage>;
using CComboBoxWithEnterTrapping = CEnterTrapping<CComboBox, kEnterInFieldMessage>;

} // namespace CorvaneClient
