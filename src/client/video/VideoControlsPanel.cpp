/*
 * Shows a small strip of five picture buttons on the video window and turns clicks into calls on
 * the controllers. The state of the view lives in the layout controller's model; the panel reads
 * it anew each time, and controller updates come back through the subscriptions to refresh
 * pictures, tips and positions. Choosing a webcam takes a detour: the click asks the layout
 * controller to refresh, and the resulting hint opens the menu. Controllers can be absent, so
 * lookups are checked for null. Subscriptions begin once the buttons exist and end before the
 * window goes.
 */
#include "client/video/VideoControlsPanel.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/LanguageController.h"
#include "controllers/video/VideoCompressorController.h"
#include "controllers/video/VideoInfoController.h"
#include "controllers/video/VideoWindowLayoutHighResController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controls/ToolTipRelay.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "framework/Gdi.h"
#include "localisation/LocalizedString.h"
#include "models/server/MasterServerConnection.h"
#include "registrations/LayoutMetrics.h"
#include "resources/video/VideoIds.h"

namespace CorvaneClient
{

using namespace LayoutMetrics;

namespace
{

constexpr COLORREF kExpandedColour = RGB(230, 230, 230);
constexpr COLORREF kFilmstripColour = RGB(240, 240, 240);
constexpr COLORREF kFloatingFrameColour = RGB(192, 192, 192);
constexpr int kShadowWidth = 2;

// Needs the global manager to exist; the lookups below check their controllers for null but not
// the manager itself.
CControllerManager& Manager()
{
    return *g_pControllerManager;
}

const IVideoCompressorModel* GetCompressor()
{
    const auto* compressor = Manager().GetVideoCompressorController(false);
    return compressor ? &compressor->GetModel() : nullptr;
}

const IVideoInfoModel* GetVideoInfo()
{
    const auto* videoInfo = Manager().GetVideoInfoController(false);
    return videoInfo ? &videoInfo->GetModel() : nullptr;
}

bool MayShareWebcam()
{
    return (Manager().GetMasterServerRights() & kRightShareWebcam) != 0;
}

} // namespace

CVideoControlsPanel::CVideoControlsPanel()
{
    On<WM_CREATE>(&CVideoControlsPanel::OnCreate);
    On<WM_DESTROY>(&CVideoControlsPanel::OnDestroy);
    On<WM_PAINT>(&CVideoControlsPanel::OnPaint);
    // Nothing is erased because OnPaint covers the whole client area from a buffer; erasing first
    // would flicker.
    On<WM_ERASEBKGND>([](CDC) { return true; });
    On<WM_MOUSEMOVE>(&CVideoControlsPanel::OnMouseMove);
    OnCommand(IDC_VIDEO_HIDE, BN_CLICKED, &CVideoControlsPanel::OnHideVideoWindow);
    OnCommand(IDC_VIDEO_ORIENTATION, BN_CLICKED, &CVideoControlsPanel::OnToggleOrientation);
    OnCommand(IDC_VIDEO_VIEW, BN_CLICKED, &CVideoControlsPanel::OnToggleExpandedView);
    OnCommand(IDC_VIDEO_SHARE, BN_CLICKED, &CVideoControlsPanel::OnShareWebcam);
    OnCommand(IDC_VIDEO_SELECT, BN_CLICKED, &CVideoControlsPanel::OnSelectWebcam);
}

CVideoControlsPanel::~CVideoControlsPanel()
{
    // Repeats what OnDestroy does, for a panel whose window was never created. Unsubscribing must
    // therefore bear being called twice or without a subscription.
    UnsubscribeAll();
}

// The window starts without a size or position; OnCreate gives it both through LayoutButtons and
// PositionPanel. WS_CLIPCHILDREN keeps the panel's painting off its buttons.
bool CVideoControlsPanel::Create(CWindow videoWindow)
{
    return CreateEx(0, RegisterWindowClass(L"CorvaneVideoControls", 0), {}, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, {},
                    videoWindow);
}

int CVideoControlsPanel::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CVideoControlsPanel::OnCreate Failed");
        // Returning -1 from WM_CREATE makes the creation of the window fail.
        return -1;
    }
    m_toolTip.Create(*this, TTS_ALWAYSTIP);
    m_toolTip.Activate(true);
    m_toolTip.SetMaxTipWidth(kToolTipMaxWidth);
    CreateButtons();
    LayoutButtons();
    PositionPanel();
    // Comes after CreateButtons, because each tip is tied to the window of a button.
    AddToolTips();

    // Subscribing is the last step, since the update handlers work on the buttons and tips made
    // above and may be called at once.
    m_compressor.Subscribe(Manager().GetVideoCompressorController(false), NotifyNow::Yes);
    m_language.Subscribe(Manager().GetLanguageController(false), NotifyNow::Yes);
    m_videoInfo.Subscribe(Manager().GetVideoInfoController(false), NotifyNow::Yes);
    m_layout.Subscribe(Manager().GetVideoWindowLayoutHighResController(false), NotifyNow::Yes);
    return 0;
}

