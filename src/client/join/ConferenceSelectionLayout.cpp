// The texts, the system menu, the layout and the background of the meeting list. Pixels, in the client area.
#include "client/join/ConferenceSelectionDlg.h"

#include "client/shell/OnlineHelp.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/AutoJoinController.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/HelpMenuTexts.h"
#include "controllers/application/LanguageController.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/files/FileVersionController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controls/ControlPlacement.h"
#include "controls/ControlSizing.h"
#include "controls/LanguageNames.h"
#include "foundation/Log.h"
#include "framework/Handles.h"
#include "framework/WinApp.h"
#include "localisation/LocalizedString.h"
#include "localisation/MenuMnemonics.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/ProductConstants.h"
#include "resources/join/JoinIds.h"

namespace CorvaneClient
{
namespace
{
// Rebuilds what the meeting list shows whenever its texts change, then sizes and positions the
// window to fit. Translate drives it in a fixed order: menu and texts first, then control sizes
// from those texts, then the layout from those sizes, and last the background brush, which is a
// picture of the tab control at its final size. That brush and the themed flag are the state
// shared with OnCtlColor, which hands the picture to the controls standing on the tabs. The
// painting handlers keep the strip beside the tabs in the dialog's colour, and OnSysCommand
// answers the menu items built here.
constexpr ScaledMetric kMargin{15};
constexpr ScaledMetric kTop{15};
constexpr ScaledMetric kGap{10};
constexpr ScaledMetric kSmallGap{7};
constexpr ScaledMetric kButtonHeight{25};
constexpr ScaledMetric kEditRaise{3};       // an edit stands this much higher than the label beside it
constexpr ScaledMetric kLabelGap{5};        // from a right-aligned label to its field
constexpr ScaledMetric kServerButtonPad{3}; // the server button is this much larger than a button is high
constexpr ScaledMetric kTabStripMargin{18};
constexpr ScaledMetric kFallbackCaptionHeight{30};
constexpr int kLinkExtraWidth = 4;

// The controls that stand on the tab control, and take its themed background.
constexpr int kOnTabControls[] = {
    IDC_JOIN_PASSWORD_LABEL,      IDC_CREATE_AUTO_OPEN_MICS, IDC_JOIN_AUDIO_YES,       IDC_JOIN_AUDIO_NO,
    IDC_CREATE_SHARE_BRIDGE,      IDC_SELECT_TABS,           IDC_JOIN_MEETING_LABEL,   IDC_JOIN_AUDIO_QUESTION,
    IDC_CREATE_NAME_LABEL,        IDC_CREATE_PASSWORD_LABEL, IDC_CREATE_CONFIRM_LABEL, IDC_CREATE_BRIDGE_LABEL,
    IDC_CREATE_BRIDGE_CODE_LABEL, IDC_JOIN_FIND_INFO};
constexpr int kWhiteEdits[] = {IDC_JOIN_PASSWORD, IDC_CREATE_NAME, IDC_CREATE_PASSWORD, IDC_CREATE_CONFIRM,
                               IDC_CREATE_NO_PASSWORD};

// The global pointer is dereferenced unchecked, so the manager must exist before any method here
// that uses it runs.
CControllerManager& Manager()
{
    return *g_pControllerManager;
}

void MoveTo(CWindow control, int left, int top)
{
    control.SetPosition({left, top});
}

// Reads the control's current width, so the control must have its final size first. With a right
// edge of 183 and a width of 60 the control starts at 123.
void PlaceRightAligned(CWindow control, int right, int top)
{
    control.SetPosition({right - WidthOf(control), top});
}

// Changes only the horizontal edges and keeps the current top and bottom, so a control must be
// placed vertically before it is stretched.
void StretchBetween(CWindow control, int left, int right)
{
    const CRect rect = control.GetRectInParent();
    control.MoveWindow({left, rect.top, right, rect.bottom});
}

// The item's text after the last opening parenthesis, where some translations put the mnemonic.
std::wstring MnemonicSuffix(const std::wstring& text)
{
    // The last parenthesis counts, so brackets earlier in the text are skipped. "Help(&H)" gives "
    // (&H)" with a space put in front, and "Help" gives an empty string, which can be appended
    // without effect.
    const std::size_t open = text.rfind(L'(');
    return open == std::wstring::npos ? std::wstring() : L" " + text.substr(open);
}

// Any failure on the way, be it the folder, the library or the function, counts as not themed, and
// the dialog then uses its default colours.
bool IsThemed()
{
    wchar_t folder[MAX_PATH] = {};
    if (!GetSystemDirectoryW(folder, MAX_PATH))
        return false;
    // The full path makes the loader take the library from the system folder instead of searching
    // for it. The handle lives until the function returns, so the library is still loaded when the
    // function pointer is called.
    const CModuleHandle theme(LoadLibraryW((std::wstring(folder) + L"\\UxTheme.dll").c_str()));
    if (!theme)
        return false;
    const auto isAppThemed = reinterpret_cast<BOOL(WINAPI*)()>(GetProcAddress(theme, "IsAppThemed"));
    return isAppThemed && isAppThemed();
}
} // namespace

// Can run again at each change of texts, because every step starts from the present state. The
// order matters: SizeControlsToTexts measures what SetTexts wrote, LayOut reads those widths and
// heights, and UpdateBackgroundBrush pictures the tab control in the size that LayOut gave it.
void CConferenceSelectionDlg::Translate()
{
    BuildSystemMenu();
    SetTexts();
    SizeControlsToTexts();
    LayOut();
    LogTrace(L"Entering DrawTab From CConferenceSelectionDlg::Translate");
    DrawTab();
    MaybeSetPortalUserName();
    UpdateBackgroundBrush();
    m_toolTip.UpdateTipText(GetLearnAboutMenuText(), m_whatsNewLink);
    LogTrace(L"Entering Invalidate From CConferenceSelectionDlg::Translate");
    // ResizeWindow can move the window without a repaint, so the whole client area is marked for
    // painting here.
    Invalidate();
}

void CConferenceSelectionDlg::BuildSystemMenu()
{
    // TRUE throws away the window's changed copy of the system menu and goes back to the default
    // one. Without this, each translation would append another set of items. That call returns no
    // usable handle, hence the second call, with FALSE, to get a fresh copy to modify.
    GetSystemMenu(*this, TRUE);
    const HMENU menu = GetSystemMenu(*this, FALSE);
    const std::wstring about = FormatLocalized(L"About %s", kProductName);
    if (!about.empty())
    {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        // The text goes in with its placeholder so that LocalizeMenu can work on it below. The
        // finished text with the product name replaces it at the end of the method.
        AppendMenuW(menu, MF_STRING, ID_SYSTEM_ABOUT, L"About %s");
    }
    // A meeting-room client gets no language submenu.
    if (Manager().GetApplicationStateModel().GetClientMode() != ClientMode::MeetingRoom)
    {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        const HMENU holder = LoadMenuW(GetProgramModule(), MAKEINTRESOURCEW(IDR_SELECTION_SYSTEM_MENU));
        const HMENU languages = GetSubMenu(holder, 0);
        // The submenu from the resource serves only as a container: its own items go before the
        // languages are added. Deleting at position 0 until none is left avoids skipping items as
        // the rest move up.
        while (GetMenuItemCount(languages) > 0)
            DeleteMenu(languages, 0, MF_BYPOSITION);
        const LANGID current = Manager().GetLanguageController()->GetModel().GetLanguageId();
        const auto list = CLanguageInfo::GetLanguages();
        for (int position = 0; position < static_cast<int>(list.size()); ++position)
        {
            const LanguageDisplayName name = GetLanguageDisplayName(MAKELCID(list[position].id, SORT_DEFAULT));
            UINT flags = MF_STRING | (name.supported ? 0 : MF_DISABLED | MF_GRAYED);
            if (list[position].id == current)
                flags |= MF_CHECKED;
            // The command id carries the position in the language list: the third language has
            // ID_SYSTEM_FIRST_LANGUAGE + 2. OnSysCommand subtracts the base again and
            // ChooseLanguage indexes the same list, so both sides must keep the list's order.
            AppendMenuW(languages, flags, ID_SYSTEM_FIRST_LANGUAGE + position, name.name.c_str());
        }
        // DestroyMenu also destroys the submenus still attached. Detaching this one first keeps it
        // alive, and the system menu takes it over when it is appended as a popup.
        RemoveMenu(holder, 0, MF_BYPOSITION);
        DestroyMenu(holder);
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(languages), LoadLocalizedString(L"Language").c_str());
    }
    AppendMenuW(menu, MF_STRING, ID_SYSTEM_HELP, LoadLocalizedString(L"Help").c_str());
    LocalizeMenu(menu);

