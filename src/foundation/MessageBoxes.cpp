/*
 * Shows modal message boxes built from an empty dialog template in memory, and turns failure codes
 * into text. ShowTemplateMessageBox gathers the texts in a BoxContent and passes its address to
 * BoxProcedure; on WM_INITDIALOG, BuildBox measures the text, sizes the box and creates the
 * controls. The id of the pressed button ends the dialog and becomes the result. The error,
 * warning and information boxes first add the code's description to the text, and they and the
 * question box pass on their owner only while it is visible.
 */
#include "foundation/MessageBoxes.h"

#include "foundation/DialogButtons.h"
#include "foundation/StringUtils.h"
#include "framework/Callback.h"
#include "framework/Format.h"
#include "framework/Gdi.h"
#include "framework/WinApp.h"
#include "framework/Window.h"
#include "localisation/GUILang.h"
#include "registrations/LayoutMetrics.h"

namespace
{
// In pixels of a 96-dpi screen: on a finer one the system's icons and fonts grow, and the box with them.
constexpr ScaledMetric kBoxWidth{450};
constexpr ScaledMetric kMargin{10};
constexpr ScaledMetric kIconSize{32};
// Margin, icon and margin again: 10 + 32 + 10. The text then ends at 52 + 386 = 438 of the box's
// 450.
constexpr ScaledMetric kTextLeft{52};
constexpr ScaledMetric kTextWidth{386};
constexpr ScaledMetric kHeightAroundText{60};

// Shared by the icon and the text, which are never looked up by id.
constexpr int kStaticId = -1;

// Lives on the stack of ShowTemplateMessageBox; the pointer to it stays valid because the modal
// call returns only after the dialog has ended.
struct BoxContent
{
    std::wstring caption;
    std::wstring text;
    const wchar_t* icon;
    std::array<DialogButton, 4> buttons;
};

// A dialog without controls, menu, class or title.
struct alignas(DWORD) EmptyDialogTemplate
{
    // The system reads the three words straight after the header, so their order matters.
    DLGTEMPLATE header;
    WORD menu = 0;
    WORD windowClass = 0;
    WORD title = 0;
};

DialogButton MakeButton(int id, const std::wstring& caption)
{
    // Id 0 marks a button that is left out; CreateButtons relies on it.
    return {caption.empty() ? 0 : id, caption};
}

CWindow CreateControl(HWND dialog, const wchar_t* windowClass, const std::wstring& text, DWORD style, const CRect& rect,
                      int id)
{
    // For a child window, the menu argument carries the control's id.
    const CWindow control = CreateWindowExW(
        0, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, rect.left, rect.top, rect.Width(), rect.Height(),
        dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    control.SetFont(GetDefaultGuiFont());
    return control;
}

int MeasureTextHeight(HWND dialog, const std::wstring& text)
{
    const CAutoDC dc(dialog);
    const CAutoSelectObject selection(dc, GetDefaultGuiFont());
    // Font, width and the treatment of ampersands must match those of the text control, or the
    // text would wrap differently from what was measured.
    return dc.MeasureText(text, kTextWidth, DT_WORDBREAK | DT_NOPREFIX).cy;
}

void CreateIconAndText(HWND dialog, const BoxContent& content, int textHeight)
{
    const CRect iconRect(CPoint(kMargin, kMargin), CSize(kIconSize, kIconSize));
    CreateControl(dialog, L"static", {}, SS_ICON, iconRect, kStaticId)
        .Send(STM_SETICON, LoadIconW(nullptr, content.icon));

    // A text lower than the icon is centred beside it: at 96 dpi, a height of 16 gives a top of 10
    // + (32 - 16) / 2 = 18. A taller one starts at the margin.
    const int top = kMargin + std::max(kIconSize - textHeight, 0) / 2;
    const CRect textRect(kTextLeft, top, kTextLeft + kTextWidth, kMargin + std::max(textHeight, kIconSize.Pixels()));
    CreateControl(dialog, L"static", content.text, SS_NOPREFIX, textRect, kStaticId);
}

void CreateButtons(CWindow dialog, std::span<const DialogButton> buttons)
{
    bool startsGroup = true;
    for (const DialogButton& button : buttons)
    {
        // The first button shown gets the default look and starts a group, even when button 1 is
        // left out; so does a button that follows a gap.
        const DWORD style = WS_TABSTOP | BS_MULTILINE | (startsGroup ? BS_DEFPUSHBUTTON | WS_GROUP : 0);
        if (button.id != 0)
            CreateControl(dialog, L"button", button.caption, style, {}, button.id);
        startsGroup = button.id == 0;
    }
    // The buttons were created with an empty rectangle; their place and size are left to this
    // call.
    LayoutDialogButtons(true, dialog, buttons, false);

    // The id itself is the predicate, so this finds the first button that was not left out. Enter
    // presses it from the start.
    if (const auto first = std::ranges::find_if(buttons, &DialogButton::id); first != buttons.end())
    {
        dialog.Send(DM_SETDEFID, first->id);
        dialog.GetDlgItem(first->id).SetFocus();
    }
}

void BuildBox(CWindow dialog, const BoxContent& content)
{
    const int textHeight = MeasureTextHeight(dialog, content.text);
    // This is the height of the whole window, so the title bar is added to the icon or text,
    // whichever is higher.
    const int height = std::max(textHeight, kIconSize.Pixels()) + kHeightAroundText + GetSystemMetrics(SM_CYCAPTION);
    dialog.SetText(content.caption);
    ApplyProgramIcons(dialog);
    // The box stays hidden until the last call of this function, so it is not seen half built. It
    // needs its size before it can be centred.
    dialog.SetWindowPos(nullptr, {0, 0, kBoxWidth, height}, SWP_HIDEWINDOW | SWP_NOZORDER);
    dialog.CenterWindow();

    CreateIconAndText(dialog, content, textHeight);
    CreateButtons(dialog, content.buttons);
    dialog.SetWindowPos(HWND_TOPMOST, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

INT_PTR CALLBACK BoxProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Any command ends the box with its control id. Escape and the close box arrive here as
    // IDCANCEL, even without a third button.
    if (message == WM_COMMAND)
        return EndDialog(dialog, LOWORD(wParam));
    if (message == WM_INITDIALOG &&
        !GuardCallback([&] { BuildBox(dialog, *reinterpret_cast<const BoxContent*>(lParam)); }))
        EndDialog(dialog, -1);
    // In answer to WM_INITDIALOG, FALSE keeps the focus that CreateButtons has set; for other
    // messages it asks for the default handling.
    return FALSE;
}

HWND OwnerIfVisible(HWND owner)
{
    // A null owner is not visible either, and stays null.
    return IsWindowVisible(owner) ? owner : nullptr;
}

void ShowResultBox(HWND owner, const std::wstring& caption, const std::wstring& text, const wchar_t* icon,
                   const std::wstring& button, HRESULT code)
{
    ShowTemplateMessageBox(OwnerIfVisible(owner), caption, AppendErrorCode(text, code), icon, button);
}

// Empty when the system has none.
std::wstring GetSystemMessage(DWORD number)
{
    CLocalMemory<wchar_t> message;
    // The system allocates the buffer and stores its address through the pointer argument, hence
    // the cast below. Inserts such as %1 must be ignored, as no arguments are passed for them.
    constexpr DWORD kFlags =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    if (!FormatMessageW(kFlags, nullptr, number, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                        reinterpret_cast<wchar_t*>(message.Put()), 0, nullptr))
        return {};
    // The line break at the end is trimmed first, so that it does not turn into trailing spaces;
    // breaks inside the message become spaces to keep it on one line.
    std::wstring text = TrimRight(message.Get(), L"\r\n");
    std::ranges::replace_if(
        text, [](wchar_t c) { return c == L'\r' || c == L'\n'; }, L' ');
    return text;
}

// Automation objects report their own error numbers in this range. 0 for any other code.
DWORD GetDispatchErrorNumber(HRESULT code)
{
    // The range begins at 0x80040200, so 0x80040205 gives 5. The first code itself gives 0 and is
    // treated like any other code.
    constexpr HRESULT kFirst = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x200);
    constexpr HRESULT kLast = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0xFFFF);
    return code >= kFirst && code <= kLast ? code - kFirst : 0;
}
} // namespace