void CVideoControlsPanel::OnDestroy()
{
    // The updates stop before the default handling, while the buttons they touch still exist.
    UnsubscribeAll();
    Default();
}

void CVideoControlsPanel::UnsubscribeAll()
{
    m_language.Unsubscribe();
    m_layout.Unsubscribe();
    m_compressor.Unsubscribe();
    m_videoInfo.Unsubscribe();
}

struct CVideoControlsPanel::ButtonSpec
{
    // A pointer to member rather than to a button, so that one constant table serves every panel
    // object.
    CTextIconButton CVideoControlsPanel::*button;
    UINT id;
    UINT image;
    const wchar_t* caption;
};

void CVideoControlsPanel::CreateButtons()
{
    // The pictures and captions are those of the starting state: filmstrip, horizontal and not
    // sharing. UpdateButtonImages and UpdateShareButtonImage put in the others. The captions are
    // keys, translated when the buttons are created.
    static constexpr ButtonSpec kButtons[] = {
        {&CVideoControlsPanel::m_hideButton, IDC_VIDEO_HIDE, IDB_VIDEO_HIDE, L"Hide Video Window"},
        {&CVideoControlsPanel::m_orientationButton, IDC_VIDEO_ORIENTATION, IDB_VIDEO_VERTICAL, L"Vertical Orientation"},
        {&CVideoControlsPanel::m_viewButton, IDC_VIDEO_VIEW, IDB_VIDEO_EXPANDED_VIEW, L"Expanded View"},
        {&CVideoControlsPanel::m_shareButton, IDC_VIDEO_SHARE, IDB_WEBCAM, L"Share My Webcam"},
        {&CVideoControlsPanel::m_selectButton, IDC_VIDEO_SELECT, IDB_VIDEO_SELECT_WEBCAM, L"Select Webcam"},
    };
    for (const ButtonSpec& row : kButtons)
        CreatePanelButton(this->*row.button, row.id, row.image, LoadLocalizedString(row.caption));
    RefreshButtonBackgrounds();
}

// The caption names the button for screen readers; the panel's buttons show only their pictures, and their tips.
void CVideoControlsPanel::CreatePanelButton(CTextIconButton& button, UINT id, UINT image, const std::wstring& caption)
{
    button.SetIconSize(kVideoPanelIconSize, kVideoPanelIconSize);
    button.Create(caption, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | BS_ICON, {}, *this, id);
    button.SetIconBeforeText();
    button.SetImageResource(image);
    button.SetFlatStyle(true);
    button.SetText(caption);
    button.SetShowTextAndIcon(true, false);
    button.SetDrawFocusRect(false);
}

// Without a layout controller the panel counts as a filmstrip. OnPaint and the buttons both use
// this colour, which lets the buttons blend into the panel.
COLORREF CVideoControlsPanel::GetPanelColour() const
{
    const auto* layout = GetLayout();
    return layout && layout->GetModel().IsExpanded() ? kExpandedColour : kFilmstripColour;
}

bool CVideoControlsPanel::IsFloating() const
{
    const auto* layout = GetLayout();
    return layout && layout->GetModel().IsControlsPanelOutside();
}

// The buttons are handed the colour, so this must run again after the expanded state changes;
// PositionPanel does so at its end.
void CVideoControlsPanel::RefreshButtonBackgrounds()
{
    for (CTextIconButton* button :
         {&m_hideButton, &m_orientationButton, &m_viewButton, &m_shareButton, &m_selectButton})
    {
        button->SetBackgroundColor(GetPanelColour());
        button->Invalidate(false);
    }
}