    if (!about.empty())
    {
        wchar_t localised[256] = {};
        // Read back after LocalizeMenu, because only the item's text as it stands then may carry a
        // mnemonic in brackets. That suffix is added to the text that already holds the product
        // name.
        GetMenuStringW(menu, ID_SYSTEM_ABOUT, localised, static_cast<int>(std::size(localised)), MF_BYCOMMAND);
        const std::wstring text = about + MnemonicSuffix(localised);
        ModifyMenuW(menu, ID_SYSTEM_ABOUT, MF_BYCOMMAND | MF_STRING, ID_SYSTEM_ABOUT, text.c_str());
    }
}

void CConferenceSelectionDlg::SetTexts()
{
    SetText(kProductSoftwareName);
    const std::pair<int, std::wstring> texts[] = {
        {IDC_SELECT_NAME_LABEL, LoadLocalizedString(L"Your name:")},
        {IDC_JOIN_MEETING_LABEL, LoadLocalizedString(L"Meeting name:")},
        {IDC_CREATE_NAME_LABEL, LoadLocalizedString(L"Meeting name:")},
        {IDC_JOIN_PASSWORD_LABEL, LoadLocalizedString(L"Password:")},
        {IDC_CREATE_PASSWORD_LABEL, LoadLocalizedString(L"Password:")},
        {IDC_JOIN_FIND_INFO, LoadLocalizedString(L"How can I find this information?")},
        {IDC_SELECT_WHATS_NEW, GetWhatsInProductMenuText()},
        {IDC_JOIN_AUDIO_QUESTION, LoadLocalizedString(L"Do you want to use your computer for meeting audio?")},
        {IDC_JOIN_AUDIO_YES, LoadLocalizedString(L"Yes")},
        {IDC_JOIN_AUDIO_NO, LoadLocalizedString(L"No")},
        {IDC_JOIN_BUTTON, LoadLocalizedString(L"Join Meeting")},
        {IDC_JOIN_KNOCK,
         LoadLocalizedString(L"Knock to Join...", L"context: button text; used to initiate a 'Knock to Join' request")},
        {IDC_CREATE_CONFIRM_LABEL, LoadLocalizedString(L"Confirm password:")},
        {IDC_CREATE_AUTO_OPEN_MICS,
         LoadLocalizedString(L"Automatically open microphones", L"context: microphones of participants who join the "
                                                                L"meeting will be activated(un-muted) automatically")},
        {IDC_CREATE_BUTTON, LoadLocalizedString(L"Create New Meeting")},
        {IDC_SELECT_HELP, LoadLocalizedString(L"Help")},
        {IDC_SELECT_PRIVACY, LoadLocalizedString(L"Privacy Policy")},
        {IDC_CREATE_SHARE_BRIDGE, LoadLocalizedString(L"Share Voice Bridge details with other users")},
        {IDC_CREATE_BRIDGE_CODE_LABEL,
         LoadLocalizedString(L"Voice Bridge Code:  ", L"context: space at end is deliberate for spacing between this "
                                                      L"word, and the conference code that follows it")},
        {IDC_CREATE_BRIDGE_LABEL,
         LoadLocalizedString(L"Voice Bridge:  ", L"context: space at end is deliberate in English to separate these "
                                                 L"words from the voice bridge details that come after this string")},
    };
    for (const auto& [id, text] : texts)
        SetDlgItemText(id, text);
    // Written only while no server name is known, so a translation leaves any other status text as
    // it is.
    if (Manager().GetMasterServerConnectionController()->GetDataModel().GetConnectedServerName().empty())
        SetDlgItemText(IDC_SELECT_SERVER_STATUS, LoadLocalizedString(L" Not connected to a server"));
    // The placeholder is renewed only while it is on show, and not for a one-touch share.
    if (!Manager().GetOneTouchShareController()->GetModel().IsOneTouchShare() && m_noPassword.IsVisible())
        m_noPassword.SetText(LoadLocalizedString(L"<no password>"));

    // With a single tab, index 0 stands for whichever page exists, so it takes the create title in
    // create-only mode. Index 1 exists only when there are two tabs.
    const bool createOnly = m_tabMode == TabMode::CreateOnly;
    m_tabs.SetItemText(0, LoadLocalizedString(createOnly ? L"Create New Meeting" : L"Join Meeting"));
    if (m_tabs.GetItemCount() > 1)
        m_tabs.SetItemText(1, LoadLocalizedString(L"Create New Meeting"));
}

