/*
 * Runs the tab of one meeting window: a child window that holds the buttons and the audio panel
 * and turns mouse input into drags, the menu or a request to exit. The tab model behind the tab
 * controller holds the geometry for each window id, and the tab reads it afresh whenever it needs
 * it. A drag only sends points to the controller; the tab moves when the model's Changed hint
 * comes back to OnCorvaneTabUpdate. Subscriptions made in OnCreate bring the other changes, which
 * end in a repaint, a new tooltip or a new layout. Buttons and the audio window are handed in from
 * outside and belong to the tab from then on.
 */
#include "client/conference/CorvaneTab.h"

#include "client/participants/HandTexts.h"
#include "controllers/ControllerManager.h"
#include "controllers/annotation/CurrentToolController.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/LanguageController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/participants/RaiseHandController.h"
#include "controllers/video/VideoCompressorController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controls/ToolTipRelay.h"
#include "foundation/Log.h"
#include "localisation/LocalizedString.h"
#include "models/InputStreamId.h"
#include "models/server/MasterServerConnection.h"
#include "models/sharing/HostInfo.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/ProductConstants.h"
#include "resources/common/CommonIds.h"
#include "resources/frame/FrameIds.h"

namespace CorvaneClient
{

namespace
{

constexpr const wchar_t* kStatusNoticesClass = L"CorvaneStatusNotices";
constexpr int kHatchingMargin = 3;
constexpr int kCaptionEscapement = 2700; // tenths of a degree: the menu caption reads downwards on a vertical tab
// Negative, so that GDI takes it as the height of the characters and not of the whole text cell.
constexpr int kCaptionFontHeight = -11;
// This id and the next one name the two tools that cover rectangles of the tab's own window. They
// share that window, so only the id tells them apart; a button's tool is found by the button's
// window instead.
constexpr UINT kLogoTipId = 2073;
constexpr UINT kToolTipId = 2067;
constexpr ScaledMetric kMenuIconSize{8};
constexpr ScaledMetric kButtonIconSize{16};

const wchar_t kRegionContext[] =
    L"context: this is a menu item, and the matching tooltip, that can be clicked to start "
    L"the 'Region Share/Selection' feature.";

// Ties a tab element to the control id that its button window is created with.
struct ButtonSlot
{
    TabElement element;
    UINT id;
};

// The control ids of the buttons; the menu and the audio button share theirs.
constexpr ButtonSlot kButtonSlots[] = {
    {TabElement::MenuButton, 2202},        {TabElement::AudioButton, 2202},     {TabElement::ShareDesktopButton, 2203},
    {TabElement::ShareRegionButton, 2380}, {TabElement::VideoButton, 2204},     {TabElement::PointerButton, 1064},
    {TabElement::ToolButton, 1019},        {TabElement::RaiseHandButton, 2381}, {TabElement::ParticipantsButton, 1021},
};

// Gives 0 for an element without a slot, which SetButton takes as a reason to refuse the button.
UINT GetButtonId(TabElement element)
{
    for (const ButtonSlot& slot : kButtonSlots)
        if (slot.element == element)
            return slot.id;
    return 0;
}

// The pointer is not checked here, so the controller manager must exist whenever a method of the
// tab that uses it runs.
CControllerManager& Manager()
{
    return *g_pControllerManager;
}

CCorvaneTabController* GetTabController()
{
    return Manager().GetCorvaneTabController();
}

// LR_SHARED leaves the icon with the system: the tab keeps plain handles and must not destroy
// them.
HICON LoadSharedIcon(UINT id, int size)
{
    return static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_SHARED));
}

// Measures the caption in the current language, so the result is out of date once another language
// is loaded; OnLanguageUpdate measures again. The length is the text width in the default GUI font
// plus three tab gaps plus the text padding.
int MeasureMenuCaption(CWindow window)
{
    CAutoDC dc(window);
    CAutoSelectObject font(dc, GetDefaultGuiFont());
    return dc.GetTextExtent(LoadLocalizedString(L"Menu")).cx + 3 * LayoutMetrics::kTabGap +
           LayoutMetrics::kTabMenuTextPadding;
}

// The owner or presenter of the meeting may raise a hand whatever the setting says. For other
// users, missing control settings count as not allowed.
bool MayRaiseHand()
{
    const CControlSettingsController* const settings = Manager().GetControlSettingsController(false);
    return (settings && settings->GetModel().IsRaiseHandAllowed()) || Manager().IsLocalUserOwnerOrPresenter();
}

} // namespace

