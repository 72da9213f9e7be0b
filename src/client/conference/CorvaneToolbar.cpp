/*
 * Runs the bar of meeting commands that takes turns with the tab: it shows while no shared picture
 * is on view. The bar measures its captions and hands the widths to the toolbar controller; the
 * model's rectangles come back through OnCorvaneToolbarUpdate, which places the window and has
 * LayoutChildren place the buttons and the audio controls. Notices about the host, the audio, the
 * language and the stored windows change the controller's state or the captions, and so lead into
 * the same path. The owner hands over the menu, share and video buttons and the audio window,
 * while the dial button is the bar's own. Calls into the controllers and moves of windows can end
 * in the bar's deletion, so handlers that go on afterwards hold a watch and test it.
 */
#include "client/conference/CorvaneToolbar.h"

#include "client/audio/PromptToDialOutDlg.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/LanguageController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/sharing/ImageDecompressorController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/CorvaneToolbarController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controls/ToolTipRelay.h"
#include "foundation/Log.h"
#include "foundation/WindowHelpers.h"
#include "localisation/LocalizedString.h"
#include "models/server/MasterServerConnection.h"
#include "registrations/LayoutMetrics.h"
#include "resources/frame/FrameIds.h"

namespace CorvaneClient
{

namespace
{

constexpr ScaledMetric kMenuIconSize{8};
constexpr ScaledMetric kButtonIconSize{24};
constexpr ScaledMetric kMargin{2};
constexpr ScaledMetric kMenuExtra{12};
constexpr ScaledMetric kSeparatorInset{5};
constexpr ScaledMetric kStep{1};
// Taken from the margin in pixels, so it stays an exact multiple of the margin at any scale: 6 for
// a margin of 2.
constexpr DerivedMetric kVideoGap{[] { return 3 * kMargin; }};
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW | BS_ICON;

CControllerManager& Manager()
{
    return *g_pControllerManager;
}

CCorvaneToolbarController* GetToolbarController()
{
    return Manager().GetCorvaneToolbarController();
}

UINT GetButtonId(ToolbarElement element)
{
    switch (element)
    {
    case ToolbarElement::MenuButton:
        return CCorvaneToolbar::kMenuButtonId;
    case ToolbarElement::ShareButton:
        return CCorvaneToolbar::kShareButtonId;
    case ToolbarElement::VideoButton:
        return CCorvaneToolbar::kVideoButtonId;
    case ToolbarElement::DialButton:
        return CCorvaneToolbar::kDialButtonId;
    }
    // Reached just for a value outside the enumeration.
    return 0;
}

bool IsShareForbidden()
{
    // Missing settings count as permission. Sharing is forbidden when three things meet: the
    // settings disallow it, the client is a viewer, and CanShareDesktop denies it. A viewer for
    // whom CanShareDesktop is true keeps the button even if the settings say no.
    const CControlSettingsController* const settings = Manager().GetControlSettingsController(false);
    const bool allowed = !settings || settings->GetModel().IsShareAllowed();
    return !allowed && Manager().GetApplicationState() == AppState::Viewer && !Manager().CanShareDesktop();
}

void Line(CDC dc, int x, int top, int bottom)
{
    ::MoveToEx(dc, x, top, nullptr);
    ::LineTo(dc, x, bottom);
}

} // namespace

CCorvaneToolbar::CCorvaneToolbar(CWindow parent, const CDisplayInfo& displayInfo) : m_displayInfo(displayInfo)
{
    // The handlers are registered before CreateEx because WM_CREATE arrives while that call is
    // still running.
    On<WM_CREATE>(&CCorvaneToolbar::OnCreate);
    On<WM_DESTROY>(&CCorvaneToolbar::OnDestroy);
    On<WM_PAINT>(&CCorvaneToolbar::OnPaint);
    On<WM_ERASEBKGND>([](CDC) { return true; }); // the paint covers everything
    On<WM_SIZE>(&CCorvaneToolbar::OnSize);
    OnCommand(kDialButtonId, BN_CLICKED, &CCorvaneToolbar::OnDial);
    // Tab reaches the buttons and the audio controls from the window around, in the order of the bar.
    CreateEx(WS_EX_CONTROLPARENT, RegisterWindowClass(L"CorvaneToolbar", 0, ::LoadCursorW(nullptr, IDC_ARROW)), {},
             WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, {}, parent);
}

CCorvaneToolbar::~CCorvaneToolbar()
{
    // Covers a toolbar that goes without having handled WM_DESTROY; the observers call back
    // through this object.
    UnsubscribeAll();
}

void CCorvaneToolbar::UnsubscribeAll()
{
    m_windowPosition.Unsubscribe();
    m_hostInfo.Unsubscribe();
    m_toolbar.Unsubscribe();
    m_audioInfo.Unsubscribe();
    m_language.Unsubscribe();
}

int CCorvaneToolbar::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CCorvaneToolbar::OnCreate Failed");
        // Returning -1 from WM_CREATE makes Windows destroy the window and the creation fail.
        return -1;
    }
    m_toolTips.Create(*this, TTS_ALWAYSTIP);
    m_toolTips.Activate(true);
    m_toolTips.SetMaxTipWidth(LayoutMetrics::kToolTipMaxWidth);
    m_menuIcon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_MENU_ARROW_DOWN),
                                                 IMAGE_ICON, kMenuIconSize, kMenuIconSize, LR_SHARED));

    if (CCorvaneToolbarController* const toolbar = GetToolbarController())
    {
        // The widths go to the controller before the toolbar subscribes to it, so these calls do
        // not call back into a half-built bar. Each is the text plus four margins, and the menu
        // adds room for its arrow: a text of 30 pixels gives 30 + 8 + 12 = 50 at the design size.
        toolbar->SetMenuButtonWidth(MeasureText(LoadLocalizedString(L"Menu")) + 4 * kMargin + kMenuExtra);
        toolbar->SetShareTextWidth(MeasureText(LoadLocalizedString(L"Share My Desktop")) + 4 * kMargin);
        toolbar->SetVideoTextWidth(MeasureText(GetVideoCaption()) + 4 * kMargin);
        toolbar->SetDialTextWidth(MeasureText(LoadLocalizedString(L"Dial")) + 4 * kMargin);
        if (const CAudioInfoController* const audio = Manager().GetAudioInfoController(false))
            toolbar->SetAudioType(audio->GetModel().GetAudioMode());
    }
    // The dial button must exist before the subscriptions below, since a notice from the model
    // lays it out and a language notice may set its text.
    CreateDialButton();
    AddToolTips();

    m_windowPosition.Subscribe(Manager().GetWindowPositionController(false));
    if (const CHostInfo* const hostInfo = Manager().GetHostInfo())
        m_hostInfo.Subscribe(*hostInfo);
    m_toolbar.Subscribe(Manager().GetCorvaneToolbarController(false));
    // This asks for a notice at once, and OnAudioInfoUpdate may then switch the audio controls in
    // the toolbar model. The toolbar's own subscription therefore comes first, so that it hears of
    // the change.
    m_audioInfo.Subscribe(Manager().GetAudioInfoController(false), NotifyNow::Yes);
    m_language.Subscribe(Manager().GetLanguageController(false), NotifyNow::Yes);
    return 0;
}

