#include "client/audio/PhoneConferenceAudioWindow.h"

#include "client/audio/PromptToDialOutDlg.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/LanguageController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controls/ControlSizing.h"
#include "foundation/Log.h"
#include "foundation/ShownText.h"
#include "localisation/LocalizedString.h"
#include "registrations/LayoutMetrics.h"
#include "resources/frame/FrameIds.h"
#include "resources/telephone/TelephoneIds.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{
constexpr ScaledMetric kGap{5};
constexpr ScaledMetric kLineHeight{18};
constexpr ScaledMetric kButtonGap{3};
constexpr ScaledMetric kButtonHeight{22};
constexpr ScaledMetric kButtonIconSize{16};
// The handset grows with the texts beside it, and the room kept for it with it.
constexpr ScaledMetric kIconSize{24};
constexpr ScaledMetric kIconCellHeight{26};
constexpr ScaledMetric kPreferredWidthMargin{24};
// Not scaled.
constexpr int kTitleHeight = 22;
constexpr int kMinimumLayoutSize = 10;
constexpr int kVerticalFontHeight = -11;
constexpr int kTitleFontHeight = 21;
constexpr LONG kVerticalEscapement = 2700;
constexpr UINT kStaticId = 0xFFFF;
constexpr COLORREF kBorderColour = RGB(128, 128, 128);
constexpr COLORREF kPanelColour = RGB(255, 255, 255);

const IAudioInfoModel& AudioInfo()
{
    return g_pControllerManager->GetAudioInfoController()->GetModel();
}

HFONT MakeFont(int height, LONG escapement, LONG weight)
{
    LOGFONTW description = GetLogFont(nullptr);
    description.lfHeight = height;
    description.lfWidth = 0;
    description.lfEscapement = escapement;
    description.lfOrientation = escapement;
    if (weight)
        description.lfWeight = weight;
    return ::CreateFontIndirectW(&description);
}

std::wstring NumberLabelText()
{
    return LoadLocalizedString(L"Voice Bridge:  ", L"context: space at end is deliberate in English to separate these "
                                                   L"words from the voice bridge details that come after this string");
}

std::wstring CodeLabelText()
{
    return LoadLocalizedString(L"Voice Bridge Code:  ", L"context: space at end is deliberate for spacing between this "
                                                        L"word, and the conference code that follows it");
}

void MoveBy(CRect& rect, int dx)
{
    rect.left += dx;
    rect.right += dx;
}
} // namespace

CPhoneConferenceAudioWindow::CPhoneConferenceAudioWindow()
    : m_verticalFont(MakeFont(kVerticalFontHeight * GetScreenDpi().y / kDesignDpi, kVerticalEscapement, 0))
{
    On<WM_CREATE>(&CPhoneConferenceAudioWindow::OnCreate);
    On<WM_DESTROY>(&CPhoneConferenceAudioWindow::OnDestroy);
    On<WM_SIZE>(&CPhoneConferenceAudioWindow::OnSize);
    On<WM_PAINT>(&CPhoneConferenceAudioWindow::OnPaint);
    On<WM_ERASEBKGND>([](CDC) { return true; });
    OnControlColors(&CPhoneConferenceAudioWindow::OnCtlColor);
    OnCommand(IDC_PHONE_DIAL_PARTICIPANT, BN_CLICKED, &CPhoneConferenceAudioWindow::OnDial);
}

CPhoneConferenceAudioWindow::~CPhoneConferenceAudioWindow()
{
    m_audioInfo.Unsubscribe();
    m_language.Unsubscribe();
}