// The handlers and the caption font must be in place before CreateEx, which sends WM_CREATE while
// it runs: OnCreate then goes through the whole set-up before the constructor returns. The initial
// parent area goes to the controller earlier still, ahead of the HandleInitializeTab call in
// OnCreate.
CCorvaneTab::CCorvaneTab(CWindow parent, const CDisplayInfo& displayInfo)
    : m_parent(parent), m_displayInfo(displayInfo), m_menu(displayInfo, this)
{
    SetHatchingMargin(kHatchingMargin);
    On<WM_CREATE>(&CCorvaneTab::OnCreate);
    On<WM_DESTROY>(&CCorvaneTab::OnDestroy);
    On<WM_PAINT>(&CCorvaneTab::OnPaint);
    On<WM_ERASEBKGND>([](CDC) { return true; }); // the back buffer covers everything
    On<WM_LBUTTONDOWN>(&CCorvaneTab::OnLButtonDown);
    On<WM_MOUSEMOVE>(&CCorvaneTab::OnMouseMove);
    On<WM_LBUTTONUP>(&CCorvaneTab::OnLButtonUp);
    On<WM_CAPTURECHANGED>(&CCorvaneTab::OnCaptureChanged);
    On<WM_SYSCOMMAND>(&CCorvaneTab::OnSysCommand);

    SetInitialParentArea();
    CreateCaptionFont();
    CreateEx(0, RegisterWindowClass(L"CorvaneTab", CS_DBLCLKS, nullptr), std::wstring(kProductName) + L" tab",
             WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, {}, parent);
}

CCorvaneTab::~CCorvaneTab()
{
    // Covers a tab whose window was never created. After an ordinary WM_DESTROY this is the second
    // call.
    UnsubscribeAll();
}

void CCorvaneTab::SetInitialParentArea()
{
    if (CCorvaneTabController* const tabs = GetTabController())
        tabs->SetParentRect(GetInitialParentArea(), true, GetWindowId());
}

// The first window's tab starts from the main window's client area, another window's from its display's shared
// rectangle. Until the host information has that rectangle, which comes from the server after the windows, the tab
// starts from its own parent, which the window has already fitted to its monitor: the main window is another
// monitor's then, and a tab placed by a wider one would hang off a smaller monitor's edge.
CRect CCorvaneTab::GetInitialParentArea() const
{
    const CRect main = CWindow(Manager().GetMainWindowHandle()).GetClientRect();
    const int display = m_displayInfo.GetDisplayId();
    // Also the answer for a window that has no display yet.
    if (display == kNoDisplay || m_displayInfo.GetWindowKey() == 0)
        return main;
    if (const CHostInfo* const hostInfo = Manager().GetHostInfo(); hostInfo && hostInfo->IsDisplayShared(display))
    {
        const CRect shared = hostInfo->GetSharedRect(display);
        // Only the size counts, so the rectangle is moved to the origin: a shared area from (1920,
        // 0) to (3840, 1080) gives (0, 0, 1920, 1080).
        return {0, 0, shared.Width(), shared.Height()};
    }
    const CRect own = m_parent.GetClientRect();
    // A parent without any client area yet would leave the tab no room, so the main window's area
    // stands in for it.
    return own.IsRectEmpty() ? main : own;
}

void CCorvaneTab::CreateCaptionFont()
{
    LOGFONTW font = GetLogFont(nullptr);
    CAutoScreenDC screen;
    // Scales the height from the design resolution to the screen's: at twice the design value, -11
    // becomes -22. MulDiv rounds to the nearest whole number.
    font.lfHeight = ::MulDiv(kCaptionFontHeight, ::GetDeviceCaps(screen, LOGPIXELSY), kDesignDpi);
    font.lfEscapement = kCaptionEscapement;
    // GDI's default graphics mode expects the orientation of the characters to equal the
    // escapement of the line, so both are set to the same angle.
    font.lfOrientation = kCaptionEscapement;
    m_captionFont.Reset(::CreateFontIndirectW(&font));
}

