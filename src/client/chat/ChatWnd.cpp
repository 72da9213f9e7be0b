#include "client/chat/ChatWnd.h"

#include "client/chat/ChatPermission.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/LanguageController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controls/ToolTipRelay.h"
#include "foundation/Log.h"
#include "localisation/LocalizedString.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{
namespace
{

constexpr VerticalMetric kMargin{10};
constexpr VerticalMetric kEntryHeight{38};
constexpr ScaledMetric kSendExtraWidth{30};
constexpr ScaledMetric kFontHeight{16};
constexpr ScaledMetric kTipWidth{500};
constexpr int kMinimumSize = 10;
// The least size of the placeholder's face, as a share of the chat's.
constexpr std::pair<int, int> kLeastPlaceholderShare{2, 3};

std::wstring NoPermissionText()
{
    return LoadLocalizedString(L"You do not have permission to send chat messages.");
}

void SendToConversation(const std::wstring& text)
{
    if (auto* chat = g_pControllerManager->GetConversationDataController(false))
        chat->SendChatMessage(text);
}

bool IsShiftDown()
{
    return GetKeyState(VK_SHIFT) < 0;
}

} // namespace

std::wstring GetChatPlaceholder()
{
    return Format(L"<%s>", LoadLocalizedString(L"Insert chat message here",
                                               L"context: placeholder text indicating where to type"));
}

// The entry box.

CChatEditBox::CChatEditBox()
{
    On<WM_CREATE>(&CChatEditBox::OnCreate);
    On<WM_DESTROY>(&CChatEditBox::OnDestroy);
    On<WM_SIZE>(&CChatEditBox::OnSize);
    On<WM_KEYDOWN>(&CChatEditBox::OnKeyDown);
    On<WM_CHAR>(&CChatEditBox::OnChar);
    On<WM_LBUTTONUP>(&CChatEditBox::OnLButtonUp);
    On<WM_SETFOCUS>(&CChatEditBox::OnSetFocus);
    On<WM_KILLFOCUS>(&CChatEditBox::OnKillFocus);
}

int CChatEditBox::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CChatEditBox::OnCreate Failed");
        return -1;
    }
    ShowPlaceholder();
    m_language.Subscribe(g_pControllerManager->GetLanguageController(false), NotifyNow::Yes);
    return 0;
}

void CChatEditBox::OnDestroy()
{
    m_language.Unsubscribe();
}

void CChatEditBox::SetTextFont(HFONT font)
{
    m_textFont = font;
    SetFont(font);
    FitPlaceholder();
}

void CChatEditBox::OnSize(UINT, CSize)
{
    Default();
    FitPlaceholder();
}

void CChatEditBox::Empty()
{
    SelectAll();
    ScrollToCaret();
    ReplaceSel({});
    if (m_textFont && m_placeholderFont.Get())
    {
        SetFont(m_textFont);
        m_placeholderFont.Reset();
    }
}

void CChatEditBox::ResetToPlaceholder()
{
    Empty();
    ShowPlaceholder();
}

void CChatEditBox::ShowPlaceholder()
{
    SetText(GetChatPlaceholder());
    FitPlaceholder();
}

// On a screen 1024 pixels wide at 144 dpi the conference window narrows the chat, and the entry beside Send is too
// narrow for the placeholder in the chat's face: it showed only "<Insert" and "chat", the rest wrapped out of sight.
// The placeholder then takes the largest smaller face in which it reads whole, down to two thirds of the chat's.
void CChatEditBox::FitPlaceholder()
{
    // The box is sized after it is made.
    if (!m_textFont || !Handle() || GetClientRect().IsRectEmpty() || !ShowsPlaceholder())
        return;
    const auto readsWhole = [this](HFONT font) {
        SetFont(font, false);
        CRect shown;
        Send(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&shown));
        const CAutoDC dc(*this);
        const CAutoSelectObject selection(dc, font);
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        return static_cast<int>(Send(EM_GETLINECOUNT)) * metrics.tmHeight <= shown.Height();
    };
    // A face is let go only once the box has the next.
    if (readsWhole(m_textFont))
        m_placeholderFont.Reset();
    else
    {
        LOGFONTW face = GetLogFont(m_textFont);
        const int full = std::abs(face.lfHeight);
        const int sign = face.lfHeight < 0 ? -1 : 1; // a character's height, or a cell's
        for (int height = full - 1; height >= full * kLeastPlaceholderShare.first / kLeastPlaceholderShare.second;
             --height)
        {
            face.lfHeight = sign * height;
            CFont smaller(CreateFontIndirectW(&face));
            const bool fits = readsWhole(smaller);
            m_placeholderFont = std::move(smaller);
            if (fits)
                break;
        }
    }
    Invalidate();
}