// Must follow SetTexts and precede LayOut, which derives its columns from these widths. Controls
// left out here, such as the edit fields, get their width from LayOut.
void CConferenceSelectionDlg::SizeControlsToTexts()
{
    for (const int id : {IDC_SELECT_NAME_LABEL, IDC_JOIN_MEETING_LABEL, IDC_JOIN_PASSWORD_LABEL, IDC_JOIN_FIND_INFO,
                         IDC_JOIN_AUDIO_QUESTION, IDC_SELECT_SERVER_STATUS, IDC_CREATE_NAME_LABEL,
                         IDC_CREATE_PASSWORD_LABEL, IDC_CREATE_CONFIRM_LABEL, IDC_SELECT_PRIVACY,
                         IDC_CREATE_BRIDGE_CODE_LABEL, IDC_CREATE_BRIDGE_LABEL, IDC_SELECT_WHATS_NEW})
        SizeWindowToText(GetDlgItem(id), false);
    for (const int id : {IDC_JOIN_BUTTON, IDC_JOIN_KNOCK, IDC_CREATE_BUTTON, IDC_SELECT_HELP})
        SizeButtonToText(GetDlgItem(id));
    for (const int id : {IDC_JOIN_AUDIO_YES, IDC_JOIN_AUDIO_NO, IDC_CREATE_AUTO_OPEN_MICS, IDC_CREATE_SHARE_BRIDGE})
        SizeWindowToTextWidth(GetDlgItem(id));
}