int CPhoneConferenceAudioWindow::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CPhoneConferenceAudioWindow::OnCreate Failed");
        return -1;
    }
    m_titleFont.Reset(MakeFont(kTitleFontHeight * GetScreenDpi().y / kDesignDpi, 0, FW_BOLD));

    m_icon.Create(WS_CHILD | WS_VISIBLE | SS_ICON, {}, *this, kStaticId);
    m_icon.SetImageId(IDB_BRIDGE_HANDSET);
    m_icon.SetImageSize({kIconSize, kIconSize});
    m_icon.Show(true);

    m_title.Create(LoadLocalizedString(L"Voice Bridge:"), WS_CHILD | WS_VISIBLE, {0, 0, 0, kTitleHeight}, *this,
                   kStaticId);
    m_title.SetFont(m_titleFont.Get());

    CreateStatic(m_numberLabel, NumberLabelText(), SS_SIMPLE, kStaticId);
    CreateStatic(m_codeLabel, CodeLabelText(), SS_RIGHT, IDC_PHONE_CODE_LABEL);
    for (CRotatableStatic* label : {&m_numberLabel, &m_codeLabel})
        label->SetAlignRight();

    CreateStatic(m_numberValue, AudioInfo().GetVoiceBridgeNumber(), SS_SIMPLE, kStaticId);
    CreateStatic(m_codeValue, AudioInfo().GetVoiceBridgeCode(), SS_SIMPLE, kStaticId);
    for (CRotatableStatic* value : {&m_numberValue, &m_codeValue})
        value->SetAlignLeft();
    ShowBridgeDetails();

    m_dialButton.Create(LoadLocalizedString(L"Dial Telephone Participant"),
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, {}, *this, IDC_PHONE_DIAL_PARTICIPANT);
    m_dialButton.SetCaptionFont(m_verticalFont.Get());
    m_dialButton.SetImageResource(IDB_TOOLBAR_DIAL);
    m_dialButton.SetIconSize(kButtonIconSize, kButtonIconSize);
    m_dialButton.SetShowTextAndIcon(true, true);
    m_dialButton.SetDrawFocusRect(false);

    Refresh();
    m_audioInfo.Subscribe(g_pControllerManager->GetAudioInfoController(), NotifyNow::Yes);
    m_language.Subscribe(g_pControllerManager->GetLanguageController(false), NotifyNow::Yes);
    return 0;
}

void CPhoneConferenceAudioWindow::CreateStatic(CRotatableStatic& control, const std::wstring& text, DWORD style,
                                               UINT id)
{
    control.Create(text, WS_CHILD | WS_VISIBLE | style, {}, *this, id);
    control.SetFont(GetDefaultGuiFont());
    control.SetTextFont(m_verticalFont.Get());
}

void CPhoneConferenceAudioWindow::OnDestroy()
{
    m_audioInfo.Unsubscribe();
    m_language.Unsubscribe();
    Default();
}

void CPhoneConferenceAudioWindow::OnSize(UINT, CSize client)
{
    Default();
    if (client.cx >= kMinimumLayoutSize && client.cy >= kMinimumLayoutSize)
        Refresh();
}

void CPhoneConferenceAudioWindow::OnPaint()
{
    const CPaintDC dc(m_hWnd);
    const CRect client = GetClientRect();
    ::FillRect(dc.Handle(), &client, ::GetSysColorBrush(COLOR_BTNFACE));
    const CAutoPen pen(dc.Handle(), PS_SOLID, 1, kBorderColour);
    const CAutoSelectObject brush(dc.Handle(), WHITE_BRUSH);
    ::Rectangle(dc.Handle(), client.left, client.top, client.right, client.bottom);
}

HBRUSH CPhoneConferenceAudioWindow::OnCtlColor(CDC, HWND)
{
    return GetStockBrushHandle(WHITE_BRUSH);
}

void CPhoneConferenceAudioWindow::OnDial()
{
    CPromptToDialOutDlg({}, DialOutMode::ExternalParticipant).DoModal();
}

// The owner's bridge while its details are shared, else the service's telephone conference.
void CPhoneConferenceAudioWindow::ShowBridgeDetails()
{
    const IAudioInfoModel& audio = AudioInfo();
    const auto show = [](CRotatableStatic& control, const std::wstring& text, const wchar_t* what) {
        control.SetText(BoundShownText(text, kShownName, what));
    };
    if (audio.GetAudioMode() == AudioMode::GenericPhone && audio.IsConferenceGenericPhoneSet())
    {
        show(m_numberValue, audio.GetConferenceGenericPhoneNumber(), L"the bridge's number");
        show(m_codeValue, audio.GetConferenceGenericPasscode(), L"the bridge's passcode");
    }
    else if (audio.GetAudioMode() == AudioMode::VoiceBridge)
    {
        show(m_numberValue, audio.GetVoiceBridgeNumber(), L"the bridge's number");
        show(m_codeValue, audio.GetVoiceBridgeCode(), L"the bridge's passcode");
    }
}

void CPhoneConferenceAudioWindow::UpdateTexts()
{
    m_numberLabel.SetText(NumberLabelText());
    m_codeLabel.SetText(CodeLabelText());
    m_title.SetText(LoadLocalizedString(L"Voice Bridge:"));
    Refresh();
}

void CPhoneConferenceAudioWindow::Refresh()
{
    RecalcLayout();
    Invalidate();
    UpdateWindow();
}

int CPhoneConferenceAudioWindow::GetPreferredHeight() const
{
    constexpr int kBorders = 2;
    const bool dialling = AudioInfo().GetAudioMode() == AudioMode::VoiceBridge;
    return kBorders + 2 * kGap + 2 * kLineHeight + (dialling ? kButtonGap + kButtonHeight : 0);
}