// In a column beside the filmstrip, else in a row.
void CVideoControlsPanel::LayoutButtons()
{
    const auto* layout = GetLayout();
    const bool expanded = layout && layout->GetModel().IsExpanded();
    const bool column = layout && layout->GetModel().GetControlsBeside() && !expanded;
    const int step = kVideoPanelButtonSize + kVideoPanelButtonSpacing;
    // A floating panel loses two pixels to its shadow at the right and bottom, so its buttons move
    // one pixel towards the top left. The size set at the end follows from this start and shrinks
    // by one as well.
    const int start = kVideoPanelButtonGap - (IsFloating() ? 1 : 0);
    CPoint at(start, start);

    CTextIconButton* const order[] = {&m_hideButton, &m_orientationButton, &m_viewButton, &m_shareButton,
                                      &m_selectButton};
    for (CTextIconButton* button : order)
    {
        // The expanded view has no orientation to change. The button is skipped before the
        // position advances, so no hole is left in the row; SWP_SHOWWINDOW brings it back in the
        // filmstrip.
        if (button == &m_orientationButton && expanded)
        {
            button->Show(false);
            continue;
        }
        button->SetWindowPos(nullptr, {at, CSize(kVideoPanelButtonSize, kVideoPanelButtonSize)},
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // Leaves the position at the last button instead of one step past it, as the panel's size
        // is derived from it. Were buttons 20 wide with spacing 4 and gap 6, five in a row would
        // end with x at 6 + 4 * 24 = 102 and a width of 102 + 20 + 6 = 128.
        if (button == &m_selectButton)
            break;
        if (column)
            at.y += step;
        else
            at.x += step;
    }
    SetSize({at.x + kVideoPanelButtonSize + kVideoPanelButtonGap, at.y + kVideoPanelButtonSize + kVideoPanelButtonGap});
}

// Takes the place that the layout controller wants, moves it into the monitors' work area and
// reports back where the panel ended up. A panel that had to be moved, or whose window is too
// small for it, counts as floating. The clamping is done in screen coordinates and converted back
// to the parent's at the end.
void CVideoControlsPanel::PositionPanel()
{
    CVideoWindowLayoutHighResController* const layout = GetLayout();
    const CWindow parent = GetParent();
    if (!layout || !parent.IsWindow())
        return;
    const CRect window = parent.GetWindowRect();
    // Depends on LayoutButtons having set the panel's size already.
    const CSize size = GetClientRect().Size();
    const CRect workArea = layout->GetWorkAreaUnion(window);

    const CPoint wanted =
        parent.ClientToScreen(layout->GetControlsPanelPosition(parent.GetClientRect(), {CPoint(), size}));
    CPoint screen = wanted;
    // With an empty work area there is nothing to clamp to, and the wanted place stands.
    if (!workArea.IsRectEmpty())
    {
        // With a right edge at 1920 and a panel 130 wide, a wanted x of 1850 would end at 1980; it
        // becomes 1790 less the margin.
        if (screen.x + size.cx > workArea.right)
            screen.x = workArea.right - size.cx - kVideoPanelMargin;
        else if (screen.x < workArea.left)
            screen.x = workArea.left + kVideoPanelMargin;
        if (screen.y < workArea.top)
            screen.y = workArea.top + kVideoPanelMargin;
        else if (screen.y + size.cy > workArea.bottom)
            screen.y = workArea.bottom - size.cy - layout->GetControlsBottomMargin();
    }
    const bool pushedBack = screen != wanted;

    const bool tooSmall = layout->IsWindowTooSmallForControls(window);
    layout->UpdateControlsPlacement(tooSmall);
    const bool floating = pushedBack || tooSmall;
    // The buttons are laid out again only on a change, and after the model knows of it, because
    // LayoutButtons asks the model whether the panel floats.
    if (floating != layout->GetModel().IsControlsPanelOutside())
    {
        layout->SetControlsPanelOutside(floating);
        LayoutButtons();
    }

    const CPoint inParent = parent.ScreenToClient(screen);
    // HWND_TOP raises the panel above its sibling windows. SWP_NOSIZE makes the size given here
    // irrelevant.
    SetWindowPos(HWND_TOP, {inParent, GetWindowRect().Size()}, SWP_NOSIZE | SWP_NOACTIVATE);
    layout->SetControlsPanelRect(GetRectInParent());
    RefreshButtonBackgrounds();
    Invalidate(false);
}

void CVideoControlsPanel::RefreshForLayout()
{
    // The order counts: the buttons determine the panel's size, and PositionPanel needs that size
    // to place it.
    LayoutButtons();
    PositionPanel();
    UpdateButtonImages();
    UpdateToolTips();
}

void CVideoControlsPanel::UpdateButtonImages()
{
    const auto* layout = GetLayout();
    const bool expanded = layout && layout->GetModel().IsExpanded();
    const bool vertical = layout && layout->GetModel().GetWindowOrientation() == VideoWindowOrientation::Vertical;
    // Both pictures show what a click leads to, not what is on now: the expanded view offers the
    // filmstrip, the vertical orientation the horizontal one.
    m_viewButton.SetImageResource(expanded ? IDB_VIDEO_FILMSTRIP_VIEW : IDB_VIDEO_EXPANDED_VIEW);
    m_orientationButton.SetImageResource(vertical ? IDB_VIDEO_HORIZONTAL : IDB_VIDEO_VERTICAL);
    Invalidate(false);
}

// Unlike the view and orientation pictures, this one shows the present state. Without a compressor
// the webcam counts as not shared.
void CVideoControlsPanel::UpdateShareButtonImage()
{
    const IVideoCompressorModel* const compressor = GetCompressor();
    m_shareButton.SetImageResource(compressor && compressor->IsSharing() ? IDB_WEBCAM_SHARING : IDB_WEBCAM);
}

void CVideoControlsPanel::OnPaint()
{
    const CPaintDC paint(*this);
    CRect client = GetClientRect();
    // These locals end in reverse order, pen and brush before the buffer and the buffer before the
    // paint context, so their declarations must keep this order.
    const CBufferedDC dc(paint, client);
    const bool floating = IsFloating();
    if (floating)
    {
        // The black fill covers everything and the rectangle below leaves two pixels of it at the
        // right and bottom as a shadow. A client area of 130 by 32 gets a face of 128 by 30.
        dc.FillSolidRect(client, RGB(0, 0, 0));
        client.right -= kShadowWidth;
        client.bottom -= kShadowWidth;
    }
    const CAutoBrush brush(dc, GetPanelColour());
    // A panel that does not float gets an outline in its own colour, which makes the frame
    // invisible.
    const CAutoPen pen(dc, PS_SOLID, 1, floating ? kFloatingFrameColour : GetPanelColour());
    ::Rectangle(dc, client.left, client.top, client.right, client.bottom);
}

void CVideoControlsPanel::OnMouseMove(UINT, CPoint)
{
    Default();
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
}

void CVideoControlsPanel::SetShareEnabled(bool enabled)
{
    m_shareEnabled = enabled;
    UpdateShareButtonState();
}

void CVideoControlsPanel::UpdateShareButtonState()
{
    const IVideoInfoModel* const videoInfo = GetVideoInfo();
    // The button is active only when sharing is enabled and a webcam is selected; missing video
    // information counts as no webcam.
    m_shareButton.SetInactive(!m_shareEnabled || !videoInfo || !videoInfo->HasSelectedDevice());
    // The share tip depends on the enabled flag too, so it is renewed along with the button.
    UpdateToolTips();
}

void CVideoControlsPanel::AddToolTips()
{
    // The tools are registered without text; UpdateToolTips fills in all of them, here and after
    // each later change.
    for (const CTextIconButton* button :
         {&m_hideButton, &m_orientationButton, &m_viewButton, &m_shareButton, &m_selectButton})
        m_toolTip.AddTool(*button, {});
    UpdateToolTips();
}

void CVideoControlsPanel::UpdateToolTips()
{
    // State changes may arrive while there is no tip window, before OnCreate has made it or after
    // it is gone.
    if (!m_toolTip.IsWindow())
        return;
    const auto* layout = GetLayout();
    const bool vertical = layout && layout->GetModel().GetWindowOrientation() == VideoWindowOrientation::Vertical;
    const bool expanded = layout && layout->GetModel().IsExpanded();
    m_toolTip.UpdateTipText(LoadLocalizedString(L"Hide Video Window"), m_hideButton);
    m_toolTip.UpdateTipText(LoadLocalizedString(vertical ? L"Horizontal Orientation" : L"Vertical Orientation"),
                            m_orientationButton);
    m_toolTip.UpdateTipText(LoadLocalizedString(expanded ? L"Filmstrip View" : L"Expanded View"), m_viewButton);
    m_toolTip.UpdateTipText(LoadLocalizedString(L"Select Webcam"), m_selectButton);
    m_toolTip.UpdateTipText(GetShareToolTip(), m_shareButton);
}

// Why sharing is not to be had, when it is not.
std::wstring CVideoControlsPanel::GetShareToolTip() const
{
    const IVideoCompressorModel* const compressor = GetCompressor();
    const IVideoInfoModel* const videoInfo = GetVideoInfo();
    // The order of the tests decides which reason wins. Missing permission comes first, as nothing
    // else matters without it.
    if (!MayShareWebcam())
        return LoadLocalizedString(L"You do not have permission to share your webcam.");
    // Tested before the free slot: the user's own stream may have taken the last one, and the tip
    // must still offer to stop it.
    if (compressor && compressor->IsSharing())
        return LoadLocalizedString(L"Stop Sharing My Webcam");
    if (compressor && !compressor->IsStreamSlotFree())
        return LoadLocalizedString(L"Meeting Has Reached Maximum Number of Webcams");
    if (m_shareEnabled)
        return LoadLocalizedString(L"Share My Webcam");
    // Reached only when sharing is disabled, so a missing device is named as the more exact reason
    // before the general one.
    if (!videoInfo || videoInfo->GetDeviceCount() == 0)
        return LoadLocalizedString(L"No Video Device Found");
    return LoadLocalizedString(L"Webcam Sharing Is Disabled");
}

const CTextIconButton& CVideoControlsPanel::GetButton(UINT id) const
{
    switch (id)
    {
    case IDC_VIDEO_HIDE:
        return m_hideButton;
    case IDC_VIDEO_ORIENTATION:
        return m_orientationButton;
    case IDC_VIDEO_VIEW:
        return m_viewButton;
    case IDC_VIDEO_SHARE:
        return m_shareButton;
    // Any id not listed above yields the webcam selection button, so the function always has a
    // button to return.
    default:
        return m_selectButton;
    }
}

std::wstring CVideoControlsPanel::GetToolTipText(UINT id) const
{
    return m_toolTip.GetTipText(GetButton(id));
}

bool CVideoControlsPanel::PreTranslateMessage(MSG& message)
{
    // The tip window learns of the mouse through these messages, which may be addressed to a
    // button rather than to the panel, so they are passed on before they are handled.
    RelayToolTipMessage(message, m_toolTip);
    return CWnd::PreTranslateMessage(message);
}

void CVideoControlsPanel::OnHideVideoWindow()
{
    if (auto* layout = GetLayout(); layout && layout->GetModel().IsVideoPopupOpen())
        layout->SetVideoPopupOpen(false);
    // This toggles rather than hides; it relies on the video window being visible, as it is when
    // its own button is clicked.
    if (auto* positions = Manager().GetWindowPositionController(false))
        positions->ToggleWindowVisible(WindowKind::VideoPopup);
}

void CVideoControlsPanel::OnToggleOrientation()
{
    if (auto* layout = GetLayout())
        layout->HandleToggleWindowOrientation();
}

void CVideoControlsPanel::OnToggleExpandedView()
{
    if (auto* layout = GetLayout())
        layout->HandleToggleExpanded();
}

void CVideoControlsPanel::OnShareWebcam()
{
    if (auto* compressor = Manager().GetVideoCompressorController(false))
        compressor->HandleShareVideo();
}

// The click on this button that closes its menu must not open it again.
void CVideoControlsPanel::OnSelectWebcam()
{
    // The first click finds the flag false, sets it and goes on to open the menu. If a click on
    // this button then dismisses the menu, OnDeviceMenuResult leaves the flag true, and the same
    // click, arriving here as a command, only resets it. After a dismissal elsewhere the flag is
    // false and the next click opens the menu.
    if (std::exchange(m_menuClosedByButton, !m_menuClosedByButton))
        return;
    if (auto* layout = GetLayout())
        layout->Refresh();
}

void CVideoControlsPanel::ShowDeviceMenu()
{
    if (!m_deviceMenu.CreatePopupMenu())
        return;
    FillDeviceMenu();
    CheckSelectedDevice();
    const CRect button = m_selectButton.GetWindowRect();
    // TrackPopupMenu runs a message loop of its own, in which the panel may be destroyed. The
    // watch tells, and after that no member may be touched.
    const auto watch = Watch();
    const UINT command =
        m_deviceMenu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, {button.left, button.bottom}, *this);
    if (watch.expired())
        return;
    // The result is looked up in the command table, so the table must not be cleared before this.
    OnDeviceMenuResult(command);
    CloseDeviceMenu();
}