// Works from top to bottom in one pass. Both pages start at the same height, y3, and share the tab
// control and the button row. Each page has its own label column, x for joining and xc for
// creating. The right edge and the bottom of the pages are gathered on the way, and the fields,
// the buttons and the window are fitted to them afterwards.
void CConferenceSelectionDlg::LayOut()
{
    const auto item = [this](int id) { return GetDlgItem(id); };
    const auto w = [&](int id) { return WidthOf(item(id)); };
    const auto h = [&](int id) { return HeightOf(item(id)); };

    // The name and the link above the tabs.
    MoveTo(item(IDC_SELECT_NAME_LABEL), kMargin, kTop);
    const int x1 = kMargin + w(IDC_SELECT_NAME_LABEL);
    MoveTo(m_userName, x1, kTop - kEditRaise);
    // The portal name takes the same place as the edit field for the user's name.
    MoveTo(item(IDC_SELECT_PORTAL_NAME), x1, kTop);
    int y = std::max(kTop + h(IDC_SELECT_NAME_LABEL), BottomOf(m_userName)) + kGap;
    MoveTopEdgeTo(m_whatsNewLink, y - kEditRaise);
    const int y2 = y + h(IDC_SELECT_WHATS_NEW) + kGap / 4;
    // The tab control starts at y2, and the four gaps leave room for its row of tabs above the
    // first line of a page.
    const int y3 = y2 + 4 * kGap;

    // The join page.
    const int x = std::max(w(IDC_JOIN_MEETING_LABEL), w(IDC_JOIN_PASSWORD_LABEL)) + w(IDC_SELECT_LOGO) + 3 * kMargin;
    MoveTo(m_logo, 2 * kMargin, y3);
    PlaceRightAligned(item(IDC_JOIN_MEETING_LABEL), x, y3);
    MoveTo(m_meetings, x + kLabelGap, y3 - kEditRaise);
    const int y4 = std::max(y3 + h(IDC_JOIN_MEETING_LABEL), BottomOf(m_meetings)) + kGap;
    PlaceRightAligned(item(IDC_JOIN_PASSWORD_LABEL), x, y4);
    MoveTo(m_joinPassword, x + kLabelGap, y4 - kEditRaise);
    // SizeControlsToTexts sets the link back to the width of its text in each translation, so the
    // extra width does not add up.
    m_findInformationLink.SetSize({w(IDC_JOIN_FIND_INFO) + kLinkExtraWidth, h(IDC_JOIN_FIND_INFO)});
    MoveTo(m_findInformationLink, x + kLabelGap, y4 + kGap + h(IDC_JOIN_PASSWORD));
    // This is the left edge of the meeting label, so the audio question lines up with it.
    const int questionLeft = x - w(IDC_JOIN_MEETING_LABEL);
    const int y5 = BottomOf(m_findInformationLink) + 2 * kGap;
    MoveTo(item(IDC_JOIN_AUDIO_QUESTION), questionLeft, y5);
    const int y6 = y5 + h(IDC_JOIN_AUDIO_QUESTION) + kGap / 2;
    MoveTo(item(IDC_JOIN_AUDIO_YES), questionLeft + kMargin, y6);
    const int y7 = y6 + h(IDC_JOIN_AUDIO_YES) + kGap / 2;
    MoveTo(item(IDC_JOIN_AUDIO_NO), questionLeft + kMargin, y7);
    int pageBottom = y7 + h(IDC_JOIN_AUDIO_NO) + kGap;

    // The create page. Its voice-bridge rows may make it the taller one.
    const bool bridge = IsVoiceBridgeWanted();
    std::vector<CWindow> labels = {item(IDC_CREATE_NAME_LABEL), item(IDC_CREATE_PASSWORD_LABEL),
                                   item(IDC_CREATE_CONFIRM_LABEL)};
    // The bridge labels count only when their rows are wanted. Otherwise hidden labels could push
    // the create fields to the right.
    if (bridge)
        labels.insert(labels.end(), {item(IDC_CREATE_BRIDGE_LABEL), item(IDC_CREATE_BRIDGE_CODE_LABEL)});
    const int xc = WidestOf(labels) + w(IDC_SELECT_LOGO) + 3 * kMargin;
    // Returns the lower of the two bottoms, without a gap. With a top of 100, a label 13 high and
    // an edit 21 high, the edit stands at 97 and ends at 118. The row returns 118, and with the
    // small gap of 7 the next one starts at 125.
    const auto placeRow = [&](int labelId, CWindow field, int top) {
        PlaceRightAligned(item(labelId), xc, top);
        MoveTo(field, xc + kLabelGap, top - kEditRaise);
        return std::max(top + h(labelId), BottomOf(field));
    };
    int yc = placeRow(IDC_CREATE_NAME_LABEL, m_createName, y3) + kSmallGap;
    // Placed before yc moves on, so the placeholder lies exactly where the password field of the
    // same row goes.
    MoveTo(m_noPassword, xc + kLabelGap, yc - kEditRaise);
    yc = placeRow(IDC_CREATE_PASSWORD_LABEL, m_createPassword, yc) + kSmallGap;
    yc = placeRow(IDC_CREATE_CONFIRM_LABEL, m_confirmPassword, yc) + kSmallGap;
    // Starts with the texts of the join page, and the optional create rows may widen it. The
    // fields are left out because they are stretched to this edge below: counting them would feed
    // an earlier layout's width into the next and keep the window from shrinking.
    int rightmost = std::max({RightOf(m_findInformationLink), RightOf(item(IDC_JOIN_AUDIO_QUESTION)),
                              RightOf(item(IDC_JOIN_AUDIO_YES)), RightOf(item(IDC_JOIN_AUDIO_NO))});
    if (IsAutoOpenMicsWanted())
    {
        MoveTo(item(IDC_CREATE_AUTO_OPEN_MICS), xc + kLabelGap, yc);
        rightmost = std::max(rightmost, RightOf(item(IDC_CREATE_AUTO_OPEN_MICS)));
        pageBottom = std::max(pageBottom, BottomOf(item(IDC_CREATE_AUTO_OPEN_MICS)) + kGap);
    }
    if (bridge)
    {
        MoveTo(item(IDC_CREATE_SHARE_BRIDGE), w(IDC_SELECT_LOGO) + 3 * kMargin - 2 * kLabelGap, yc + kSmallGap);
        rightmost = std::max(rightmost, RightOf(item(IDC_CREATE_SHARE_BRIDGE)));
        const int yb =
            placeRow(IDC_CREATE_BRIDGE_LABEL, m_bridgeNumber, BottomOf(item(IDC_CREATE_SHARE_BRIDGE)) + kGap);
        // The larger of the two values keeps the button row below the taller page, so switching
        // tabs does not move the buttons.
        pageBottom = std::max(pageBottom, placeRow(IDC_CREATE_BRIDGE_CODE_LABEL, m_bridgeCode, yb + kSmallGap) + kGap);
    }

    // The fields reach the right edge of the widest text.
    const int r = rightmost;
    StretchBetween(m_userName, x1, r);
    StretchBetween(item(IDC_SELECT_PORTAL_NAME), x1, r);
    MoveRightEdgeTo(m_whatsNewLink, r);
    StretchBetween(m_meetings, x + kLabelGap, r);
    StretchBetween(m_joinPassword, x + kLabelGap, r);
    for (const CWindow field : {CWindow(m_createName), CWindow(m_createPassword), CWindow(m_noPassword),
                                CWindow(m_confirmPassword), CWindow(m_bridgeNumber), CWindow(m_bridgeCode)})
        StretchBetween(field, xc + kLabelGap, r);

    const int yButtons = pageBottom + kGap;
    for (CWindow button : {CWindow(m_joinButton), CWindow(m_createButton), CWindow(m_knockButton)})
        button.SetSize({WidthOf(button), kButtonHeight});
    // Join and create share one spot, as they belong to different pages.
    PlaceRightAligned(m_joinButton, r, yButtons);
    PlaceRightAligned(m_createButton, r, yButtons);
    MoveTo(m_knockButton, 2 * kMargin, yButtons);
    m_tabs.MoveWindow({kMargin, y2, r + 2 * kGap, yButtons + kButtonHeight + 2 * kGap});

    // Below the tabs: the privacy link, the server and help.
    const int yFooter = yButtons + kButtonHeight + 3 * kGap;
    const bool serviceMode = Manager().GetMasterServerConnectionController()->GetDataModel().IsAccountMode();
    // Out of account mode the link is hidden and takes no room: the server row then starts at
    // yFooter itself. In account mode it moves down by the link's height and a small gap.
    m_privacyLink.Show(serviceMode);
    MoveTo(m_privacyLink, kMargin, yFooter);
    const int yServer = serviceMode ? yFooter + h(IDC_SELECT_PRIVACY) + kSmallGap : yFooter;
    const int side = kButtonHeight + kServerButtonPad;
    m_serverButton.MoveWindow({kMargin, yServer, kMargin + side, yServer + side});
    const CWindow status = item(IDC_SELECT_SERVER_STATUS);
    // Centres the text on the server button. With a button side of 28 and a text 13 high, the
    // integer halves are 14 and 6, so the text starts 8 below the button's top.
    MoveTo(status, kMargin + side + kLabelGap, yServer + side / 2 - HeightOf(status) / 2);
    m_helpButton.SetSize({WidthOf(m_helpButton), kButtonHeight});
    PlaceRightAligned(m_helpButton, r + 2 * kGap, yServer);
    // The window's size counts the caption and no frame: its margins right of the tabs and below the server button
    // are what the frame leaves of a margin and a half and of a gap.
    ResizeWindow(
        {r + 2 * kGap + 3 * kMargin / 2, yServer + side + kGap + GetScaledCaptionHeight(kFallbackCaptionHeight)});
}