void CCorvaneToolbar::OnDestroy()
{
    // Unsubscribing comes first, so that no notice reaches a window that is being taken down.
    UnsubscribeAll();
    Default();
}

// Has the telephone conference phone somebody who is not in the meeting.
void CCorvaneToolbar::OnDial()
{
    // DoModal runs its own message loop, in which the toolbar may go away; no member is used after
    // it.
    CPromptToDialOutDlg({}, DialOutMode::ExternalParticipant).DoModal();
}

void CCorvaneToolbar::CreateDialButton()
{
    m_dialButton.SetIconSize(kButtonIconSize, kButtonIconSize);
    m_dialButton.Create(LoadLocalizedString(L"Dial"), kButtonStyle, {}, *this, kDialButtonId);
    m_dialButton.SetIconBeforeText();
    m_dialButton.SetImageResource(IDB_TOOLBAR_DIAL);
    m_dialButton.SetFlatStyle(true);
    m_dialButton.SetShowTextAndIcon(true, true);
    m_dialButton.SetDrawFocusRect(false);
    // The style makes the button visible on creation, so it is hidden here until LayoutChildren
    // finds both the audio controls and the dial button shown in the model.
    m_dialButton.Show(false);
}

void CCorvaneToolbar::SetButton(ToolbarElement element, std::unique_ptr<CTextIconButton> button)
{
    // The dial button is refused because the bar owns it, and because the choice of the slot below
    // would otherwise take it for the video button.
    if (!button || element == ToolbarElement::DialButton)
        return;
    std::unique_ptr<CTextIconButton>& slot = element == ToolbarElement::MenuButton    ? m_menuButton
                                             : element == ToolbarElement::ShareButton ? m_shareButton
                                                                                      : m_videoButton;
    if (element != ToolbarElement::MenuButton)
        button->SetIconSize(kButtonIconSize, kButtonIconSize);
    // A button without a window gets one with the element's command id. One that already has a
    // window is just moved under the toolbar and keeps the id that it was created with.
    if (!button->IsWindow())
        button->Create({}, kButtonStyle, {}, *this, GetButtonId(element));
    else
        ::SetParent(button->Handle(), Handle());
    // A window created elsewhere may lack the style, and the Tab key would then pass the button
    // by.
    button->ModifyStyle(0, WS_TABSTOP);
    ConfigureButton(element, *button);
    // The old button may be running the handler that hands over its successor; see CWnd on deleting windows.
    const std::unique_ptr<CTextIconButton> replaced = std::exchange(slot, std::move(button));
    // The tool tip is removed while the old button's window still exists. The old button itself
    // lives until the end of this method, past the layout.
    if (replaced && replaced->IsWindow())
        m_toolTips.DelTool(*replaced);
    UpdateCaptions();
    ArrangeTabOrder();
    LayoutChildren();
}