void CChatEditBox::OnKeyDown(UINT key, UINT flags)
{
    // Sending and emptying happen together on the first key-down: a held key sends once, and what is typed before
    // the key comes up is kept. Shift is read from the keyboard, so that it cannot stick when released elsewhere.
    if (key != VK_RETURN || IsShiftDown())
    {
        Default();
        return;
    }
    if ((flags & KF_REPEAT) || IsReadOnly() || GetTextLength() == 0 || ShowsPlaceholder())
        return;
    const std::wstring text = GetText();
    Empty();
    SendToConversation(text);
}

void CChatEditBox::OnChar(UINT key, UINT)
{
    if ((key == L'\r' || key == L'\n') && !IsShiftDown())
        return;
    Default();
}

void CChatEditBox::OnLButtonUp(UINT, CPoint)
{
    Default();
    if (ShowsPlaceholder())
        Empty();
}

void CChatEditBox::OnSetFocus(HWND)
{
    Default();
    if (ShowsPlaceholder())
        Empty();
}

void CChatEditBox::OnKillFocus(HWND)
{
    Default();
    if (GetTextLength() == 0)
        ShowPlaceholder();
}

// The Send button.

CSendChatMessageButton::CSendChatMessageButton()
{
    On<WM_LBUTTONUP>(&CSendChatMessageButton::OnLButtonUp);
}

void CSendChatMessageButton::OnLButtonUp(UINT keys, CPoint point)
{
    if (ReleaseClick(keys, point))
        SendEntry();
}

void CSendChatMessageButton::SendEntry()
{
    if (!HasChatRight())
    {
        if (auto* messages = g_pControllerManager->GetSimpleMessageController(false))
            messages->ShowErrorMessage(NoPermissionText(), kProductSoftwareName);
        return;
    }
    if (!m_edit || m_edit->GetTextLength() == 0 || m_edit->ShowsPlaceholder())
        return;
    const std::wstring text = m_edit->GetText();
    m_edit->ResetToPlaceholder();
    SendToConversation(text);
}

// The panel.

CChatWnd::CChatWnd()
{
    LOGFONTW font{};
    font.lfHeight = kFontHeight;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET; // any script that the participants write in
    font.lfPitchAndFamily = FF_SWISS;
    m_font.Reset(CreateFontIndirectW(&font));
    On<WM_CREATE>(&CChatWnd::OnCreate);
    On<WM_DESTROY>(&CChatWnd::OnDestroy);
    On<WM_PAINT>(&CChatWnd::OnPaint);
    On<WM_ERASEBKGND>([](CDC) { return true; });
    On<WM_SIZE>(&CChatWnd::OnSize);
}

int CChatWnd::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CChatWnd::OnCreate Failed");
        return -1;
    }
    // The keyboard reaches the tabs, the entry and Send from the window around, in that order.
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    m_send.Create(LoadLocalizedString(L"Send"), WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | BS_PUSHLIKE | BS_OWNERDRAW,
                  {}, *this, 0);
    m_send.SetShowTextAndIcon(false, true);
    m_tabs.Create(WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP | TCS_MULTILINE | TCS_OWNERDRAWFIXED, {}, *this, 0);
    m_tabs.Initialize(m_embedded);
    m_edit.Create(WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, {}, *this, 0,
                  WS_EX_CLIENTEDGE);
    m_send.SetWindowPos(m_edit, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_send.SetEditBox(&m_edit);
    m_edit.SetTextFont(m_font);

    m_tips.Create(*this, TTS_ALWAYSTIP);
    m_tips.Send(TTM_ACTIVATE, TRUE);
    m_tips.Send(TTM_SETMAXTIPWIDTH, 0, kTipWidth.Pixels());
    if (!HasChatRight())
    {
        m_tips.AddTool(m_edit, NoPermissionText());
        m_tips.AddTool(m_send, NoPermissionText());
    }
    const auto* settings = g_pControllerManager->GetControlSettingsController(false);
    const bool permitted = settings && HasChatPermission(settings->GetModel());
    if (!permitted)
        m_send.SetInactive(true);
    m_send.Enable(permitted || !HasChatRight());
    m_edit.SetReadOnly(!permitted);

    if (m_embedded)
        m_tabs.AddMessage(kMeetingConversationId,
                          {{},
                           LoadLocalizedString(L"To see someone else's desktop, simply wait for them to start "
                                               L"sharing."),
                           {}});
    m_language.Subscribe(g_pControllerManager->GetLanguageController(false), NotifyNow::Yes);
    m_controlSettings.Subscribe(g_pControllerManager->GetControlSettingsController(false), NotifyNow::Yes);
    return 0;
}