// The order matters. The button lengths are reported before HandleInitializeTab, the icons are
// loaded before a button can be configured with them, and the tooltips and the layout, which read
// element rectangles from the model, come after it.
int CCorvaneTab::OnCreate()
{
    if (CAutoHatchingWnd::OnCreate() == -1)
    {
        LogError(L"Error: CCorvaneTab::OnCreate Failed");
        // Returning -1 from WM_CREATE makes Windows destroy the window, and CreateEx fails.
        return -1;
    }
    m_toolTips.Create(*this, TTS_ALWAYSTIP);
    m_toolTips.Activate(true);
    m_toolTips.SetMaxTipWidth(LayoutMetrics::kToolTipMaxWidth);

    CCorvaneTabController* const tabs = GetTabController();
    MeasureMenuButton();
    if (tabs)
    {
        tabs->SetShareDesktopButtonLength(LayoutMetrics::kTabButtonSize);
        tabs->SetShareRegionButtonLength(LayoutMetrics::kTabButtonSize);
    }
    m_logoIcon = LoadSharedIcon(IDI_CORVANE, LayoutMetrics::kTabIconSize);
    m_menuIconHorizontal = LoadSharedIcon(IDI_MENU_ARROW_DOWN, kMenuIconSize);
    m_menuIconVertical = LoadSharedIcon(IDI_MENU_ARROW_RIGHT, kMenuIconSize);

    m_tabObserver.Subscribe(tabs);
    // NotifyNow::Yes asks for a first call during Subscribe itself, so these handlers can run
    // before HandleInitializeTab and before any button exists. They therefore check for missing
    // models, buttons and tooltips.
    m_controlSettings.Subscribe(Manager().GetControlSettingsController(false), NotifyNow::Yes);
    m_participants.Subscribe(Manager().GetParticipantListController(false), NotifyNow::Yes);
    // A second subscription to the participant list controller, separate from the one above, which
    // asks for no first call.
    m_talkStates.Subscribe(Manager().GetParticipantListController(false));
    m_currentTool.Subscribe(Manager().GetCurrentToolController(false), NotifyNow::Yes);
    m_audioInfo.Subscribe(Manager().GetAudioInfoController(false), NotifyNow::Yes);
    m_videoCompressor.Subscribe(Manager().GetVideoCompressorController(false), NotifyNow::Yes);
    m_language.Subscribe(Manager().GetLanguageController(false), NotifyNow::Yes);
    m_raiseHand.Subscribe(Manager().GetRaiseHandController(false), NotifyNow::Yes);

    LogTrace(L"Calling HandleInitializeTab with window id: %d", GetWindowId());
    if (tabs)
        tabs->HandleInitializeTab(GetWindowId());
    if (Manager().GetApplicationState() == AppState::Presenter)
        if (const CHostInfo* const hostInfo = Manager().GetHostInfo())
        {
            m_screenCapture.Subscribe(hostInfo->GetScreenCaptureCommandModel(), NotifyNow::Yes);
            // The subscription depends on the state at creation, so the flag tells UnsubscribeAll
            // whether there is one to end.
            m_screenCaptureSubscribed = true;
        }
    // Buttons that have not been handed in yet are skipped here; SetButton rebuilds the tooltips
    // when one arrives.
    AddToolTips();
    LayoutButtons();
    CreateStatusNotices();
    RedrawWindow(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 0;
}

// The tab model gives the notices' place in the client coordinates of the tab's parent, or of the meeting window while
// its toolbar stands in for the tab.
void CCorvaneTab::CreateStatusNotices()
{
    m_statusNotices = std::make_unique<CStatusToolTipWnd>(&m_displayInfo);
    m_statusNotices->SetClientCoordinates(true);
    m_statusNotices->SetTabParent(GetParent());
    // For a popup the last argument is the owner, not a parent: the notices stay above the meeting
    // window and may reach beyond the tab. WS_EX_NOACTIVATE keeps them from taking the activation
    // on a click.
    if (!m_statusNotices->CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, RegisterWindowClass(kStatusNoticesClass, 0), {},
                                   WS_POPUP, {}, GetTopLevel()))
        m_statusNotices.reset();
}

void CCorvaneTab::OnDestroy()
{
    // Comes first, so that no controller calls back into a tab whose windows are being taken down.
    UnsubscribeAll();
    m_statusNotices.reset();
    CAutoHatchingWnd::OnDestroy();
}

void CCorvaneTab::UnsubscribeAll()
{
    m_tabObserver.Unsubscribe();
    m_controlSettings.Unsubscribe();
    m_participants.Unsubscribe();
    m_talkStates.Unsubscribe();
    m_currentTool.Unsubscribe();
    m_audioInfo.Unsubscribe();
    m_videoCompressor.Unsubscribe();
    m_language.Unsubscribe();
    m_raiseHand.Unsubscribe();
    // Clearing the flag while reading it ends this subscription once, although both OnDestroy and
    // the destructor come through here.
    if (std::exchange(m_screenCaptureSubscribed, false))
        m_screenCapture.Unsubscribe();
}

void CCorvaneTab::MeasureMenuButton()
{
    if (CCorvaneTabController* const tabs = GetTabController())
        tabs->SetMenuButtonLength(MeasureMenuCaption(*this));
}