void CCorvaneToolbar::ArrangeTabOrder() const
{
    // A missing button or audio window gives an empty handle in its place, so the order can be set
    // however many have been handed over. SetButton and SetAudioWindow therefore set it again
    // after each change.
    const auto window = [](const auto& pointer) { return pointer ? CWindow(*pointer) : CWindow(); };
    SetTabOrder(
        {window(m_menuButton), window(m_audioWindow), m_dialButton, window(m_videoButton), window(m_shareButton)});
}

void CCorvaneToolbar::ConfigureButton(ToolbarElement element, CTextIconButton& button)
{
    button.SetFlatStyle(true);
    button.SetDrawFocusRect(false);
    button.SetShowTextAndIcon(true, true);
    switch (element)
    {
    case ToolbarElement::MenuButton:
        button.SetIconAfterText();
        // The arrow has its own size, which is why SetButton leaves the menu button out when it
        // sets the common icon size.
        button.SetIconSize(kMenuIconSize, kMenuIconSize);
        if (m_menuIcon)
            button.SetIcon(m_menuIcon);
        break;
    case ToolbarElement::ShareButton:
        button.SetIconBeforeText();
        // Sets the state at once; LayoutChildren and OnHostInfoUpdate refresh it later through
        // UpdateShareButtonEnabled.
        button.Enable(!IsShareForbidden());
        break;
    default:
        button.SetIconBeforeText();
        break;
    }
}

CTextIconButton* CCorvaneToolbar::GetButton(ToolbarElement element)
{
    switch (element)
    {
    case ToolbarElement::MenuButton:
        return m_menuButton.get();
    case ToolbarElement::ShareButton:
        return m_shareButton.get();
    case ToolbarElement::VideoButton:
        return m_videoButton.get();
    case ToolbarElement::DialButton:
        return &m_dialButton;
    }
    return nullptr;
}