void CChatWnd::OnDestroy()
{
    m_language.Unsubscribe();
    m_controlSettings.Unsubscribe();
    ReportSharedWindows(true);
}

void CChatWnd::OnSize(UINT, CSize client)
{
    Default();
    if (client.cx < kMinimumSize || client.cy < kMinimumSize)
        return;
    const CAutoDC dc(*this);
    const CAutoSelectObject font(dc, DEFAULT_GUI_FONT);
    const int send = dc.GetTextExtent(LoadLocalizedString(L"Send")).cx + kSendExtraWidth;
    const int right = client.cx;
    const int bottom = client.cy;
    const int margin = m_embedded ? 0 : kMargin.Pixels();
    const int entryTop = bottom - kEntryHeight;
    m_tabs.MoveWindow({margin, margin, right - margin, entryTop - kMargin});
    m_edit.MoveWindow({margin, entryTop, right - margin - kMargin - send, bottom});
    m_send.MoveWindow({right - margin - send, entryTop, right - margin, bottom});
    Invalidate(false);
    UpdateSharedWindows();
}

void CChatWnd::OnPaint()
{
    {
        const CPaintDC paint(*this);
        const CRect client = GetClientRect();
        const CBufferedDC dc(paint, client);
        dc.FillSolidRect(client, m_embedded ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNFACE));
    }
    m_tabs.PaintTabs();
    m_edit.RedrawWindow();
}

void CChatWnd::OnControlSettingsUpdate(ControlSettingsHint hint)
{
    if (hint != ControlSettingsHint::Chat || !m_edit.Handle() || !m_send.Handle())
        return;
    const bool permitted = HasChatPermission(*m_controlSettings.GetModel());
    // The entry keeps what the user typed and the keyboard's focus while chat is off: it only stops taking keys, and
    // what it holds can be sent once chat is on again. Disabled, it would lose the focus to no window.
    m_edit.SetReadOnly(!permitted);
    m_send.Enable(permitted);
}

void CChatWnd::OnLanguageUpdate(LanguageHint hint)
{
    if (hint != LanguageHint::Loaded || !m_send.Handle())
        return;
    m_send.SetText(LoadLocalizedString(L"Send"));
    Invalidate();
    SetPermissionTips();
}

void CChatWnd::SetPermissionTips()
{
    if (HasChatRight())
        return;
    m_tips.UpdateTipText(NoPermissionText(), m_edit);
    m_tips.UpdateTipText(NoPermissionText(), m_send);
}

bool CChatWnd::PreTranslateMessage(MSG& message)
{
    RelayToolTipMessage(message, m_tips);
    if (TakesShiftTabIntoThePage(message))
        return true;
    return CWnd::PreTranslateMessage(message);
}

// Shift+Tab from what follows the tabs in the round goes into the page shown, on its way back to the tabs.
bool CChatWnd::TakesShiftTabIntoThePage(const MSG& message)
{
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || ::GetKeyState(VK_SHIFT) >= 0 ||
        ::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0 || !m_tabs.IsWindow())
        return false;
    const HWND focus = ::GetFocus();
    const CWindow page = m_tabs.GetShownPage();
    if (!page || !focus || focus == m_tabs.Handle() || focus == page.Handle())
        return false;
    const HWND root = ::GetAncestor(Handle(), GA_ROOT);
    if (::GetNextDlgTabItem(root, focus, true) != m_tabs.Handle())
        return false;
    CWindow(root).Send(WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS));
    page.SetFocus();
    return true;
}

void CChatWnd::UpdateSharedWindows()
{
    ReportSharedWindows(false);
}

void CChatWnd::ReportSharedWindows(bool remove)
{
    if (g_pControllerManager->GetApplicationState() != AppState::Presenter)
        return;
    auto* host = g_pControllerManager->GetHostInfoPresenterController(false);
    if (!host)
        return;
    const bool shown = !remove && IsVisible();
    for (const CWindow part : {CWindow(m_tabs), CWindow(m_edit)})
        host->SetSharedWindow({part, remove ? nullptr : GetParent().Handle(), shown ? part.GetWindowRect() : CRect()});
}

} // namespace CorvaneClient