void CVideoControlsPanel::FillDeviceMenu()
{
    // The table maps device paths to menu commands. Paths serve as keys because two webcams of the
    // same model can share a friendly name.
    m_deviceCommands.clear();
    const IVideoInfoModel* const videoInfo = GetVideoInfo();
    const VideoDeviceList devices = videoInfo ? videoInfo->GetDeviceList() : VideoDeviceList();
    for (std::size_t index = 0; index < devices.size(); ++index)
    {
        // Ids follow the order of the list: the third device gets ID_VIDEO_FIRST_DEVICE + 2.
        const UINT command = ID_VIDEO_FIRST_DEVICE + static_cast<UINT>(index);
        m_deviceMenu.AppendItem(command, devices[index].friendlyName, MF_STRING);
        m_deviceCommands[devices[index].devicePath] = command;
    }
    if (devices.empty())
    {
        m_deviceMenu.AppendItem(ID_VIDEO_NO_DEVICE, LoadLocalizedString(L"No Video Device Found"), MF_STRING);
        // The placeholder goes into the table under an empty path, so choosing it hands on an
        // empty selection.
        m_deviceCommands[{}] = ID_VIDEO_NO_DEVICE;
    }
}

void CVideoControlsPanel::CheckSelectedDevice()
{
    const IVideoInfoModel* const videoInfo = GetVideoInfo();
    const std::wstring selected = videoInfo ? videoInfo->GetSelectedDevice() : std::wstring();
    // Stays 0 when no path matches; the menu's result uses 0 for nothing chosen.
    UINT checked = 0;
    for (const auto& [path, command] : m_deviceCommands)
    {
        // Device paths are compared without regard to case, so a stored selection spelt
        // differently still gets its tick.
        if (EqualsNoCase(path, selected))
            checked = command;
    }
    const int items = m_deviceMenu.GetItemCount();
    for (int index = 0; index < items; ++index)
    {
        const UINT command = m_deviceMenu.GetItemId(index);
        // The placeholder for no device never gets a tick; every other item is set or cleared.
        if (command != ID_VIDEO_NO_DEVICE)
            m_deviceMenu.CheckItem(command, command == checked);
    }
}

