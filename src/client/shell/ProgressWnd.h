// A small window with an icon, a message, a progress bar and, if asked for, a Cancel button, built in code. The owner
// moves the bar and dispatches the thread's messages between its steps (DispatchPendingMessages): the window runs no
// loop of its own. User-interface thread.
#pragma once

#include "framework/Controls.h"
#include "framework/CommonControls.h"
#include "framework/Wnd.h"

namespace CorvaneClient
{

class CProgressWnd : public CWnd
{
public:
    static constexpr UINT kProgressBarId = 150;
    static constexpr UINT kCancelButtonId = 152;

    // Shown at once, centred on the parent's monitor (or the primary screen), then moved down by `verticalOffset`.
    CProgressWnd(CWindow parent, const std::wstring& caption, const std::wstring& message, int rangeLow, int rangeHigh,
                 HICON icon, int verticalOffset, bool hasCancel);

    // The window has one bar, which every selector addresses. Paints at once.
    void SetPos(int position, int bar);
    bool IsCancelled() const { return m_cancelled; }

    // The message as it is shown in a message area of that width, word-wrapped: shortened with an ellipsis only where
    // it does not fit even so, keeping its end after the last ':' visible. Also gives the height that it needs.
    struct FittedMessage
    {
        std::wstring text;
        int height = 0;
        bool shortened = false;
    };
    static FittedMessage FitMessage(const std::wstring& message, int width, int minHeight);
    // The part of the shortening rule that needs no device context.
    static std::wstring KeepEndVisible(const std::wstring& message, const std::wstring& shortened);

private:
    bool PreTranslateMessage(MSG& message) override;
    void OnCancel(UINT) { m_cancelled = true; }
    void OnPaint();

    CStatic m_icon;
    CStatic m_message;
    CProgressCtrl m_bar;
    CButton m_cancel;
    const bool m_hasCancel;
    bool m_cancelled = false;
};

} // namespace CorvaneClient