// Takes over the button and replaces an earlier one for the same element, which is destroyed. A
// null button, or one for an element without a control id, is dropped. The tab's own window must
// exist by now, because it becomes the parent of a button that has no window yet.
void CCorvaneTab::SetButton(TabElement element, std::unique_ptr<CTextIconButton> button)
{
    const UINT id = GetButtonId(element);
    if (!button || id == 0)
        return;
    if (!button->IsWindow())
    {
        // Only the menu button shows text; the others are created with an empty caption.
        const std::wstring caption = element == TabElement::MenuButton ? LoadLocalizedString(L"Menu") : std::wstring();
        button->Create(caption, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | BS_ICON, {}, *this, id);
    }
    ConfigureButton(element, *button);
    m_buttons[element] = std::move(button);
    LayoutButtons();
    // Tools are tied to button windows, so a button that arrives after AddToolTips has none until
    // the set is rebuilt.
    if (m_toolTipsAdded)
        RebuildToolTips();
}

// Takes over the audio window and destroys the one before it; null just removes the panel. A
// window that already exists is made a child of the tab and hidden, and LayoutButtons then shows
// it if the model has a panel open for this window.
void CCorvaneTab::SetAudioWindow(std::unique_ptr<CAudioWindow> audioWindow)
{
    m_audioWindow = std::move(audioWindow);
    if (m_audioWindow && m_audioWindow->IsWindow())
    {
        ::SetParent(m_audioWindow->Handle(), Handle());
        m_audioWindow->Show(false);
    }
    LayoutButtons();
}

// Null for an element whose button has not been handed in; the tab keeps the ownership.
CTextIconButton* CCorvaneTab::GetButton(TabElement element) const
{
    const auto found = m_buttons.find(element);
    return found == m_buttons.end() ? nullptr : found->second.get();
}

// Sets the look that does not depend on later events, then the state as it is at this moment.
// SetButton runs it for each button it accepts, including one that came with its own window.
void CCorvaneTab::ConfigureButton(TabElement element, CTextIconButton& button)
{
    button.SetFlatStyle(true);
    button.SetDrawFocusRect(false);
    if (element == TabElement::MenuButton)
    {
        button.SetIconSize(kMenuIconSize, kMenuIconSize);
        button.SetShowTextAndIcon(true, true);
        if (m_captionFont)
            button.SetCaptionFont(m_captionFont);
    }
    else
    {
        button.SetIconSize(kButtonIconSize, kButtonIconSize);
        button.SetShowTextAndIcon(true, false);
    }
    const ICorvaneTabModel* const model = GetTabModel();
    // Without a model the button is laid out as for the top edge, which also gives it an icon and
    // a text position; None would leave those unset.
    ApplyOrientation(element, button, model ? model->GetTabEdge(GetWindowId()) : TabEdge::Top);
    if (element == TabElement::ShareDesktopButton)
        button.SetPressed(Manager().GetApplicationState() == AppState::Presenter);
    if (element == TabElement::ToolButton && (Manager().GetMasterServerRights() & kRightAnnotate) == 0)
        button.SetInactive(true);
    if (element == TabElement::RaiseHandButton)
        button.SetInactive(!MayRaiseHand());
}

// Turns a button to suit the edge. The menu arrow follows the caption, to its right or below it,
// while the icon of the share buttons precedes the text, to its left or above it. TabEdge::None
// changes nothing, so a button keeps its last orientation.
void CCorvaneTab::ApplyOrientation(TabElement element, CTextIconButton& button, TabEdge edge)
{
    if (edge == TabEdge::None)
        return;
    const bool vertical = IsVerticalEdge(edge);
    switch (element)
    {
    case TabElement::MenuButton:
        button.SetVerticalCaption(vertical);
        if (vertical)
            button.SetIconBelowText();
        else
            button.SetIconAfterText();
        button.SetIcon(vertical ? m_menuIconVertical : m_menuIconHorizontal);
        break;
    case TabElement::ShareDesktopButton:
    case TabElement::ShareRegionButton:
        button.SetVerticalCaption(vertical);
        if (vertical)
            button.SetIconAboveText();
        else
            button.SetIconBeforeText();
        break;
    case TabElement::AudioButton:
    case TabElement::RaiseHandButton:
        button.SetVerticalCaption(vertical);
        break;
    default:
        break;
    }
    button.Invalidate();
}

// Null while there is no tab controller. The pointer leads into the controller, so callers fetch
// it for each use and do not store it.
const ICorvaneTabModel* CCorvaneTab::GetTabModel() const
{
    const CCorvaneTabController* const tabs = Manager().GetCorvaneTabController(false);
    return tabs ? &tabs->GetModel() : nullptr;
}