void CVideoControlsPanel::OnDeviceMenuResult(UINT command)
{
    // With TPM_RETURNCMD a 0 means that nothing was chosen, whether the user dismissed the menu or
    // EndMenu closed it.
    if (command == 0)
    {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        // If the cursor is over the button, its click is taken to have closed the menu and will
        // still arrive as a command; OnSelectWebcam swallows it.
        m_menuClosedByButton = m_selectButton.GetWindowRect().PtInRect(cursor);
        return;
    }
    // OnSelectWebcam set the flag when it opened the menu; without this reset the next click would
    // be ignored.
    m_menuClosedByButton = false;
    std::wstring chosen;
    for (const auto& [path, id] : m_deviceCommands)
    {
        if (id == command)
            chosen = path;
    }
    if (auto* videoInfo = Manager().GetVideoInfoController(false))
        videoInfo->SetDeviceSelection(chosen);
}

void CVideoControlsPanel::CloseDeviceMenu()
{
    // The empty handle also tells OnVideoInfoUpdate that no menu is open.
    m_deviceMenu.Reset();
    m_deviceCommands.clear();
}

void CVideoControlsPanel::OnLanguageUpdate(LanguageHint hint)
{
    // UpdateToolTips loads each text afresh, which is all a new language needs here.
    if (hint == LanguageHint::Loaded || hint == LanguageHint::Subscribed)
        UpdateToolTips();
}