void CPhoneConferenceAudioWindow::RecalcLayout()
{
    const int s = kGap;
    CRect inner = GetClientRect();
    inner.DeflateRect(1, 1);

    // With the dial button below, the picture and the title stand beside the details rather than over the button.
    const bool dialling = AudioInfo().GetAudioMode() == AudioMode::VoiceBridge;
    const int height = GetClientRect().Height() - (dialling ? kButtonGap + kButtonHeight + s : 0);
    const int iconTop = (height - kIconCellHeight) / 2;
    CRect icon(inner.left + s, iconTop, inner.left + s + kIconSize, iconTop + kIconSize);

    SizeWindowToText(m_title, false, true);
    const CSize titleSize = m_title.GetWindowRect().Size();
    CRect title(icon.right + s, 0, icon.right + s + titleSize.cx, 0);
    title.top = icon.top + (icon.Height() - titleSize.cy) / 2;
    title.bottom = title.top + titleSize.cy;

    const int labelWidth = std::max(GetTextWidthInWindow(m_numberLabel.GetText(), m_numberLabel),
                                    GetTextWidthInWindow(m_codeLabel.GetText(), m_codeLabel));
    CRect numberLabel(title.right + s, inner.top + s, title.right + 3 * s + labelWidth, inner.top + s + kLineHeight);
    CRect numberValue(numberLabel.right + s, numberLabel.top,
                      numberLabel.right + s + GetTextWidthInWindow(m_numberValue.GetText(), m_numberValue),
                      numberLabel.bottom);
    CRect codeLabel(numberLabel.left, numberLabel.bottom, numberLabel.right, numberLabel.bottom + kLineHeight);
    CRect codeValue(codeLabel.right + s, codeLabel.top,
                    codeLabel.right + s + GetTextWidthInWindow(m_codeValue.GetText(), m_codeValue), codeLabel.bottom);

    m_preferredWidth = std::max(numberValue.right - numberLabel.left, codeValue.right - codeLabel.left) + 4 * s +
                       kPreferredWidthMargin;

    const auto contentWidth = [&] { return s + std::max(numberValue.right, codeValue.right) - icon.left; };
    if (contentWidth() > inner.Width())
    {
        // Too narrow for everything: the title goes, and the details take its place.
        const int shift = title.left - numberLabel.left;
        for (CRect* rect : {&numberLabel, &numberValue, &codeLabel, &codeValue})
            MoveBy(*rect, shift);
        title.right = title.left;
    }
    const int centring = (inner.Width() - contentWidth()) / 2;
    for (CRect* rect : {&icon, &title, &numberLabel, &numberValue, &codeLabel, &codeValue})
        MoveBy(*rect, centring);

    m_icon.MoveWindow(icon);
    m_title.MoveWindow(title);
    m_title.Show(title.Width() > 0);
    m_numberLabel.MoveWindow(numberLabel);
    m_numberValue.MoveWindow(numberValue);
    m_codeLabel.MoveWindow(codeLabel);
    m_codeValue.MoveWindow(codeValue);
    for (CRotatableStatic* text : {&m_numberLabel, &m_codeLabel, &m_numberValue, &m_codeValue})
    {
        text->SetVertical(false);
        text->SetBackgroundColor(kPanelColour);
    }
    m_numberLabel.SetAlignRight();
    m_codeLabel.SetAlignRight();
    m_numberValue.SetAlignLeft();
    m_codeValue.SetAlignLeft();

    // Only the service's own conference can phone people.
    if (dialling)
    {
        m_dialButton.SetVerticalCaption(false);
        m_dialButton.SetIconBeforeText();
        m_dialButton.MoveWindow({inner.left + s, codeValue.bottom + kButtonGap, inner.right - s,
                                 codeValue.bottom + kButtonGap + kButtonHeight});
    }
    Invalidate();
}

void CPhoneConferenceAudioWindow::OnAudioInfoUpdate(AudioHint hint)
{
    const IAudioInfoModel& audio = AudioInfo();
    const bool conference = hint == AudioHint::VoiceBridge && audio.GetAudioMode() == AudioMode::VoiceBridge;
    const bool sharedBridge = hint == AudioHint::ConferencePhoneDetails &&
                              audio.GetAudioMode() == AudioMode::GenericPhone && audio.IsConferenceGenericPhoneSet();
    if (!conference && !sharedBridge)
        return;
    ShowBridgeDetails();
    Refresh();
}

void CPhoneConferenceAudioWindow::OnLanguageUpdate(LanguageHint hint)
{
    if (hint == LanguageHint::Loaded)
        UpdateTexts();
}

} // namespace CorvaneClient