// In the tab's client coordinates. Without a model the rectangle is empty, and as PtInRect is
// false for an empty one, clicks then hit neither grip nor logo.
CRect CCorvaneTab::GetElementRect(TabElement element) const
{
    const ICorvaneTabModel* const model = GetTabModel();
    return model ? model->GetTabDataRect(GetWindowId(), element) : CRect();
}

void CCorvaneTab::InvalidateElement(TabElement element, bool erase)
{
    if (const CRect rect = GetElementRect(element); !rect.IsRectEmpty())
        InvalidateRect(rect, erase);
}

// A button whose element is hidden keeps its place and is hidden with it.
void CCorvaneTab::LayoutButtons()
{
    const ICorvaneTabModel* const model = GetTabModel();
    if (!model)
        return;
    for (const auto& [element, button] : m_buttons)
    {
        const CRect rect = model->GetTabDataRect(GetWindowId(), element);
        // Both conditions are needed: an element can be switched on while the model has no room
        // for it yet, and a button of zero size should not be shown.
        const bool shown = model->IsElementShown(element) && !rect.IsRectEmpty();
        if (shown)
            button->MoveWindow(rect, true);
        button->Show(shown);
    }
    LayoutAudioWindow(*model);
    // Paints the tab and its children before returning, so that moved buttons leave no old picture
    // behind until the next paint message.
    RedrawWindow(RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CCorvaneTab::LayoutAudioWindow(const ICorvaneTabModel& model)
{
    if (!m_audioWindow || !m_audioWindow->IsWindow())
        return;
    const CRect panel = model.IsPanelShown(GetWindowId()) ? model.GetPanelRect(GetWindowId()) : CRect();
    // Moves before showing, so that the panel appears in its place. A panel that is to be hidden
    // is not moved to the empty rectangle.
    if (!panel.IsRectEmpty())
        m_audioWindow->MoveWithBubble(panel, true);
    m_audioWindow->Show(!panel.IsRectEmpty());
}

void CCorvaneTab::SetButtonTip(TabElement element, const std::wstring& text)
{
    if (const CTextIconButton* const button = GetButton(element))
    {
        // The old tool goes first, so that the button has one tool with the current text however
        // often this is called.
        m_toolTips.DelTool(*button);
        m_toolTips.AddTool(*button, text);
    }
}

// Adds the whole set once; further calls return until RebuildToolTips clears the flag. That lets
// OnAudioInfoUpdate call it after each change without adding the logo's tool again.
void CCorvaneTab::AddToolTips()
{
    if (m_toolTipsAdded || !m_toolTips.IsWindow())
        return;
    std::wstring meeting;
    if (const CConferenceInfoController* const info = Manager().GetConferenceInfoController(false))
        meeting = info->GetModel().GetShownConferenceName();
    // The tool covers the logo's rectangle as it is now and does not follow it, which is why a
    // change of edge rebuilds the set.
    m_toolTips.AddTool(*this, LoadLocalizedString(L"Meeting: ", L"context: end space is deliberate") + L" " + meeting,
                       GetElementRect(TabElement::Icon), kLogoTipId);
    SetButtonTip(TabElement::MenuButton, LoadLocalizedString(L"Show Menu"));
    SetButtonTip(TabElement::PointerButton, LoadLocalizedString(L"Mouse Pointer"));
    SetButtonTip(TabElement::ToolButton, GetToolToolTipText());
    SetButtonTip(TabElement::AudioButton, LoadLocalizedString(L"Show/Hide Audio Controls (Alt+A)"));
    SetButtonTip(TabElement::ShareDesktopButton, LoadLocalizedString(L"Start/Stop Sharing My Desktop"));
    SetButtonTip(TabElement::ShareRegionButton, LoadLocalizedString(L"Share Desktop Region", kRegionContext));
    SetButtonTip(TabElement::VideoButton,
                 LoadLocalizedString(L"Show or Hide the High Resolution Video Filmstrip View"));
    SetButtonTip(TabElement::ParticipantsButton, LoadLocalizedString(L"Show/Hide Participant List (Alt+P)"));
    // Must be set before the next call, which does nothing while the flag is false.
    m_toolTipsAdded = true;
    UpdateRaiseHandToolTip();
}

// Only the two tools on the tab's own window are removed by hand, as SetButtonTip replaces those
// of the buttons. The one with kToolTipId is not added again here but by the next
// UpdateToolToolTip with a tool other than the cursor.
void CCorvaneTab::RebuildToolTips()
{
    if (!IsWindow())
        return;
    m_toolTips.DelTool(*this, kLogoTipId);
    m_toolTips.DelTool(*this, kToolTipId);
    m_toolTipsAdded = false;
    AddToolTips();
}

// The missing right comes before any tool. The highlighter is a pen by class, so it is asked for
// separately; the cursor, a plain pen and a missing tool controller all give the pen's text.
std::wstring CCorvaneTab::GetToolToolTipText() const
{
    if ((Manager().GetMasterServerRights() & kRightAnnotate) == 0)
        return LoadLocalizedString(L"You do not have permission to use tools.");
    const CCurrentToolController* const tools = Manager().GetCurrentToolController(false);
    const ToolClass tool = tools ? tools->GetModel().GetToolClass(GetWindowId()) : ToolClass::Cursor;
    // Without a controller the tool is Cursor, so `tools` is not null once the first condition
    // holds.
    if (tool == ToolClass::Pen && tools->GetModel().IsHighlighter(GetWindowId()))
        return LoadLocalizedString(L"Highlighter", L"context: semi-transparent pen");
    if (tool == ToolClass::Eraser)
        return LoadLocalizedString(L"Eraser");
    return LoadLocalizedString(L"Pen", L"context: colored duvize/annotation tool");
}

void CCorvaneTab::UpdateToolToolTip()
{
    if (!m_toolTipsAdded)
        return;
    const std::wstring text = GetToolToolTipText();
    const CCurrentToolController* const tools = Manager().GetCurrentToolController(false);
    const ToolClass tool = tools ? tools->GetModel().GetToolClass(GetWindowId()) : ToolClass::Cursor;
    // With the cursor chosen, the tool on the tab's rectangle stays as it was, and only the
    // button's text is renewed.
    if (tool != ToolClass::Cursor)
    {
        m_toolTips.DelTool(*this, kToolTipId);
        m_toolTips.AddTool(*this, text, GetElementRect(TabElement::ToolButton), kToolTipId);
    }
    SetButtonTip(TabElement::ToolButton, text);
}

void CCorvaneTab::UpdateRaiseHandToolTip()
{
    if (!m_toolTipsAdded)
        return;
    const CRaiseHandController* const raiseHand = Manager().GetRaiseHandController(false);
    std::wstring text;
    // The missing permission wins over a hand that is already raised: the text then says that the
    // feature is disabled and does not offer to lower the hand.
    if (!MayRaiseHand())
        text = LoadLocalizedString(L"\"Raise Hand\" is disabled.", L"context: this notification lets in-meeting "
                                                                   L"participants know that the 'Raise Hand' feature "
                                                                   L"has been disabled");
    else if (raiseHand && raiseHand->GetModel().IsHandRaised())
        text = LowerHandText();
    else
        text = RaiseHandText();
    SetButtonTip(TabElement::RaiseHandButton, text);
    // The grey state follows the same rule as the text, so a change of the setting reaches both
    // through this one method.
    if (CTextIconButton* const button = GetButton(TabElement::RaiseHandButton))
        button->SetInactive(!MayRaiseHand());
}

bool CCorvaneTab::PreTranslateMessage(MSG& message)
{
    // The tooltip control learns of the mouse only from messages passed on to it, and this is done
    // before the message goes to its own window, which may be a button.
    if (m_toolTips.IsWindow())
        RelayToolTipMessage(message, m_toolTips);
    return CAutoHatchingWnd::PreTranslateMessage(message);
}

void CCorvaneTab::OnCorvaneTabUpdate(TabHint hint, int windowId)
{
    // Hints for other windows' tabs arrive here too. The range check also drops an own id that is
    // no valid window index.
    if (windowId != GetWindowId() || windowId < 0 || windowId >= kMaxWindowCount)
        return;
    if (hint == TabHint::Changed)
        OnTabLayoutChanged();
    else if (hint == TabHint::EdgeChanged)
        OnTabEdgeChanged();
}

// Brings the window into line with the model: visibility, place, buttons, then the notices.
// Nothing is computed here, so whatever moves the tab must change the model first.
void CCorvaneTab::OnTabLayoutChanged()
{
    const ICorvaneTabModel* const model = GetTabModel();
    if (!model)
        return;
    // Showing and moving may run handlers that delete the tab.
    const auto watch = Watch();
    Show(model->IsTabShown());
    MoveWindow(model->GetTabRect(TabFrame::Parent, GetWindowId()), true);
    if (watch.expired())
        return;
    LayoutButtons();
    Invalidate();
    UpdateWindow();
    // Keeps the tab above its sibling windows, which could otherwise cover it.
    SetZOrder(HWND_TOP);
    // Comes last because the notices take their place from the tab's new position.
    if (m_statusNotices)
        m_statusNotices->FollowTab();
}

// Renews the tooltips, whose rectangles differ on the new edge, and turns the buttons. Moving them
// is left to the Changed hint.
void CCorvaneTab::OnTabEdgeChanged()
{
    RebuildToolTips();
    const ICorvaneTabModel* const model = GetTabModel();
    if (!model)
        return;
    const TabEdge edge = model->GetTabEdge(GetWindowId());
    for (const auto& [element, button] : m_buttons)
        ApplyOrientation(element, *button, edge);
}

void CCorvaneTab::OnControlSettingsUpdate(ControlSettingsHint hint)
{
    if (hint == ControlSettingsHint::Annotate)
        InvalidateElement(TabElement::ToolButton, true);
    if (hint == ControlSettingsHint::RaiseHand)
        UpdateRaiseHandToolTip();
}

void CCorvaneTab::OnParticipantListUpdate(ParticipantListHint hint, const ParticipantChange& change)
{
    // The delay of other participants does not concern the tab.
    if (hint == ParticipantListHint::Delay && change.participantId == Manager().GetMyUserId())
        Invalidate();
}

void CCorvaneTab::FollowTalkStates()
{
    InvalidateElement(TabElement::AudioButton, false);
    InvalidateElement(TabElement::ParticipantsButton, false);
}

void CCorvaneTab::OnCurrentToolUpdate(CurrentToolHint hint, const SToolUpdateData& data)
{
    if (hint == CurrentToolHint::Tool && data.windowIndex == kNoWindowKey)
        return; // the subscription's own call
    if (data.windowIndex != GetWindowId())
        return;
    Invalidate();
    UpdateToolToolTip();
}

// Voice over the computer puts the audio button on the tabs; a telephone bridge, a meeting joined without audio and
// the meeting-room product, whose room has its own sound, leave it off. Audio that goes off during the meeting takes
// any open audio panel with it.
void CCorvaneTab::OnAudioInfoUpdate(AudioHint hint)
{
    if (hint != AudioHint::Changed)
        return;
    const CAudioInfoController* const audio = Manager().GetAudioInfoController(false);
    CCorvaneTabController* const tabs = Manager().GetCorvaneTabController(false);
    if (!audio || !tabs)
        return;
    // Three cases follow. Without active audio, button and panel both go. Computer audio in the
    // normal client shows the button. Otherwise, as with computer audio in the meeting-room
    // client, the button is hidden. The model is written only when something would change.
    const bool available = audio->GetModel().IsAudioActive();
    const AudioMode mode = audio->GetModel().GetAudioMode();
    const ClientMode client = Manager().GetApplicationStateModel().GetClientMode();
    const bool shown = tabs->GetModel().IsElementShown(TabElement::AudioButton);
    const auto watch = Watch();
    if (!available)
    {
        // The panel is asked about as well, since it may be open while the button is not shown.
        if (shown || tabs->GetModel().IsPanelShown(GetWindowId()))
            tabs->HideAudioElements();
    }
    else if (mode == AudioMode::Computer && client == ClientMode::Normal)
    {
        if (!shown)
            tabs->SetElementShown(TabElement::AudioButton, true);
    }
    else if ((client == ClientMode::MeetingRoom || mode != AudioMode::Computer) && shown)
        tabs->SetElementShown(TabElement::AudioButton, false);
    // Changing the elements may run handlers that delete the tab, so no member is used before this
    // check.
    if (!watch.expired())
        AddToolTips();
}

void CCorvaneTab::OnVideoCompressorUpdate(VideoCompressorHint hint)
{
    if (hint == VideoCompressorHint::EncoderStarted || hint == VideoCompressorHint::EncoderStopped)
        InvalidateElement(TabElement::VideoButton, true);
}

void CCorvaneTab::OnScreenCaptureCommandUpdate()
{
    Invalidate();
}

void CCorvaneTab::OnLanguageUpdate(LanguageHint hint)
{
    if (hint != LanguageHint::Loaded)
        return;
    // The new caption may be longer or shorter, so the controller gets the new length along with
    // the button's new text.
    MeasureMenuButton();
    if (CTextIconButton* const menu = GetButton(TabElement::MenuButton))
        menu->SetText(LoadLocalizedString(L"Menu"));
    if (m_toolTipsAdded && IsWindow())
        RebuildToolTips();
}

void CCorvaneTab::OnRaiseHandUpdate(RaiseHandHint hint, std::uint32_t participantId)
{
    // Other participants' hands do not change what this user's button offers.
    if (CRaiseHand::ConcernsLocalUser(hint, participantId, Manager().GetMyUserId()))
        UpdateRaiseHandToolTip();
}

void CCorvaneTab::OnLButtonDown(UINT, CPoint point)
{
    // Told of each press before anything else happens, so that the menu can tell a new click from
    // the press that closed it. Otherwise the Show on release could be taken for that same click
    // and open nothing.
    m_menu.OnOwnerPress();
    // With the capture, moves and the release arrive here even when the pointer leaves the small
    // tab during a drag.
    SetCapture();
    if (GetElementRect(TabElement::Grip).PtInRect(point))
        if (CCorvaneTabController* const tabs = GetTabController())
            tabs->StartDrag(point, GetWindowId());
    Manager().TriggerPossibleMajorStateChangeNow();
}

void CCorvaneTab::OnMouseMove(UINT, CPoint point)
{
    const ICorvaneTabModel* const model = GetTabModel();
    if (!model)
        return;
    const int window = GetWindowId();
    // A tab that can be dragged brings its window forward, so that the first press already takes hold of the grip.
    if (const CWindow top = GetTopLevel(); model->IsTabMovable() && top && ::GetForegroundWindow() != top.Handle())
        ::SetForegroundWindow(top.Handle());
    LPCWSTR cursor = IDC_ARROW;
    if (model->IsTabMovable() && GetElementRect(TabElement::Grip).PtInRect(point))
    {
        // In a corner the tab can leave along either edge, hence the four-way arrow; elsewhere the
        // arrow runs along the edge, up and down on a vertical one.
        if (model->GetTabCorner(window) != TabCorner::None)
            cursor = IDC_SIZEALL;
        else
            cursor = IsVerticalEdge(model->GetTabEdge(window)) ? IDC_SIZENS : IDC_SIZEWE;
    }
    ::SetCursor(::LoadCursorW(nullptr, cursor));
    // The point is in client coordinates of a tab that itself moves during the drag, the same
    // coordinates that StartDrag received.
    if (model->IsDragging(window))
        if (CCorvaneTabController* const tabs = GetTabController())
            tabs->DragTo(point, window);
}

// The drag ends before the capture goes, which would end it where the last move left it.
void CCorvaneTab::OnLButtonUp(UINT, CPoint point)
{
    const int window = GetWindowId();
    if (const ICorvaneTabModel* const model = GetTabModel(); model && model->IsDragging(window))
    {
        if (CCorvaneTabController* const tabs = GetTabController())
        {
            // The release may lie beyond the last move, so its point is applied before the drag
            // ends. ReleaseCapture then sends WM_CAPTURECHANGED, and OnCaptureChanged finds no
            // drag to end.
            tabs->DragTo(point, window);
            tabs->EndDrag(window);
        }
        ::ReleaseCapture();
        return;
    }
    ::ReleaseCapture();
    const CRect logo = GetElementRect(TabElement::Icon);
    // Reached only when no drag was under way. The menu opens at the logo's lower right corner,
    // turned into screen coordinates.
    if (logo.PtInRect(point))
        m_menu.Show(ClientToScreen(logo.BottomRight())); // the tab may be gone when this returns
}

// A window that takes the mouse, a dialog that opens say, takes the button's release with it: the drag ends where the
// tab is, so that it does not follow a pointer that only hovers, and its place goes to the viewers.
void CCorvaneTab::OnCaptureChanged(HWND gainer)
{
    const int window = GetWindowId();
    // If the tab itself is the gainer, the capture has not left it and the drag goes on.
    if (const ICorvaneTabModel* const model = GetTabModel(); gainer == Handle() || !model || !model->IsDragging(window))
        return;
    if (CCorvaneTabController* const tabs = GetTabController())
        tabs->EndDrag(window);
}

// Windows uses the low four bits of the command itself, so they are masked off before the
// comparison: 0xF063 becomes 0xF060, which is SC_CLOSE. Other commands get the default handling.
void CCorvaneTab::OnSysCommand(UINT command, CPoint)
{
    // Windows would close a child window at once; the tab only asks, and stays for a user who decides to stay.
    const bool close = (command & 0xFFF0) == SC_CLOSE;
    if (!close)
        Default();
    if (close)
    {
        // Set before the exit state, so that the confirmation already has this tab's monitor as
        // its place when the exit controller acts.
        if (CWindowPositionController* const positions = Manager().GetWindowPositionController())
            positions->MoveWindowToMonitor(WindowKind::ConfirmExit, m_displayInfo.GetMonitorIndex(), false);
        if (CExitController* const exit = Manager().GetExitController())
            exit->SetExitState(ExitCode::WindowClosed);
    }
    Manager().TriggerPossibleMajorStateChangeNow();
}

} // namespace CorvaneClient