void CVideoControlsPanel::OnCompressorUpdate(VideoCompressorHint hint)
{
    if (hint == VideoCompressorHint::EncoderStarted || hint == VideoCompressorHint::EncoderStopped)
        UpdateShareButtonImage();
}

// A menu that lists what is no longer so is closed; the next one lists the webcams as they are.
void CVideoControlsPanel::OnVideoInfoUpdate(VideoInfoHint)
{
    UpdateShareButtonState();
    // This runs inside the menu's own loop. EndMenu only makes TrackPopupMenu return 0;
    // ShowDeviceMenu then cleans up the menu and the table in its usual way.
    if (m_deviceMenu.Handle())
        ::EndMenu();
}

void CVideoControlsPanel::OnLayoutUpdate(VideoLayoutHint hint)
{
    // Refresh is the hint that OnSelectWebcam asks for, and it opens the webcam menu. Hints other
    // than these two change nothing here.
    if (hint == VideoLayoutHint::Refresh)
        ShowDeviceMenu();
    else if (hint == VideoLayoutHint::ControlsPlacement)
        LayoutButtons();
}

CVideoWindowLayoutHighResController* CVideoControlsPanel::GetLayout() const
{
    // Looked up at each call instead of being kept, so no pointer can outlive its controller.
    // Callers must be ready for null.
    return Manager().GetVideoWindowLayoutHighResController(false);
}

} // namespace CorvaneClient