void CCorvaneToolbar::SetAudioWindow(std::unique_ptr<CWnd> audioWindow)
{
    // The assignment deletes an earlier audio window. Null is accepted and leaves the bar without
    // audio controls.
    m_audioWindow = std::move(audioWindow);
    if (m_audioWindow && m_audioWindow->IsWindow())
    {
        ::SetParent(m_audioWindow->Handle(), Handle());
        // Hidden until LayoutChildren has moved it to its place, so that it does not appear at its
        // old position first.
        m_audioWindow->Show(false);
    }
    ArrangeTabOrder();
    LayoutChildren();
}

int CCorvaneToolbar::MeasureText(const std::wstring& text)
{
    CAutoDC dc(Handle());
    // The width holds for the default GUI font, in pixels; a button that drew its caption in
    // another font would not fit the width reserved from it.
    CAutoSelectObject font(dc, GetDefaultGuiFont());
    return dc.GetTextExtent(text).cx;
}

const ICorvaneToolbarModel* CCorvaneToolbar::GetModel() const
{
    const CCorvaneToolbarController* const toolbar = Manager().GetCorvaneToolbarController(false);
    return toolbar ? &toolbar->GetModel() : nullptr;
}

std::wstring CCorvaneToolbar::GetVideoCaption() const
{
    const CWindowPositionController* const positions = Manager().GetWindowPositionController(false);
    // Without the window position controller the video window counts as hidden, and the caption
    // offers to show it.
    const bool shown = positions && positions->GetModel().IsStoredWindowVisible(WindowKind::VideoPopup);
    return LoadLocalizedString(shown ? L"Hide Video Window" : L"Show Video Window");
}

void CCorvaneToolbar::UpdateVideoCaption()
{
    const std::wstring caption = GetVideoCaption();
    if (m_videoButton)
    {
        m_videoButton->SetText(caption);
        m_videoButton->Invalidate();
    }
    // The width is reported even while there is no video button, so its room is known before the
    // owner hands it over.
    if (CCorvaneToolbarController* const toolbar = GetToolbarController())
        toolbar->SetVideoTextWidth(MeasureText(caption) + 4 * kMargin);
}

void CCorvaneToolbar::UpdateCaptions()
{
    // Each width is handed on after the button has its caption: the model's notice moves the buttons.
    const auto caption = [&](CTextIconButton* button, const std::wstring& text) {
        // A missing button is skipped but its text is still measured, so the model gets the width
        // either way.
        if (button)
            button->SetText(text);
        return MeasureText(text);
    };
    CCorvaneToolbarController* const toolbar = GetToolbarController();
    const int menu = caption(m_menuButton.get(), LoadLocalizedString(L"Menu"));
    const int share = caption(m_shareButton.get(), LoadLocalizedString(L"Share My Desktop"));
    if (toolbar)
    {
        toolbar->SetMenuButtonWidth(menu + 4 * kMargin + kMenuExtra);
        toolbar->SetShareTextWidth(share + 4 * kMargin);
    }
    UpdateVideoCaption();
    const ICorvaneToolbarModel* const model = GetModel();
    // The dial caption is renewed just while its button is shown; before that, the model has the
    // width measured in OnCreate.
    if (toolbar && model && model->IsDialButtonShown())
        toolbar->SetDialTextWidth(caption(&m_dialButton, LoadLocalizedString(L"Dial")) + 4 * kMargin);
    // The tips are added anew because their texts depend on the language, too.
    AddToolTips();
}