int ShowTemplateMessageBox(HWND owner, const std::wstring& caption, const std::wstring& text, const wchar_t* icon,
                           const std::wstring& button1, const std::wstring& button2, const std::wstring& button3,
                           const std::wstring& button4)
{
    const BoxContent content{
        caption,
        text,
        icon,
        {MakeButton(IDYES, button1), MakeButton(IDNO, button2), MakeButton(IDCANCEL, button3),
         MakeButton(IDABORT, button4)},
    };

    // BuildBox gives the box its size and place.
    EmptyDialogTemplate dialog{};
    dialog.header.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog.header.dwExtendedStyle = AddRtlLayoutExStyle(IsWindowVisible(owner) ? 0 : WS_EX_TOPMOST);
    return static_cast<int>(DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialog.header, owner, BoxProcedure,
                                                    reinterpret_cast<LPARAM>(&content)));
}

void ShowErrorMessageBox(HWND owner, const std::wstring& caption, const std::wstring& text, const std::wstring& button,
                         HRESULT code)
{
    ShowResultBox(owner, caption, text, IDI_HAND, button, code);
}

void ShowWarningMessageBox(HWND owner, const std::wstring& caption, const std::wstring& text,
                           const std::wstring& button, HRESULT code)
{
    ShowResultBox(owner, caption, text, IDI_EXCLAMATION, button, code);
}

void ShowInformationMessageBox(HWND owner, const std::wstring& caption, const std::wstring& text,
                               const std::wstring& button, HRESULT code)
{
    ShowResultBox(owner, caption, text, IDI_ASTERISK, button, code);
}

int ShowQuestionMessageBox(HWND owner, const std::wstring& caption, const std::wstring& text,
                           const std::wstring& yesButton, const std::wstring& noButton)
{
    return ShowTemplateMessageBox(OwnerIfVisible(owner), caption, text, IDI_QUESTION, yesButton, noButton);
}

std::wstring FormatErrorDescription(HRESULT code)
{
    if (SUCCEEDED(code))
        return {};

    // An automation error's own number is looked up first, then the whole code; the bare number is
    // shown only when the system knows neither.
    const DWORD dispatchError = GetDispatchErrorNumber(code);
    std::wstring text = dispatchError != 0 ? GetSystemMessage(dispatchError) : std::wstring();
    if (text.empty())
        text = GetSystemMessage(code);
    if (!text.empty())
        return text;
    return dispatchError != 0 ? Format(L"IDispatch error #%d", dispatchError) : Format(L"Unknown error 0x%0lX", code);
}

std::wstring AppendErrorCode(const std::wstring& text, HRESULT code)
{
    // For E_FAIL, the added line begins with "(0x80004005 - ".
    return FAILED(code) ? Format(L"%s\n(0x%x - %s)", text, code, FormatErrorDescription(code)) : text;
}
