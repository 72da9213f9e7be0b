// The chat panel: the conversations' tabs above, and along the bottom the entry box with the Send button. What the
// user sends goes to the selected conversation, and shows when the server delivers it back, like everyone else's.
#pragma once

#include "client/chat/ChatTabCtrl.h"
#include "controls/FollowingObserver.h"
#include "controls/TextIconButton.h"
#include "framework/Controls.h"
#include "framework/ToolTipCtrl.h"

namespace CorvaneClient
{

// "<Insert chat message here>", translated.
std::wstring GetChatPlaceholder();

// The entry box. Enter sends, Shift+Enter starts a new line; the box shows the placeholder while it is empty and
// without the focus.
class CChatEditBox : public CEdit
{
public:
    CChatEditBox();

    // The face of what the user types. The caller keeps it.
    void SetTextFont(HFONT font);
    // Empties the box and puts the placeholder in.
    void ResetToPlaceholder();
    bool ShowsPlaceholder() const { return GetText() == GetChatPlaceholder(); }
    // Empties the box for what the user types.
    void Empty();

private:
    int OnCreate();
    void OnDestroy();
    void OnSize(UINT type, CSize client);
    void OnKeyDown(UINT key, UINT flags);
    void OnChar(UINT key, UINT flags);
    void OnLButtonUp(UINT keys, CPoint point);
    void OnSetFocus(HWND previous);
    void OnKillFocus(HWND next);
    void ShowPlaceholder();
    void FitPlaceholder();

    HFONT m_textFont = nullptr;
    CFont m_placeholderFont; // a smaller one, where the placeholder would not read whole in the text's face

    CObserver<CLanguageInfo> m_language{[this](LanguageHint hint) {
        if (hint == LanguageHint::Loaded)
            ResetToPlaceholder();
    }};
};

class CSendChatMessageButton : public CTextIconButton
{
public:
    CSendChatMessageButton();
    void SetEditBox(CChatEditBox* edit) { m_edit = edit; }

private:
    void OnLButtonUp(UINT keys, CPoint point);
    void SendEntry();

    CChatEditBox* m_edit = nullptr;
};

class CChatWnd : public CWnd
{
public:
    CChatWnd();

    // Before creation: the conference window's white panel without margins, with a word of introduction.
    void SetEmbedded(bool embedded) { m_embedded = embedded; }

    // Tells the presenter's sharing which windows of the chat to leave out of the picture.
    void UpdateSharedWindows();

    CChatTabCtrl& GetTabs() { return m_tabs; }
    CChatEditBox& GetEditBox() { return m_edit; }
    CSendChatMessageButton& GetSendButton() { return m_send; }

    bool PreTranslateMessage(MSG& message) override;

private:
    bool TakesShiftTabIntoThePage(const MSG& message);
    int OnCreate();
    void OnDestroy();
    void OnPaint();
    void OnSize(UINT type, CSize client);
    void OnControlSettingsUpdate(ControlSettingsHint hint);
    void OnLanguageUpdate(LanguageHint hint);
    void SetPermissionTips();
    void ReportSharedWindows(bool remove);

    bool m_embedded = false;
    CFont m_font;
    CChatTabCtrl m_tabs;
    CChatEditBox m_edit;
    CSendChatMessageButton m_send;
    CToolTipCtrl m_tips;

    CFollowingObserver<CControlSettings> m_controlSettings{this, &CChatWnd::OnControlSettingsUpdate};
    CObserver<CLanguageInfo> m_language{this, &CChatWnd::OnLanguageUpdate};
};

} // namespace CorvaneClient
