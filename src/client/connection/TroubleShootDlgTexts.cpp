// What the troubleshooting window says, and where.
#include "SharedViewCode/SharingHelpers.h"
#include "client/connection/TroubleShootDlg.h"
#include "controllers/ControllerManager.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controls/ControlSizing.h"
#include "controls/Layout.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/WindowHelpers.h"
#include "localisation/LocalizedString.h"
#include "models/sharing/MirrorDriverState.h"
#include "registrations/LayoutMetrics.h"
#include "resources/connection/ConnectionIds.h"

#include <algorithm>
#include <span>

namespace CorvaneClient
{

namespace
{
// The metrics are ScaledMetric values; the examples below use their plain numbers, without
// scaling.
constexpr ScaledMetric kMargin{10};
constexpr ScaledMetric kGap{6};
constexpr ScaledMetric kLineGap{2};
constexpr ScaledMetric kGroupCaptionHeight{18};
constexpr ScaledMetric kMinimumContentWidth{310};

// Only the wording of the capture label uses this number; changing it does not change how often
// the screen is captured.
constexpr int kScreenGrabsPerSecond = 4;
constexpr wchar_t kMirrorDriverNote[] = L"context: technical phrase; please do not translate 'mirror driver'";

// A control whose text does not depend on any model. The context goes to LoadLocalizedString with
// the English text and is empty where the wording needs no explanation.
struct FixedText
{
    int id;
    const wchar_t* english;
    const wchar_t* context = L"";
};

// The order does not matter here, because each text is set by control id. Texts that depend on a
// model are set separately in SetTextsAndLayout.
constexpr FixedText kFixedTexts[] = {
    {IDC_TROUBLE_WARNING, L"These are advanced settings. Changes made here can affect application performance."},
    {IDC_TROUBLE_CAPTURE_GROUP, L"Screen capture technology"},
    {IDC_TROUBLE_REDRAW_HOOKS, L"Enable \"redraw hooks\"",
     L"context: Windows only. 'redraw hooks' should not be translated, as it is a technical term used at Quelm and "
     L"only appears in a troubleshooting dialog"},
    {IDC_TROUBLE_MIRROR_DRIVER, L"Enable \"mirror driver\"",
     L"context: Windows only. 'mirror driver' should not be translated, as it is a technical term used at Quelm and "
     L"only appears in a troubleshooting dialog"},
    {IDC_TROUBLE_COLOR_GROUP, L"Sharing color quality"},
    {IDC_TROUBLE_FULL_COLOR, L"Share in full color"},
    {IDC_TROUBLE_OPTIMIZE_DESKTOP, L"Optimize desktop for sharing"},
    {IDC_TROUBLE_CONNECTION_GROUP, L"Connection"},
    {IDC_TROUBLE_PROXY, L"Proxy connection"},
    {IDC_TROUBLE_PICK_FASTEST, L"Pick fastest server"},
    {IDC_TROUBLE_INK_GROUP, L"Ink"},
    {IDC_TROUBLE_INK, L"Enable built-in ink"},
    {IDC_TROUBLE_AUDIO_GROUP, L"Audio"},
    {IDC_TROUBLE_ECHO_CANCELLATION, L"Enable \"echo cancellation\"",
     L"context: 'Echo cancellation' is an audio-related technical term that should be translated as a complete "
     L"phrase."},
    {IDC_TROUBLE_GAIN_CONTROL, L"Enable \"automatic gain control\"",
     L"context: 'Automatic Gain Control' is an audio-related technical term that should be translated as a complete "
     L"phrase."},
    {IDC_TROUBLE_AUTO_OPEN_MICS, L"Display the \"Automatically open microphones\" option",
     L"context: 'Automatically open microphones' is an existing UI string that should be directly included in any "
     L"translation, without alteration."},
    {IDOK, L"OK"},
    {IDCANCEL, L"Cancel"},
};

// A titled box with labels above options. The two lists are treated differently: labels wrap to
// the width they are given and disappear when empty, while options are placed whatever their text
// and set the least width of the content.
struct Group
{
    int box;
    std::vector<int> labels;
    std::vector<int> options;
};

// The order is the order on screen, from top to bottom. It also decides the split into two
// columns: kFirstOfSecondColumn counts entries of this table, so inserting or moving a group means
// checking that number too.
const Group kGroups[] = {
    {IDC_TROUBLE_CAPTURE_GROUP,
     {IDC_TROUBLE_CAPTURE_METHOD, IDC_TROUBLE_ACCELERATION, IDC_TROUBLE_MIRROR_STATUS},
     {IDC_TROUBLE_REDRAW_HOOKS, IDC_TROUBLE_MIRROR_DRIVER}},
    {IDC_TROUBLE_COLOR_GROUP, {}, {IDC_TROUBLE_FULL_COLOR, IDC_TROUBLE_OPTIMIZE_DESKTOP}},
    {IDC_TROUBLE_CONNECTION_GROUP,
     {IDC_TROUBLE_STARTING_SERVER, IDC_TROUBLE_FASTEST_SERVER, IDC_TROUBLE_TCP_PORT, IDC_TROUBLE_UDP_PORT},
     {IDC_TROUBLE_PROXY, IDC_TROUBLE_PICK_FASTEST}},
    {IDC_TROUBLE_INK_GROUP, {}, {IDC_TROUBLE_INK}},
    {IDC_TROUBLE_AUDIO_GROUP,
     {},
     {IDC_TROUBLE_ECHO_CANCELLATION, IDC_TROUBLE_GAIN_CONTROL, IDC_TROUBLE_AUTO_OPEN_MICS}},
};

std::wstring DescribeCaptureMethod(CaptureMethod method)
{
    switch (method)
    {
    case CaptureMethod::ScreenGrab:
        return FormatLocalized(L"Capturing screen %d times per second", kScreenGrabsPerSecond);
    case CaptureMethod::RedrawHooks:
        return LoadLocalizedString(L"Using RedrawHooks.dll");
    case CaptureMethod::MirrorDriver:
        return FormatLocalized(L"Using mirror driver %s", L"");
    // None leaves the switch and shares the final text with a value that matches no case, so the
    // label is not left blank.
    case CaptureMethod::None:
        break;
    }
    return LoadLocalizedString(L"Not currently presenting",
                               L"context: the participant is not sharing their screen at the moment");
}

// Builds one line for each shared display, such as "Using RedrawHooks.dll (display 1)", and joins
// the lines with a comma and a line break. The label can therefore be several lines high, which
// LayOut allows for by wrapping it.
std::wstring DescribeCapture()
{
    std::vector<std::wstring> lines;
    // The presenter can be null, so it is tested before its model is read.
    if (const CHostInfoPresenterController* presenter = g_pControllerManager->GetHostInfoPresenterController(false))
    {
        for (const SharedDisplay& display : presenter->GetModel().GetDisplays())
            lines.push_back(DescribeCaptureMethod(display.captureMethod) +
                            FormatLocalized(L" (display %d)", display.displayId));
    }
    // No presenter and a presenter without displays end alike, with the text for not presenting.
    return lines.empty() ? DescribeCaptureMethod(CaptureMethod::None) : Join(lines, L",\n");
}

std::wstring DescribeAcceleration(AccelerationMode mode)
{
    if (mode == AccelerationMode::On)
        return LoadLocalizedString(L"Hardware acceleration is enabled.",
                                   L"context: Hardware acceleration is being used.");
    if (mode == AccelerationMode::Off)
    {
        return LoadLocalizedString(L"Hardware acceleration is disabled.",
                                   L"context: Hardware acceleration is not being used.");
    }
    // Unknown is an expected state and is not logged. A value outside the handled ones is logged,
    // and both then read as unavailable.
    if (mode != AccelerationMode::Unknown)
        LogError(L"Hardware Accelerate state '%d' not handled in Troubleshooting dialog", mode);
    return LoadLocalizedString(L"Hardware acceleration is unavailable.",
                               L"context: Hardware acceleration cannot be used.");
}

// Being in a meeting counts as connected as well. Both label functions rely on this one test, so
// that the port, server and proxy controls agree on when the conference server counts.
bool IsConferenceServerConnected()
{
    const ConferenceServerState state =
        g_pControllerManager->GetConferenceServerConnectionController()->GetStateModel().GetConnectionState();
    return state == ConferenceServerState::Connected || state == ConferenceServerState::InMeeting;
}

// The room that a group needs for its caption and its options; labels wrap.
int MeasureGroup(CWindow dialog, const Group& group)
{
    const CWindow box = dialog.GetDlgItem(group.box);
    int width = GetTextWidthInWindow(box.GetText(), box);
    for (const int id : group.options)
    {
        // This resizes the option itself, and the width is read back from the window afterwards.
        // The texts must already be set, or the width would belong to the previous ones.
        SizeWindowToTextWidth(dialog.GetDlgItem(id));
        width = std::max<int>(width, dialog.GetDlgItem(id).GetWindowRect().Width());
    }
    return width;
}

void WrapLabel(CWindow label, int width)
{
    // The width has to be fixed before the text is measured, since it decides where the lines
    // break. The height of 0 is only a placeholder until SizeWindowToText runs.
    label.SetSize({width, 0});
    SizeWindowToText(label, true);
}

// Returns the bottom of the group's box.
int PlaceGroup(CWindow dialog, const Group& group, CPoint origin, int contentWidth)
{
    CLayoutColumn column;
    for (const int id : group.labels)
    {
        const CWindow label = dialog.GetDlgItem(id);
        // An empty label is hidden and kept out of the column, so it leaves no gap. The fastest
        // server line depends on this: UpdateServerLabels empties it when there is nothing to
        // show. Visibility is set on every pass, because the text can come back later.
        const bool shown = !label.GetText().empty();
        label.Show(shown);
        WrapLabel(label, contentWidth);
        if (shown)
            column.AddWindow(label);
    }
    for (const int id : group.options)
        column.AddWindow(dialog.GetDlgItem(id), kLineGap);

    // The content starts one margin in from the box and below its caption. The column returns the
    // height that the box is then built around.
    const int height = column.SetOrigin(origin.x + kMargin, origin.y + kGroupCaptionHeight, true);
    // The box is wider than its content by a margin on each side: a content width of 310 gives a
    // box of 330. Content 50 high gives a box of 18 + 50 + 6 = 74.
    const CRect box(origin, CSize(contentWidth + 2 * kMargin, kGroupCaptionHeight + height + kGap));
    dialog.GetDlgItem(group.box).MoveWindow(box);
    return box.bottom;
}

// Stacks the groups from `top` down; returns the bottom of the last.
int PlaceGroups(CWindow dialog, std::span<const Group> groups, CPoint origin, int contentWidth)
{
    // Each group starts one gap below the bottom of the one before, and the first one gap below
    // the origin. Without groups the result is the origin itself.
    int bottom = origin.y;
    for (const Group& group : groups)
        bottom = PlaceGroup(dialog, group, {origin.x, bottom + kGap}, contentWidth);
    return bottom;
}

// The groups that stand in the second column when one column is taller than the monitor.
constexpr std::size_t kFirstOfSecondColumn = 2;
} // namespace

// Redoes the whole window whenever the master server's data or state or the conference server's
// data changes. LayOut has to come last, because it measures the texts set before it and hides the
// labels they leave empty.
void CTroubleShootDlg::SetTextsAndLayout()
{
    SetText(LoadLocalizedString(L"Troubleshooting"));
    for (const FixedText& text : kFixedTexts)
        SetDlgItemText(text.id, LoadLocalizedString(text.english, text.context));
    SetDlgItemText(IDC_TROUBLE_CAPTURE_METHOD, DescribeCapture());
    SetDlgItemText(IDC_TROUBLE_ACCELERATION, DescribeAcceleration(m_sharing->GetAccelerationMode()));
    SetDlgItemText(IDC_TROUBLE_MIRROR_STATUS, GetMirrorDriverText());
    UpdateServerLabels();
    UpdateRouteLabels();
    LayOut();
}

void CTroubleShootDlg::UpdateServerLabels() const
{
    // These are the texts for no connection. The fastest server stays empty, which makes
    // PlaceGroup drop its line.
    std::wstring port = LoadLocalizedString(L"TCP port: N/A");
    std::wstring starting = LoadLocalizedString(L"Starting server:");
    std::wstring fastest;
    // Either connection is enough. The port and the server names are read from the models only
    // inside this branch, so values left from an earlier session are not shown as current.
    if (m_masterState->GetConnectionState() == MasterServerState::LoggedIn || IsConferenceServerConnected())
    {
        port = FormatLocalized(L"TCP port: %d", m_masterData->GetConnectedServerPort());
        starting +=
            g_pControllerManager->GetMasterServerConnectionController()->GetCommandModel().GetStartingServerName();
        if (m_masterData->IsConnectedToGCN())
            fastest = LoadLocalizedString(L"Fastest server:") + m_masterData->GetConnectedServerName();
    }
    SetDlgItemText(IDC_TROUBLE_TCP_PORT, port);
    SetDlgItemText(IDC_TROUBLE_STARTING_SERVER, starting);
    SetDlgItemText(IDC_TROUBLE_FASTEST_SERVER, fastest);
}

void CTroubleShootDlg::UpdateRouteLabels() const
{
    // A port of 0 stands for no UDP connection; it gives the N/A text and a disabled label.
    int udpPort = 0;
    // The master connection's proxy flag applies only until the conference server is connected;
    // then that connection's flag replaces it. With a proxy to the master server and a direct
    // conference connection, the box is unchecked.
    bool proxy = m_masterData->IsUsingProxy();
    if (IsConferenceServerConnected())
    {
        udpPort = m_conferenceData->GetUDPPort();
        proxy = m_conferenceData->IsUsingProxy();
    }
    SetDlgItemText(IDC_TROUBLE_UDP_PORT,
                   udpPort != 0 ? FormatLocalized(L"UDP port: %d", udpPort) : LoadLocalizedString(L"UDP port: N/A"));
    GetDlgItem(IDC_TROUBLE_UDP_PORT).Enable(udpPort != 0);
    CheckDlgButton(IDC_TROUBLE_PROXY, proxy);
}

// The checks run from the general to the particular: first whether the system supports the driver,
// then the state in the sharing settings, and only for Enabled the driver's own model. The first
// reason found is the one shown.
std::wstring CTroubleShootDlg::GetMirrorDriverText() const
{
    if (!IsMirrorDriverSupported())
    {
        return LoadLocalizedString(L"The operating system disabled the \"mirror driver.\"",
                                   L"context: Windows only. 'Operating System' should be translated as a technical "
                                   L"term; please do not translate 'mirror driver'");
    }

    switch (m_sharing->GetMirrorDriverState())
    {
    case MirrorDriverUse::MissedPixels:
        return LoadLocalizedString(L"The \"mirror driver\" is temporarily disabled.", kMirrorDriverNote);
    case MirrorDriverUse::RemoteDesktop:
        return LoadLocalizedString(L"Remote Desktop Connection disabled the \"mirror driver.\"",
                                   L"context: Windows only. '(MS Windows) Remote Desktop Connection' should be "
                                   L"translated as a technical term; please do not translate 'mirror driver'");
    case MirrorDriverUse::Enabled:
        if (!m_mirrorDriver || !m_mirrorDriver->IsDriverPresent())
            return LoadLocalizedString(L"The \"mirror driver\" is unavailable.", kMirrorDriverNote);
        // A missing connection is reported as a failure only while display zero is shared.
        // Otherwise the driver is described as available.
        if (!m_mirrorDriver->IsConnected() && IsDisplayZeroShared())
        {
            return LoadLocalizedString(
                L"The \"mirror driver\" is available, but the connection failed.",
                L"context: this is shown in the Troubleshooting dialog when there is no better explanation for why the "
                L"mirror driver is not working. Note that 'mirror driver' is a technical phrase; please do not "
                L"translate 'mirror driver'");
        }
        break;
    case MirrorDriverUse::Disabled:
        break;
    }
    return LoadLocalizedString(L"The \"mirror driver\" is available on the primary monitor.", kMirrorDriverNote);
}

// Tries one column beside the icon first and measures it by really placing the controls. Only if
// that is too tall are the groups placed again in two columns. The buttons come last in both
// cases, as their position depends on the final bottom and width.
void CTroubleShootDlg::LayOut() const
{
    int contentWidth = kMinimumContentWidth;
    int widestGroup = 0;
    for (const Group& group : kGroups)
        widestGroup = std::max(widestGroup, MeasureGroup(this, group));
    // The widest group is kept apart from the content width, because the two-column case may go
    // below the minimum of 310 but not below what the options need.
    contentWidth = std::max(contentWidth, widestGroup);
    int width = contentWidth + 2 * kMargin;

    const CWindow icon = GetDlgItem(IDC_TROUBLE_ICON);
    icon.SetPosition({kMargin, kMargin});
    int left = icon.GetRectInParent().right + kMargin;

    const CWindow warning = GetDlgItem(IDC_TROUBLE_WARNING);
    warning.SetPosition({left, kMargin});
    // The warning is as wide as a group's box, and its wrapped height decides where the first
    // group starts.
    WrapLabel(warning, width);
    const int top = warning.GetRectInParent().bottom;
    int bottom = PlaceGroups(this, kGroups, {left, top}, contentWidth);

    CLayoutRow buttons;
    buttons.AddWindow(GetDlgItem(IDOK), kGap, false, AutoSize::Button);
    buttons.AddWindow(GetDlgItem(IDCANCEL), kMargin, false, AutoSize::Button);
    CLayoutColumn corner;
    corner.AddLayout(buttons, kMargin, true);

    // On a small screen at a high resolution the groups in one column are taller than the monitor: they then stand
    // in two, from under the icon, each as wide as the widest group needs where the monitor has the room.
    const CRect work = GetWorkAreaOfPoint(GetWindowRect().CenterPoint());
    // The title bar and borders are the difference between window and client size, so the dialog's
    // size from an earlier layout does not matter. The work area is compared with client
    // coordinates only after subtracting them.
    const CSize frame = GetWindowRect().Size() - GetClientRect().Size();
    // With a work area 768 high and a frame of 30, the limit is 738. Groups ending at 680, with
    // two margins and a button block of 40, come to 740 and so go into two columns.
    if (bottom + 2 * kMargin + corner.GetSize().cy > work.Height() - frame.cy)
    {
        // Takes the outer margins and the gap from the width, halves the rest, then takes off the
        // two margins inside each box. A client width of 624 leaves (624 - 30 - 6) / 2 - 20 = 274
        // for each content.
        const int roomForTwo = (work.Width() - frame.cx - 3 * kMargin - kGap) / 2 - 2 * kMargin;
        // The content shrinks to the room there is, but not below the widest group, even if the
        // window then becomes wider than the monitor. With room for 274, a widest group of 250
        // gives 274 and one of 290 gives 290.
        contentWidth = std::max(std::min(contentWidth, roomForTwo), widestGroup);
        left = kMargin;
        // The second column starts after the first box and a gap: for a content width of 310 that
        // is 10 + 330 + 6 = 346.
        const int secondLeft = left + contentWidth + 2 * kMargin + kGap;
        // The warning stays beside the icon but is wrapped again to end level with the second
        // column, which can make it lower. Its bottom must therefore be read only after this.
        WrapLabel(warning, secondLeft + contentWidth + 2 * kMargin - warning.GetRectInParent().left);
        // The groups now begin under the icon instead of beside it, so they have to clear
        // whichever of the two reaches further down.
        const int belowWarning = std::max(warning.GetRectInParent().bottom, icon.GetRectInParent().bottom);
        const std::span<const Group> groups(kGroups);
        const int firstBottom =
            PlaceGroups(this, groups.first(kFirstOfSecondColumn), {left, belowWarning}, contentWidth);
        const int secondBottom =
            PlaceGroups(this, groups.subspan(kFirstOfSecondColumn), {secondLeft, belowWarning}, contentWidth);
        bottom = std::max(firstBottom, secondBottom);
        // Measured from the new left edge, so that left + width is again the right edge of the
        // boxes, as the button position below expects.
        width = secondLeft + contentWidth + 2 * kMargin - left;
    }
    // The button block ends one margin to the right of the boxes and starts one margin below the
    // lowest. It must be in place before the dialog is fitted to it.
    corner.SetOrigin(left + width + kMargin - corner.GetSize().cx, bottom + kMargin, true);
    corner.FitDialogToLayout(this);
    Invalidate();
}

} // namespace CorvaneClient