std::wstring CCorvaneToolbar::GetToolTipText(ToolbarElement element) const
{
    switch (element)
    {
    case ToolbarElement::MenuButton:
        return LoadLocalizedString(L"Show Menu");
    case ToolbarElement::ShareButton:
        // The button keeps a tip when the right is missing, and the tip then gives the reason.
        return (Manager().GetMasterServerRights() & kRightShareDesktop)
                   ? LoadLocalizedString(L"Start/Stop Sharing My Desktop")
                   : LoadLocalizedString(L"You do not have permission to share your desktop.");
    case ToolbarElement::VideoButton: {
        const std::wstring text = LoadLocalizedString(L"Show or Hide the High Resolution Video Filmstrip View");
        // While the client presents, the hint at the Alt key is taken out of the text.
        return Manager().GetApplicationState() == AppState::Presenter ? RemoveAltHint(text) : text;
    }
    default:
        return {};
    }
}

void CCorvaneToolbar::AddToolTips()
{
    if (!m_toolTips.IsWindow())
        return;
    // The tab model decides whether the share and video buttons get a tip here. Without a tab
    // controller they have none, while the menu button has its tip regardless.
    const CCorvaneTabController* const tabs = Manager().GetCorvaneTabController(false);
    const auto tip = [&](const CTextIconButton* button, ToolbarElement element, bool shown) {
        if (!button || !button->IsWindow())
            return;
        // Removing before adding lets this run any number of times without doubling a tool, and
        // drops the tip of a button that is no longer shown.
        m_toolTips.DelTool(*button);
        if (shown)
            m_toolTips.AddTool(*button, GetToolTipText(element));
    };
    tip(m_menuButton.get(), ToolbarElement::MenuButton, true);
    tip(m_shareButton.get(), ToolbarElement::ShareButton,
        tabs && tabs->GetModel().IsElementShown(TabElement::ShareDesktopButton));
    tip(m_videoButton.get(), ToolbarElement::VideoButton,
        tabs && tabs->GetModel().IsElementShown(TabElement::VideoButton));
}

bool CCorvaneToolbar::PreTranslateMessage(MSG& message)
{
    if (m_toolTips.IsWindow())
        RelayToolTipMessage(message, m_toolTips);
    return CWnd::PreTranslateMessage(message);
}

void CCorvaneToolbar::LayoutChildren()
{
    const ICorvaneToolbarModel* const model = GetModel();
    if (!model || !IsWindow())
        return;
    // Moving a child runs its handlers, which may delete the toolbar.
    const auto watch = Watch();
    if (m_menuButton)
        m_menuButton->MoveWindow(model->GetToolbarMenuRect(), true);
    const bool audio = model->AreAudioControlsShown();
    if (m_audioWindow && m_audioWindow->IsWindow())
    {
        // Moved first and shown afterwards, so that the controls appear in their new place. While
        // hidden they are not moved at all.
        if (audio)
            m_audioWindow->MoveWindow(model->GetToolbarAudioRect(), true);
        m_audioWindow->Show(audio);
    }
    if (watch.expired())
        return;
    // The dial button goes with the audio controls: if these are off, it is hidden whatever the
    // model says of the button itself.
    const bool dial = audio && model->IsDialButtonShown();
    if (dial)
    {
        m_dialButton.MoveWindow(model->GetToolbarDialRect(), true);
        m_dialButton.Invalidate();
    }
    m_dialButton.Show(dial);
    if (m_videoButton)
    {
        const CRect video = model->GetToolbarVideoRect();
        m_videoButton->MoveWindow(video, true);
        // An empty rectangle is the model's way of giving the video button no place.
        m_videoButton->Show(!video.IsRectEmpty());
        m_videoButton->Invalidate();
    }
    if (m_shareButton)
    {
        m_shareButton->MoveWindow(model->GetToolbarShareRect(), true);
        m_shareButton->Invalidate();
    }
    UpdateShareButtonEnabled();
}

void CCorvaneToolbar::UpdateShareButtonEnabled()
{
    if (m_shareButton && m_shareButton->IsWindow())
        m_shareButton->Enable(!IsShareForbidden());
}