// The window keeps the stored top-left corner, or is centred where nothing is stored yet; the window-position model
// moves it there.
void CConferenceSelectionDlg::ResizeWindow(CSize size)
{
    CWindowPositionController& positions = *Manager().GetWindowPositionController();
    const CRect stored = positions.GetModel().GetStoredWindowRect(WindowKind::ConferenceList);
    const CRect rect(GetPlacedRect(stored, size).TopLeft(), size);
    // While an automatic join is pending the window is moved directly, and the window-position
    // model is not told of the new rectangle.
    if (Manager().GetAutoJoinController()->GetModel().IsAutoJoinPending())
        return MoveWindow(rect, false);
    positions.HandleSetWindowPos(WindowKind::ConferenceList, rect, IsZoomed());
    // The model may leave the window at another size than the layout needs, so the size is checked
    // and set here if it differs.
    if (GetWindowRect().Size() != rect.Size())
        MoveWindow(rect, false);
}

void CConferenceSelectionDlg::OnSysCommand(UINT command)
{
    // Windows uses the low four bits of a system command itself, so they are masked off before
    // comparing with the fixed ids. Language ids follow one another and can differ in just those
    // bits, so their range check further down uses the unmasked command.
    const UINT masked = command & 0xFFF0;
    const int languages = static_cast<int>(CLanguageInfo::GetLanguages().size());
    if (masked == ID_SYSTEM_ABOUT)
    {
        CWindowPositionController& positions = *Manager().GetWindowPositionController();
        positions.RestoreWindowOnDisplay(WindowKind::About, WindowKind::ConferenceList, false);
        positions.HandleSetWindowVisible(WindowKind::About, true);
    }
    else if (masked == ID_SYSTEM_HELP)
    {
        OpenHelp();
    }
    else if (masked == SC_CLOSE)
    {
        const bool idle = Manager().GetMasterServerConnectionController()->GetCommandModel().GetCommand() ==
                          MasterServerCommand::None;
        // Closing is ignored while the server choice is open or a command to the master server is
        // running. The return also skips the state change at the end of the method.
        if (m_serverSelection->IsVisible() || !idle)
            return;
        // Close does not go on to the default handling: it sets the exit state, and the call at
        // the end lets the application act on it.
        Manager().GetExitController()->SetExitState(ExitCode::Quit);
    }
    else if (command >= ID_SYSTEM_FIRST_LANGUAGE && command < ID_SYSTEM_FIRST_LANGUAGE + UINT(languages))
    {
        // The upper bound is exclusive: with 20 languages the offsets 0 to 19 pass, and each is a
        // valid index into the list.
        ChooseLanguage(static_cast<int>(command - ID_SYSTEM_FIRST_LANGUAGE));
    }
    else
    {
        Default();
    }
    Manager().TriggerPossibleMajorStateChangeSafe();
}

