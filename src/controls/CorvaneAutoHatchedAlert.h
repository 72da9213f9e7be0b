// The client's message box, which is hatched while the user presents and keeps the server connections alive while it
// waits. All texts arrive translated. A box without a visible parent is topmost.
#pragma once

#include "controllers/server/KeepAliveSender.h"
#include "controls/AutoHatching.h"
#include "framework/Controls.h"

#include <array>

namespace CorvaneClient
{

// The ids of the system's icons.
enum class AlertIcon : WORD
{
    Error = 32513,
    Question = 32514,
    Warning = 32515,
    Information = 32516
};

// The captions of the buttons that end the box with IDYES, IDNO, IDCANCEL and IDABORT. An empty one leaves its button
// out. Escape and the close box always give IDCANCEL.
using AlertButtons = std::array<std::wstring, 4>;

class CCorvaneAutoHatchedAlert : public CAutoHatchingDialog
{
public:
    explicit CCorvaneAutoHatchedAlert(CWindow parent);

    void SetContent(std::wstring caption, std::wstring text, AlertIcon icon, AlertButtons buttons);

protected:
    bool OnInitDialog() override;

private:
    int CalculateWidth(CDC dc) const;
    void CreateIconAndText(int clientWidth, int textHeight);
    void CreateButtons();

    std::wstring m_caption;
    std::wstring m_text;
    AlertIcon m_icon = AlertIcon::Information;
    AlertButtons m_buttonTexts;

    std::array<CButton, std::tuple_size_v<AlertButtons>> m_buttons;
    CStatic m_iconControl;
    CStatic m_textControl;
    CKeepAliveSender m_keepAliveSender;
};

using AlertPtr = std::unique_ptr<CCorvaneAutoHatchedAlert>;

// A Do function runs the box. A Create function leaves DoModal to a caller that may want to end the box from outside.
AlertPtr CreateAutoHatchedAlert(HWND parent, const std::wstring& caption, const std::wstring& text, AlertIcon icon,
                                const AlertButtons& buttons);
int DoAutoHatchedAlert(HWND parent, const std::wstring& caption, const std::wstring& text, AlertIcon icon,
                       const AlertButtons& buttons);

// From here on, a parent that is not visible counts as none.
AlertPtr CreateQuestionAlert(HWND parent, const std::wstring& caption, const std::wstring& text,
                             const std::wstring& yesButton, const std::wstring& noButton);
int DoQuestionAlert(HWND parent, const std::wstring& caption, const std::wstring& text, const std::wstring& yesButton,
                    const std::wstring& noButton);

// A failure code is shown below the text, with its description.
AlertPtr CreateAlertWithErrorCode(HWND parent, const std::wstring& caption, const std::wstring& text,
                                  const std::wstring& button, HRESULT code, AlertIcon icon);
void DoAlertWithErrorCode(HWND parent, const std::wstring& caption, const std::wstring& text,
                          const std::wstring& button, HRESULT code, AlertIcon icon);

// The two above with their icon chosen: (parent, caption, text, button, code = S_OK).
template <auto Function, AlertIcon Icon>
inline constexpr auto kAlertWithIcon =
    [](HWND parent, const std::wstring& caption, const std::wstring& text, const std::wstring& button,
       HRESULT code = S_OK) { return Function(parent, caption, text, button, code, Icon); };
inline constexpr auto CreateErrorAlertWithErrorCode = kAlertWithIcon<CreateAlertWithErrorCode, AlertIcon::Error>;
inline constexpr auto CreateWarningAlertWithErrorCode = kAlertWithIcon<CreateAlertWithErrorCode, AlertIcon::Warning>;
inline constexpr auto CreateInformationAlertWithErrorCode =
    kAlertWithIcon<CreateAlertWithErrorCode, AlertIcon::Information>;
inline constexpr auto DoErrorAlertWithErrorCode = kAlertWithIcon<DoAlertWithErrorCode, AlertIcon::Error>;
inline constexpr auto DoWarningAlertWithErrorCode = kAlertWithIcon<DoAlertWithErrorCode, AlertIcon::Warning>;
inline constexpr auto DoInformationAlertWithErrorCode = kAlertWithIcon<DoAlertWithErrorCode, AlertIcon::Information>;

} // namespace CorvaneClient