// The picture of a presenter who is not recovering shows once a frame of it has arrived.
bool CCorvaneToolbar::DoesSharedPictureShow() const
{
    const CHostInfo* const hostInfo = Manager().GetHostInfo();
    // A presenter id of 0 means that nobody presents.
    if (!hostInfo || hostInfo->GetPresenterId() == 0 || hostInfo->IsHostRecovering())
        return false;
    const CImageDecompressorController* const decompressor = Manager().GetImageDecompressorController(false);
    // Either source is enough. Without a decompressor, or before it has decoded anything, display
    // data recorded in the host information still counts as a picture.
    return (decompressor && decompressor->GetModel().HasDecoded(kAllDisplays)) ||
           hostInfo->HasDisplayData(kAllDisplays);
}

// The tab and the toolbar take turns, except with the meeting-room product, which shows neither while a picture is
// shown. The toolbar has the tab's say only while the client views: it follows the host a turn late, and that turn
// may come while the client already builds the presenter's windows (a download pumps messages), whose tabs are theirs.
void CCorvaneToolbar::UpdateVisibility()
{
    CCorvaneToolbarController* const toolbar = GetToolbarController();
    CCorvaneTabController* const tabs =
        Manager().GetApplicationState() == AppState::Viewer ? Manager().GetCorvaneTabController(false) : nullptr;
    if (!toolbar)
        return;
    const auto watch = Watch();
    if (DoesSharedPictureShow())
    {
        // The toolbar goes before the tab comes, so the two are not on view together. The call can
        // lead through the model's notice to the toolbar's deletion, hence the test that follows.
        toolbar->SetToolbarShown(false);
        if (watch.expired())
            return;
        // Returning here skips SetTabShown, which leaves the meeting room with neither bar.
        if (Manager().GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom)
            return Invalidate();
        if (tabs)
            tabs->SetTabShown(true);
    }
    else
    {
        toolbar->SetToolbarShown(true);
        // With no picture the order is the same for all clients: toolbar on, then tab off. Outside
        // the viewer state the tabs pointer is null and the tabs are left as they are.
        if (tabs && !watch.expired())
            tabs->SetTabShown(false);
    }
    if (!watch.expired())
        Invalidate();
}

void CCorvaneToolbar::OnSize(UINT, CSize)
{
    Default();
    UpdateVisibility();
}

void CCorvaneToolbar::OnHostInfoUpdate()
{
    const auto watch = Watch();
    UpdateVisibility();
    // UpdateVisibility may have led to the toolbar's deletion, after which the share button must
    // not be touched.
    if (!watch.expired())
        UpdateShareButtonEnabled();
}

void CCorvaneToolbar::OnCorvaneToolbarUpdate()
{
    const ICorvaneToolbarModel* const model = GetModel();
    if (!model)
        return;
    const auto watch = Watch();
    Show(model->IsToolbarShown());
    // A change of size sends WM_SIZE during this call, which runs OnSize and with it
    // UpdateVisibility before the next line.
    MoveWindow(model->GetToolbarRect(), true);
    if (watch.expired())
        return;
    LayoutChildren();
    if (watch.expired())
        return;
    Invalidate();
    // Paints at once instead of waiting for the queue to run empty, so the bar does not stand at
    // its new place with an old picture.
    UpdateWindow();
}

// Voice over the computer puts the audio controls on the toolbar. Audio that goes off during the meeting, because the
// server takes it away or the user left it, takes them off again, as it does on the tabs; audio that comes back brings
// them back.
void CCorvaneToolbar::OnAudioInfoUpdate(AudioHint hint)
{
    if (hint != AudioHint::Changed)
        return;
    const CAudioInfoController* const audio = Manager().GetAudioInfoController(false);
    const ICorvaneToolbarModel* const model = GetModel();
    if (!audio || !model)
        return;
    const bool shown = model->AreAudioControlsShown();
    // The controller is called just when something changes: audio that is off removes controls
    // that are shown, and active computer audio adds controls that are missing. If audio is active
    // in another mode, the controls stay as they are, shown or not.
    if (!audio->GetModel().IsAudioActive())
    {
        if (shown)
            GetToolbarController()->SetAudioControlsShown(false);
    }
    else if (!shown && audio->GetModel().GetAudioMode() == AudioMode::Computer)
        GetToolbarController()->SetAudioControlsShown(true);
}