// Without a server, only a translation that is already on this computer can be chosen.
void CConferenceSelectionDlg::ChooseLanguage(int index)
{
    const bool connected = Manager().GetMasterServerConnectionController()->GetStateModel().GetConnectionState() ==
                           MasterServerState::LoggedIn;
    const LanguageEntry& language = CLanguageInfo::GetLanguages()[index];
    // The status of the translation's file decides, so one that is present but out of date does
    // not count. English is exempt from this test and can be chosen without a server.
    const bool present = Manager().GetFileVersionController()->GetModel().GetUpToDateStatus(
                             LanguageFile(language.id)) == FileStatus::UpToDate;
    if (!connected && index != CLanguageInfo::GetEnglishIndex() && !present)
    {
        const std::wstring text = FormatLocalized(
            L"You can switch to that language only when %s software is connected to a server.", kProductName);
        MessageBoxW(*this, text.c_str(), LoadLocalizedString(L" Not connected to a server").c_str(),
                    MB_OK | MB_ICONWARNING);
        return;
    }
    Manager().GetLanguageController()->ChangeLanguage(index);
}

void CConferenceSelectionDlg::UpdateBackgroundBrush()
{
    LogTrace(L"Entering UpdateBackgroundBrush");
    m_themed = IsThemed();
    // Dropped before the theme is looked at, so after a change to an unthemed display no old
    // picture is left and OnCtlColor falls back to the default.
    m_backgroundBrush.Reset();
    if (m_themed)
    {
        const CSize size = m_tabs.GetWindowRect().Size();
        CAutoDC screen(m_tabs);
        CAutoCompatibleDC memory(screen);
        // Made compatible with the tab control's own DC: a new memory DC holds a monochrome
        // bitmap, and a bitmap made from it would lose the colours.
        CBitmap picture(CreateCompatibleBitmap(screen, size.cx, size.cy));
        {
            CAutoSelectObject selection(memory, picture);
            // The tab control paints itself, background included, into the bitmap. The inner scope
            // then takes the bitmap out of the DC before a brush is made from it.
            m_tabs.Send(WM_PRINTCLIENT, memory.Handle(), PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
        }
        m_backgroundBrush = CBrush(CreatePatternBrush(picture));
    }
    LogTrace(L"Exiting UpdateBackgroundBrush");
}

HBRUSH CConferenceSelectionDlg::OnCtlColor(CDC dc, HWND control)
{
    const int id = GetDlgCtrlID(control);
    // A disabled or read-only edit asks for its colours as a static control does and would get the
    // dialog's face colour, so these fields are given white whatever their state. The stock brush
    // belongs to the system and must not be deleted.
    if (std::ranges::find(kWhiteEdits, id) != std::end(kWhiteEdits))
        return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    if (!m_themed || !m_backgroundBrush || std::ranges::find(kOnTabControls, id) == std::end(kOnTabControls))
        return reinterpret_cast<HBRUSH>(Default());

    // The brush holds a picture of the whole tab control, so its origin is shifted to make each
    // control show the part that lies behind it. For a control at (40, 60) on the tabs the origin
    // becomes (-40, -60), and the control's top-left pixel shows pixel (40, 60) of the picture.
    const CPoint origin = m_tabs.ScreenToClient(CWindow(control).GetWindowRect().TopLeft());
    SetBkMode(dc, TRANSPARENT);
    SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
    // The dialog keeps ownership of the brush, which has to stay alive while controls paint with
    // it.
    return m_backgroundBrush.Get();
}

// The strip beside the tabs shows the dialog's face, not the tab control's.
void CConferenceSelectionDlg::DrawTab()
{
    const int count = m_tabs.GetItemCount();
    if (count <= 0)
        return;
    CRect last;
    m_tabs.Send(TCM_GETITEMRECT, count - 1, &last);
    const CRect tabs = m_tabs.GetRectInParent();
    // The item's rectangle is relative to the tab control, so the control's position in the dialog
    // is added. With the control at 15, the last tab ending at 200 and an unscaled margin of 18,
    // the strip starts at 233. It is empty when the tabs reach the right edge, and nothing is
    // drawn.
    const CRect strip(tabs.left + last.right + kTabStripMargin, tabs.top, tabs.right, tabs.top + last.bottom);
    if (strip.IsRectEmpty())
        return;
    CAutoDC dc(*this);
    CDC(dc).FillSolidRect(strip, GetSysColor(COLOR_BTNFACE));
}

void CConferenceSelectionDlg::OnPaint()
{
    // DrawTab paints through a DC of its own and leaves the update region alone, so Default still
    // finds the area to paint and validates it. The second call restores the strip where the
    // default painting has covered it.
    DrawTab();
    Default();
    DrawTab();
}

bool CConferenceSelectionDlg::OnEraseBkgnd(CDC)
{
    // The default handler erases first and the strip is filled after it, as the other order would
    // wipe it out. Returning true tells Windows that the background is done.
    Default();
    DrawTab();
    return true;
}

} // namespace CorvaneClient
