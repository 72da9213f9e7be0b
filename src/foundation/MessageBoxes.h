// A modal, topmost message box whose buttons carry the caller's captions. All texts are passed already translated.
// User-interface thread. A box may be opened while another is showing.
#pragma once

#include "framework/Win32.h"

#include <string>

// The icon is one of the system's (IDI_HAND, IDI_QUESTION and so on). A button without a caption is left out.
// Returns IDYES, IDNO, IDCANCEL or IDABORT for buttons 1 to 4, IDCANCEL for Escape and the close box, and -1 when the
// box cannot be created.
int ShowTemplateMessageBox(HWND owner, const std::wstring& caption, const std::wstring& text, const wchar_t* icon,
                           const std::wstring& button1, const std::wstring& button2 = {},
                           const std::wstring& button3 = {}, const std::wstring& button4 = {});

// A failure code is shown below the text, with its description.
void ShowErrorMessageBox(HWND owner, const std::wstring& caption, const std::wstring& text, const std::wstring& button,
                         HRESULT code = S_OK);
void ShowWarningMessageBox(HWND owner, const std::wstring& caption, const std::wstring& text,
                           const std::wstring& button, HRESULT code = S_OK);
void ShowInformationMessageBox(HWND owner, const std::wstring& caption, const std::wstring& text,
                               const std::wstring& button, HRESULT code = S_OK);
int ShowQuestionMessageBox(HWND owner, const std::wstring& caption, const std::wstring& text,
                           const std::wstring& yesButton, const std::wstring& noButton);

// One line; empty for a code that is not a failure.
std::wstring FormatErrorDescription(HRESULT code);

// Adds a line with a failure code and its description; any other code leaves the text as it is.
std::wstring AppendErrorCode(const std::wstring& text, HRESULT code);