void CCorvaneToolbar::OnLanguageUpdate(LanguageHint hint)
{
    // Captions, tips and the widths derived from the texts all follow the new language through
    // this one call.
    if (hint == LanguageHint::Loaded)
        UpdateCaptions();
}

void CCorvaneToolbar::OnWindowPositionUpdate(WindowKind kind)
{
    if (kind != WindowKind::VideoPopup)
        return;
    const CWindowPositionController* const positions = Manager().GetWindowPositionController(false);
    const bool shown = positions && positions->GetModel().IsStoredWindowVisible(WindowKind::VideoPopup);
    // The exchange stores the new state and yields the old one, so just a change goes on. From
    // hidden to shown it yields false against true, and the captions are renewed; a further notice
    // of the same state stops here.
    if (shown == std::exchange(m_videoWindowShown, shown))
        return;
    UpdateCaptions();
}

void CCorvaneToolbar::OnPaint()
{
    CPaintDC paint(Handle());
    const CRect client = GetClientRect();
    CAutoCompatibleDC memory(paint);
    // Declared before the selection, the bitmap is destroyed after it, so it is out of the DC
    // again when it is deleted. The minimum of one pixel keeps it valid for an empty client area.
    const CBitmap bitmap(
        ::CreateCompatibleBitmap(paint, std::max<int>(client.Width(), 1), std::max<int>(client.Height(), 1)));
    CAutoSelectObject selected(memory, bitmap.Get());
    {
        CAutoSelectObject brush(memory, ::GetSysColorBrush(COLOR_BTNFACE));
        // Without a pen Rectangle paints one pixel less each way, which the + 1 makes up for: a
        // client of 200 by 40 is filled completely by bounds of 201 by 41.
        CAutoSelectObject pen(memory, NULL_PEN);
        ::Rectangle(memory, client.left, client.top, client.right + 1, client.bottom + 1);
    }
    // Without a model the bar is painted as bare face and frame.
    if (const ICorvaneToolbarModel* const model = GetModel())
    {
        const int top = client.top + kSeparatorInset, bottom = client.bottom - kSeparatorInset;
        const CRect video = model->GetToolbarVideoRect();
        for (const bool shadow : {false, true})
        {
            CAutoPen pen(memory, PS_SOLID, 1, ::GetSysColor(shadow ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
            const int shift = shadow ? kStep.Pixels() : 0;
            // If the menu button ends at 60, the light line is at 62 and the dark one at 63 at the
            // design size.
            Line(memory, model->GetToolbarMenuRect().right + kMargin + shift, top, bottom);
            if (model->AreAudioControlsShown())
                Line(memory, model->GetToolbarAudioRect().right + kMargin + shift, top, bottom);
            if (model->AreVideoControlsShown())
                Line(memory, video.right + kVideoGap + shift, shadow ? top : video.top + kSeparatorInset,
                     shadow ? bottom : video.bottom - kSeparatorInset);
        }
    }
    {
        // The null brush keeps the frames below from filling over the separators.
        CAutoSelectObject brush(memory, NULL_BRUSH);
        {
            // The light frame lies one step inside the dark one. In a client 100 wide its sides
            // are on columns 1 and 98, those of the dark frame on 0 and 99.
            CAutoPen light(memory, PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
            ::Rectangle(memory, client.left + kStep, client.top + kStep, client.right - kStep, client.bottom - kStep);
        }
        CAutoPen dark(memory, PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
        ::Rectangle(memory, client.left, client.top, client.right, client.bottom);
    }
    ::BitBlt(paint, 0, 0, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);
}

} // namespace CorvaneClient
