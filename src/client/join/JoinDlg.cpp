/*
 * Asks for what a participant must give to enter a meeting, then makes the join. OnInitDialog
 * fills the fixed controls, lets a link's name or password start an automatic OK, and builds and
 * places the rows that depend on the meeting. OnOK stores the user's details and calls Join, which
 * hands password, audio choice and owner key to the controllers before it asks the server to join;
 * the dialog ends once the connection state is InMeeting, and otherwise stays open for another
 * try. A loaded language or a late need for a password runs the layout again, which rebuilds the
 * extra fields, so typed text is saved around it.
 */
#include "client/join/JoinDlg.h"

#include "client/meetingroom/CorvaneCommunicationWnd.h"
#include "client/shell/ClientApp.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/AutoJoinController.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/LanguageController.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/files/FileTransferController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controls/ControlPlacement.h"
#include "controls/ControlSizing.h"
#include "foundation/Log.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ShownText.h"
#include "localisation/LocalizedString.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/ProductConstants.h"
#include "resources/join/JoinIds.h"

namespace CorvaneClient
{
namespace
{
constexpr UINT_PTR kAutoSubmitTimer = 1;
constexpr UINT kAutoSubmitDelayMs = 100;
constexpr int kMaxFieldLength = 64;
constexpr int kOwnerKeyDigits = 10; // of a 32-bit number
constexpr int kLabelPadding = 4;
constexpr int kRowSpacing = 10;
constexpr ScaledMetric kFieldGap{4};
constexpr int kLabelDrop = 3; // a label stands this much lower than the field beside it
constexpr int kCheckBoxWidening = 10;
constexpr int kCheckBoxIndent = 2;
constexpr int kLinkGap = 5;
constexpr int kButtonGap = 8;
constexpr int kRightMargin = 16;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
// WS_EX_NOPARENTNOTIFY keeps the edits from sending WM_PARENTNOTIFY to the dialog when they are
// created or destroyed, which happens again with each rebuilt layout.
constexpr DWORD kEditExStyle = WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY;

// Dereferences the global without a check, so the controller manager must exist before the dialog
// does and outlive it.
CControllerManager& Manager()
{
    return *g_pControllerManager;
}

IConferenceInfoModel& Meeting()
{
    return Manager().GetConferenceInfoController()->GetModel();
}

IMasterServerConnectionDataModel& MasterData()
{
    return Manager().GetMasterServerConnectionController()->GetDataModel();
}

// Decides between the two forms of the dialog: with a portal name the user fields are read-only
// texts, without one they are edit boxes.
bool HasPortalUserName()
{
    return !MasterData().GetPortalUserName().empty();
}

bool IsPartnerJoining()
{
    return Manager().GetVardelIntegrationController()->GetModel().GetIntegrationMode() == IntegrationMode::Join;
}

std::wstring FieldLabel(const std::wstring& name)
{
    return name + L":";
}

// Nothing for a text that is not a whole 32-bit number.
std::optional<std::uint32_t> ParseOwnerKey(const std::wstring& text)
{
    // The digit test comes first because wcstoull would also take leading blanks and a sign, and
    // would turn "-1" into a huge number. ES_NUMBER on the box does not replace it, since text can
    // be pasted.
    if (text.empty() || text.size() > kOwnerKeyDigits ||
        !std::ranges::all_of(text, [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
        return std::nullopt;
    // Ten digits are at most 9999999999, which fits 64 bits, so the conversion cannot overflow and
    // the range check below is exact: "4294967295" is accepted, "4294967296" is not. Leading zeros
    // do no harm: "0000000042" gives 42.
    const unsigned long long key = std::wcstoull(text.c_str(), nullptr, 10);
    if (key > UINT32_MAX)
        return std::nullopt;
    return static_cast<std::uint32_t>(key);
}
} // namespace

// The meeting's owner is not known before the join, and no model holds whether the meeting has one: so every meeting
// that this dialog joins offers the row, and an empty box keeps the key that the client stored.
bool CJoinDlg::HasOwnerKeyRow()
{
    return Meeting().GetOwnerID() == 0;
}

CJoinDlg::CJoinDlg(CWindow parent) : CDialog(IDD_JOIN, parent)
{
    Bind(IDC_JOIN_NAME, m_nameEdit);
    Bind(IDC_JOIN_DLG_PASSWORD, m_passwordEdit);
    Bind(IDC_JOIN_PICTURE, m_picture);
    Bind(IDC_JOIN_SAME_ROOM_LINK, m_sameRoomLink);
    On<WM_DESTROY>(&CJoinDlg::OnDestroy);
    On<WM_CLOSE>(&CJoinDlg::OnClose);
    // Timers with another id go on to the default handling.
    On<WM_TIMER>([this](UINT_PTR id) {
        if (id == kAutoSubmitTimer)
            OnAutoSubmitTimer();
        else
            Default();
    });
    // The link only explains; the help that it stands for is the room question's text itself.
    OnCommand(IDC_JOIN_SAME_ROOM_LINK, STN_CLICKED, [] {});
}

// The order matters. ApplyAutoJoin writes into controls that FillFixedFields has prepared, and
// FillUserFields needs the user rows that LocalizeAndLayout creates. The observers are subscribed
// last, because a language update lays the dialog out again.
bool CJoinDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    LOGFONTW linkFont = GetLogFont(GetFont());
    linkFont.lfUnderline = TRUE;
    m_linkFont = CFont(CreateFontIndirectW(&linkFont));
    m_sameRoomLink.SetLinkFont(m_linkFont);
    FillFixedFields();
    ApplyAutoJoin();
    if (Manager().GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom)
        BringToFront();
    LocalizeAndLayout();
    FillUserFields();

    m_fileTransfer.Subscribe(Manager().GetFileTransferController(), NotifyNow::Yes);
    m_language.Subscribe(Manager().GetLanguageController(), NotifyNow::Yes);
    if (CClientApp::LoadGdiplus())
        m_picture.SetImageId(IDB_JOIN_PICTURE);

    // With a name already filled in, the password is what remains to be typed. Returning false
    // tells the dialog manager that the focus has been set; returning true would move it to the
    // first control.
    if (Meeting().IsPasswordProtected() && m_nameEdit.GetTextLength() > 0)
    {
        GotoDlgCtrl(m_passwordEdit);
        return false;
    }
    return true;
}

// Stops the timer and both subscriptions while the controls still exist, so that no update reaches
// a dialog that is being torn down.
void CJoinDlg::OnDestroy()
{
    KillTimer(kAutoSubmitTimer);
    m_fileTransfer.Unsubscribe();
    m_language.Unsubscribe();
    Default();
}

void CJoinDlg::FillFixedFields()
{
    m_nameEdit.SetText(Manager().GetUserInfoController()->GetModel().GetUserName());
    m_nameEdit.SelectAll();
    m_nameEdit.ScrollToCaret();
    // Disabled as well as hidden, so the box can get neither focus nor input. AskForPassword
    // undoes all three steps if the join shows that a password is needed after all.
    if (!Meeting().IsPasswordProtected())
    {
        m_passwordEdit.Show(false);
        m_passwordEdit.Enable(false);
        GetDlgItem(IDC_JOIN_DLG_PASSWORD_LABEL).Show(false);
    }

    LOGFONTW bold = GetLogFont(GetFont());
    bold.lfWeight = FW_EXTRABOLD;
    // A control does not take ownership of the font it is given, so the font is kept in a member
    // for as long as the control may draw with it.
    m_meetingNameFont = CFont(CreateFontIndirectW(&bold));
    const CWindow meetingName = GetDlgItem(IDC_JOIN_MEETING_NAME);
    meetingName.SetFont(m_meetingNameFont);
    meetingName.SetText(Meeting().GetShownConferenceName());
    // The limit applies to typing only: a longer name that was set above stays whole.
    m_nameEdit.LimitText(kMaxFieldLength);
    m_passwordEdit.LimitText(kMaxFieldLength);
}

// A link or shortcut that carries a name or a password presses OK by itself.
void CJoinDlg::ApplyAutoJoin()
{
    IAutoJoinModel& autoJoin = Manager().GetAutoJoinController()->GetModel();
    // A pending auto-join brings the dialog to the front even when it carries neither a name nor a
    // password; in that case nothing is submitted and the user fills in the rest.
    if (!autoJoin.IsAutoJoinPending())
        return;
    BringToFront();
    const std::wstring& name = autoJoin.GetAutoJoinUserName();
    const std::wstring& password = autoJoin.GetAutoJoinPassword();
    if (!name.empty())
        m_nameEdit.SetText(name);
    if (!password.empty())
        m_passwordEdit.SetText(password);
    if (!name.empty() || !password.empty())
    {
        // OK is pressed from a timer, not from here, because this runs inside OnInitDialog: the
        // rows are not built yet, and Join could end the dialog in the middle of its own
        // initialisation. The flag lets the timer submit once.
        m_autoSubmitPending = true;
        SetTimer(kAutoSubmitTimer, kAutoSubmitDelayMs);
    }
}

void CJoinDlg::BringToFront() const
{
    BringWindowToTop(*this);
    SetFocus();
    SetActiveWindow(*this);
    SetForeground();
    // HWND_TOPMOST is lasting: the dialog stays above ordinary windows even after it loses the
    // activation. SWP_NOACTIVATE is enough here because the calls above have already activated it.
    SetWindowPos(HWND_TOPMOST, {}, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// A portal names the user: its names are shown, not asked for.
void CJoinDlg::FillUserFields()
{
    const bool portal = HasPortalUserName();
    m_nameEdit.Show(!portal);
    GetDlgItem(IDC_JOIN_ACCOUNT_NAME).Show(portal);
    const std::vector<std::wstring>& values =
        portal ? MasterData().GetPortalUserNames() : Manager().GetUserInfoController()->GetModel().GetUserNames();
    // Values belong to fields by index. A list that is too short leaves the remaining fields
    // empty: with three fields and two values the third gets an empty text. This overwrites
    // whatever the edits held, so LayoutKeepingTypedFields puts typed text back afterwards.
    for (std::size_t index = 0; index < m_userFields.size(); ++index)
    {
        UserField& field = m_userFields[index];
        const std::wstring value = index < values.size() ? values[index] : std::wstring();
        field.portalValue.SetText(value);
        field.portalValue.Show(portal);
        field.edit.SetText(portal ? std::wstring() : value);
        field.edit.Show(!portal);
        field.edit.Enable(!portal);
    }
}

// Sets texts only. LocalizeAndLayout calls it first, since the widths it measures depend on the
// language.
void CJoinDlg::Localize() const
{
    SetText(LoadLocalizedString(L"Join Meeting"));
    SetDlgItemText(IDC_JOIN_DLG_PASSWORD_LABEL, LoadLocalizedString(L"Meeting password:"));
    SetDlgItemText(IDC_JOIN_JOINING_LABEL, LoadLocalizedString(L"Joining:"));
    SetDlgItemText(IDC_JOIN_NAME_LABEL, LoadLocalizedString(L"Your name:"));
    SetDlgItemText(IDOK, LoadLocalizedString(L"OK"));
    SetDlgItemText(IDCANCEL, LoadLocalizedString(L"Cancel"));
    SetDlgItemText(IDC_JOIN_SAME_ROOM, LoadLocalizedString(L"Are you in the same room as other meeting attendees?"));
    m_sameRoomLink.SetText(LoadLocalizedString(L"What does this mean?"));
    SetDlgItemText(IDC_JOIN_ACCOUNT_NAME, MasterData().GetPortalUserName());
}

// Created one pixel in size and then fitted to its text. SS_NOPREFIX shows an ampersand in a
// field's name as it is, where a static control would otherwise underline the next letter.
void CJoinDlg::CreateStatic(CStatic& control, const std::wstring& text, UINT id)
{
    control.Create(text, WS_VISIBLE | SS_NOPREFIX, {0, 0, 1, 1}, *this, id);
    control.SetFont(GetFont());
    SizeWindowToText(control, false, true);
}

// Copies height, font and margins from the name box, so that edits made at run time look like the
// one from the dialog template.
void CJoinDlg::CreateEdit(CEdit& edit, UINT id, DWORD style)
{
    edit.Create(kEditStyle | style, {0, 0, 1, HeightOf(m_nameEdit)}, *this, id, kEditExStyle);
    edit.SetFont(GetFont());
    // EM_GETMARGINS returns the left margin in the low word and the right one in the high word,
    // the same packing that EM_SETMARGINS expects, so the result is passed on unchanged.
    const LRESULT margins = m_nameEdit.Send(EM_GETMARGINS);
    edit.Send(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, margins);
    edit.LimitText(kMaxFieldLength);
}

// Made once: a new layout keeps what was typed.
void CJoinDlg::CreateOwnerKeyRow()
{
    if (!HasOwnerKeyRow())
        return;
    if (!m_ownerKeyEdit)
    {
        CreateStatic(m_ownerKeyLabel, {}, IDC_JOIN_OWNER_KEY_LABEL);
        // The key makes its holder the owner, so it is not shown as it is typed.
        CreateEdit(m_ownerKeyEdit, IDC_JOIN_OWNER_KEY, ES_NUMBER | ES_PASSWORD);
        // Takes the mask character from the password box so that both look alike. The limit below
        // replaces the longer one that CreateEdit has just set.
        m_ownerKeyEdit.Send(EM_SETPASSWORDCHAR, m_passwordEdit.Send(EM_GETPASSWORDCHAR));
        m_ownerKeyEdit.LimitText(kOwnerKeyDigits);
    }
    // Outside the creation block, so that an existing row follows a change of language.
    m_ownerKeyLabel.SetText(LoadLocalizedString(L"Owner Key:"));
    SizeWindowToText(m_ownerKeyLabel, false, true);
}

// Rebuilds the meeting's and the user's extra rows from nothing on every layout; text typed in the
// old user edits is lost unless the caller saved it.
void CJoinDlg::CreateExtraRows()
{
    m_conferenceFields.clear();
    m_userFields.clear();
    // Ids run on from the fixed ones, past the owner key's pair if that row is offered. A meeting
    // field takes two and a user field three: after the owner key, one of each uses
    // IDC_JOIN_OWNER_KEY + 1 and + 2, then + 3 to + 5.
    UINT id = HasOwnerKeyRow() ? IDC_JOIN_OWNER_KEY + 1 : IDC_JOIN_OWNER_KEY_LABEL;
    const std::vector<std::wstring>& values = Meeting().GetExtraFieldValues();
    const std::vector<std::wstring>& conferenceNames = MasterData().GetExtraFieldNames();
    for (std::size_t index = 0; index < conferenceNames.size(); ++index)
    {
        ConferenceField& field = m_conferenceFields.emplace_back();
        CreateStatic(field.label, FieldLabel(BoundShownText(conferenceNames[index], kShownName, L"a field's name")),
                     id++);
        // There may be fewer values than names; such a field keeps its label and shows an empty
        // value.
        CreateStatic(field.value,
                     index < values.size() ? BoundShownText(values[index], kShownName, L"a meeting's field")
                                           : std::wstring(),
                     id++);
    }
    for (const std::wstring& name : MasterData().GetExtraOwnerFieldNames())
    {
        UserField& field = m_userFields.emplace_back();
        CreateStatic(field.label, FieldLabel(BoundShownText(name, kShownName, L"a field's name")), id++);
        // Text and edit are both made for each user field, and share one place in the row.
        // FillUserFields decides which of them is seen.
        CreateStatic(field.portalValue, {}, id++);
        field.portalValue.Show(false);
        CreateEdit(field.edit, id++);
    }
}

// The question makes sense only if a meeting room is already taking part and this client is not
// itself one.
bool CJoinDlg::IsSameRoomQuestionShown() const
{
    return Meeting().GetMeetingRoomParticipantCount() > 0 &&
           Manager().GetApplicationStateModel().GetClientMode() != ClientMode::MeetingRoom;
}

// Lists the rows from top to bottom. The entries refer to controls in the field vectors, so the
// list must not be used after CreateExtraRows has run again. The owner key is left out because its
// place depends on the same-room question.
std::vector<CJoinDlg::Row> CJoinDlg::GetRows() const
{
    std::vector<Row> rows = {{GetDlgItem(IDC_JOIN_NAME_LABEL), m_nameEdit, GetDlgItem(IDC_JOIN_ACCOUNT_NAME)}};
    for (const ConferenceField& field : m_conferenceFields)
        rows.push_back({field.label, field.value, {}});
    for (const UserField& field : m_userFields)
        rows.push_back({field.label, field.edit, field.portalValue});
    if (Meeting().IsPasswordProtected())
        rows.push_back({GetDlgItem(IDC_JOIN_DLG_PASSWORD_LABEL), m_passwordEdit, {}});
    return rows;
}

// Works in three passes: set texts and create controls, measure them to find the label and value
// columns, then place everything downwards from the "Joining" line. Measuring has to follow the
// texts, and the buttons and the dialog's size come last because they depend on the final bottom.
void CJoinDlg::LocalizeAndLayout()
{
    Localize();
    CreateOwnerKeyRow();
    CreateExtraRows();
    const CWindow ok = GetDlgItem(IDOK);
    const CWindow cancel = GetDlgItem(IDCANCEL);
    const CWindow joining = GetDlgItem(IDC_JOIN_JOINING_LABEL);
    const CWindow meetingName = GetDlgItem(IDC_JOIN_MEETING_NAME);
    const CWindow sameRoom = GetDlgItem(IDC_JOIN_SAME_ROOM);
    for (const int id : {IDC_JOIN_NAME_LABEL, IDC_JOIN_DLG_PASSWORD_LABEL, IDC_JOIN_JOINING_LABEL})
        SizeWindowToText(GetDlgItem(id), false);
    SizeWindowToText(meetingName, false, true);
    SizeWindowToText(m_sameRoomLink, false);
    SizeWindowToTextWidth(sameRoom);
    const bool sameRoomShown = IsSameRoomQuestionShown();

    const std::vector<Row> rows = GetRows();
    std::vector<CWindow> labels = {joining};
    for (const Row& row : rows)
        labels.push_back(row.label);
    if (m_ownerKeyEdit)
        labels.push_back(m_ownerKeyLabel);
    const int labelWidth = WidestOf(labels) + kLabelPadding;
    const int labelLeft = GetDlgItem(IDC_JOIN_NAME_LABEL).GetRectInParent().left;
    const int valueLeft = labelLeft + labelWidth;
    // The name box counts with its present width, which LayOutRow stretches to the whole column. A
    // repeated layout therefore never makes the column narrower than before.
    std::vector<CWindow> values = {m_nameEdit, meetingName};
    for (const ConferenceField& field : m_conferenceFields)
        values.push_back(field.value);
    int valueWidth = WidestOf(values);
    // The check box gets its widening twice, once for each side: 150 wide asks for 170. A hidden
    // question does not widen the column.
    if (sameRoomShown)
        valueWidth = std::max({valueWidth, WidthOf(sameRoom) + 2 * kCheckBoxWidening, WidthOf(m_sameRoomLink)});
    const int right = valueLeft + valueWidth;

    MoveLeftEdgeTo(joining, labelLeft);
    MoveLeftEdgeTo(meetingName, valueLeft);
    // Every row advances by the same pitch, which leaves room between the tallest fields.
    int tallest = 0;
    for (const Row& row : rows)
        tallest = std::max(tallest, HeightOf(row.field));
    // For example, a label 13 high, edits 21 high and a gap of 4 give max(13 + 10, 21 + 4) = 25.
    const int pitch = std::max(HeightOf(joining) + kRowSpacing, tallest + kFieldGap);
    int top = BottomOf(joining) + kRowSpacing;
    // top is where the next row of the grid starts; y is one pitch below the bottom of the last
    // row. With a pitch of 25 and edits 21 high, a first row at 50 ends at 71, which leaves top at
    // 75 and y at 96.
    int y = top;
    for (const Row& row : rows)
    {
        y = LayOutRow(row, valueLeft, right, top) + pitch;
        top += pitch;
    }

    sameRoom.Show(sameRoomShown);
    m_sameRoomLink.Show(sameRoomShown);
    // Ticked whenever the question is shown, so the default answer is yes and Join turns audio
    // off. When hidden it is cleared, so that Join leaves the audio choice as it was.
    CheckDlgButton(IDC_JOIN_SAME_ROOM, sameRoomShown);
    if (sameRoomShown)
    {
        // Half a pitch is taken back from y, so the question stands about half a pitch below the
        // last row.
        sameRoom.SetPosition({valueLeft + kCheckBoxIndent, y - pitch / 2});
        m_sameRoomLink.SetPosition({valueLeft + kCheckBoxIndent, BottomOf(sameRoom) + kLinkGap});
        y = BottomOf(m_sameRoomLink) + pitch / 2 + kLinkGap;
    }
    // The owner key is one more row, unless the same-room question stands between.
    if (m_ownerKeyEdit)
        y = LayOutRow({m_ownerKeyLabel, m_ownerKeyEdit, {}}, valueLeft, right, sameRoomShown ? y : top) + pitch;

    PlaceButtonsAtRight({ok, cancel}, right, kButtonGap);
    MoveTopEdgeTo(ok, y);
    MoveTopEdgeTo(cancel, y);
    // Sizes the dialog around its contents, with one pitch left free below the buttons.
    SetClientSize(*this, {right + kRightMargin, BottomOf(ok) + pitch});
    SetTabOrder();
}

// Returns the bottom of the row.
int CJoinDlg::LayOutRow(const Row& row, int valueLeft, int right, int top) const
{
    MoveLeftEdgeTo(row.label, GetDlgItem(IDC_JOIN_NAME_LABEL).GetRectInParent().left);
    MoveTopEdgeTo(row.label, top + kLabelDrop);
    // A text stands level with its label; an edit box higher, so that the text in it is level with the label.
    const int fieldTop = row.field.GetWindowClass() == L"Static" ? top + kLabelDrop : top;
    const int height = HeightOf(row.field);
    row.field.MoveWindow({valueLeft, fieldTop, right, fieldTop + height});
    // The alternative takes the field's place in the value column but the label's height and
    // level, as it is plain text.
    if (row.alternative)
        row.alternative.MoveWindow({valueLeft, top + kLabelDrop, right, top + kLabelDrop + HeightOf(row.label)});
    // With top at 50, an edit 21 high ends at 71 and a label 13 high at 50 + 3 + 13 = 66, so the
    // row ends at 71.
    return std::max(fieldTop + height, BottomOf(row.label));
}

// The Tab key follows the z-order of the controls. The first one goes to the top and each next one
// directly behind it, giving name, password, owner key, then user fields, ahead of all other
// controls. It is repeated after each layout because the user edits are new windows.
void CJoinDlg::SetTabOrder() const
{
    HWND previous = HWND_TOP;
    for (const CWindow field : {CWindow(m_nameEdit), CWindow(m_passwordEdit), CWindow(m_ownerKeyEdit)})
    {
        // The owner key box does not exist if its row is not offered.
        if (!field)
            continue;
        field.SetZOrder(previous);
        previous = field;
    }
    for (const UserField& field : m_userFields)
    {
        CWindow(field.edit).SetZOrder(previous);
        previous = field.edit;
    }
}

void CJoinDlg::OnOK()
{
    const std::wstring name = HasPortalUserName() ? MasterData().GetPortalUserName() : m_nameEdit.GetText();
    // Can be true only without a portal name, so the name box is the visible one and can take the
    // focus.
    if (name.empty())
    {
        const std::wstring text = LoadLocalizedString(L"Please enter a user name.");
        if (Manager().GetOneTouchShareController()->GetModel().IsOneTouchShare())
            ShowErrorMessageBox(*this, kProductName, text, LoadLocalizedString(L"OK"));
        else
            Manager().GetSimpleMessageController()->ShowErrorMessage(text, kProductSoftwareName, *this);
        return m_nameEdit.SetFocus();
    }

    StoreUserDetails();
    // Join can run long enough for this object to be destroyed meanwhile. The watch outlives the
    // object, and no member may be touched once it has expired.
    const auto lifetime = Watch();
    Join();
    if (lifetime.expired())
        return;
    if (Manager().GetExitController()->GetModel().GetExitCode() != ExitCode::None)
        m_fileTransfer.Unsubscribe();
    const bool joined = Manager().GetConferenceServerConnectionController()->GetStateModel().GetConnectionState() ==
                        ConferenceServerState::InMeeting;
    if (IsPartnerJoining() && joined && g_pCommunicationWnd)
    {
        g_pCommunicationWnd->SendMoveToConference();
        g_pCommunicationWnd->SendEnableCollaborateMenu();
    }
    // The conference window follows the dialog to its monitor. The rectangle can still be read
    // after a successful join, because EndDialog closes the window only after this handler has
    // returned.
    if (!IsPartnerJoining())
        Manager().GetWindowPositionController()->MoveWindowToMonitorOfRect(WindowKind::Conference, GetWindowRect(),
                                                                           false);
    Manager().TriggerPossibleMajorStateChangeNow();
}

// Runs before Join, so the name is stored by the time the server is asked. The list keeps the
// order of the user fields, the order in which FillUserFields reads it back.
void CJoinDlg::StoreUserDetails() const
{
    CUserInfoController& user = *Manager().GetUserInfoController();
    if (HasPortalUserName())
    {
        user.SetUserName(MasterData().GetPortalUserName());
        user.SetUserNameList(MasterData().GetPortalUserNames());
        return;
    }
    user.SetUserName(m_nameEdit.GetText());
    std::vector<std::wstring> values;
    for (const UserField& field : m_userFields)
        values.push_back(field.edit.GetText());
    user.SetUserNameList(values);
}

void CJoinDlg::Join()
{
    Manager().GetConferenceInfoController()->SetConferencePassword(m_passwordEdit.GetText());
    CAudioInfoController& audio = *Manager().GetAudioInfoController();
    const bool sameRoom = IsDlgButtonChecked(IDC_JOIN_SAME_ROOM);
    // A tick can only switch audio off; without it the stored choice stays.
    audio.SetJoinWithAudio(!sameRoom && audio.GetModel().GetJoinWithAudio());
    StoreOwnerKey();

    CConferenceServerConnectionController& server = *Manager().GetConferenceServerConnectionController();
    // Only logged: the join is tried all the same, and the state read after it decides the
    // outcome.
    if (server.GetStateModel().GetConnectionState() != ConferenceServerState::Connected)
    {
        const bool meetingRoom = Manager().GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom;
        LogError(L"The %s client is trying to join a conference before connecting to the Conference Server.",
                 meetingRoom ? L"Zorbel" : L"Corvane");
    }
    server.JoinConference();
    if (server.GetStateModel().GetConnectionState() == ConferenceServerState::InMeeting)
    {
        if (IsPartnerJoining())
            Show(false);
        return EndDialog(IDOK);
    }
    // After a failed join without password protection the connection is dropped. With protection
    // it is kept for the next try: an empty box brings up the password row, while a password
    // already typed stays for the user to correct.
    if (!Meeting().IsPasswordProtected())
        server.Disconnect();
    else if (m_passwordEdit.GetTextLength() == 0)
        AskForPassword();
}

// A try without a password, which a link makes by itself, found that the meeting needs one: the dialog now has the
// password row, even where the meeting was not known to have a password, and waits in it for the user.
void CJoinDlg::AskForPassword()
{
    // Tests the box's own style bit, which stays true to Show even while the dialog itself is
    // hidden.
    if (!(m_passwordEdit.GetStyle() & WS_VISIBLE))
    {
        m_passwordEdit.Enable();
        m_passwordEdit.Show();
        GetDlgItem(IDC_JOIN_DLG_PASSWORD_LABEL).Show();
        // The meeting now counts as protected, so GetRows includes the password row, and the rows
        // below it have to move.
        LayoutKeepingTypedFields();
    }
    GotoDlgCtrl(m_passwordEdit);
}

// The key goes to the server once the client is in the meeting.
void CJoinDlg::StoreOwnerKey() const
{
    if (!m_ownerKeyEdit)
        return;
    const std::wstring text = m_ownerKeyEdit.GetText();
    if (text.empty())
        return;
    // A bad key, such as "4294967296", does not stop the join.
    if (const std::optional<std::uint32_t> key = ParseOwnerKey(text))
        Manager().GetConferenceInfoController()->SetOwnerKey(*key);
    else
        LogWarning(L"The owner key typed is no number; the stored key is kept");
}

void CJoinDlg::OnCancel()
{
    Manager().GetConferenceServerConnectionController()->Disconnect();
    EndDialog(IDCANCEL);
}

// Stops the timer first, so that a pending automatic OK does not follow the cancel.
void CJoinDlg::OnClose()
{
    KillTimer(kAutoSubmitTimer);
    OnCancel();
}

void CJoinDlg::OnAutoSubmitTimer()
{
    // A window timer repeats until it is killed, and OnOK may show a message box that goes on
    // handling messages, so it is stopped before OnOK runs.
    KillTimer(kAutoSubmitTimer);
    if (std::exchange(m_autoSubmitPending, false))
        OnOK();
}

// Both buttons are off while a file is being transferred and come back when the current file's
// name is empty.
void CJoinDlg::OnFileTransferUpdate()
{
    const bool idle = m_fileTransfer->GetCurrentFile().empty();
    GetDlgItem(IDOK).Enable(idle);
    GetDlgItem(IDCANCEL).Enable(idle);
}

void CJoinDlg::OnLanguageUpdate(LanguageHint hint)
{
    // New texts have new widths, so the whole layout is redone and not just the texts.
    if (hint == LanguageHint::Loaded)
        LayoutKeepingTypedFields();
}

// Only the user fields need saving, as the name, password and owner key boxes survive a layout.
// FillUserFields first writes the stored values, then the typed ones replace them by index; both
// sizes are checked because the rebuilt list may have a different length.
void CJoinDlg::LayoutKeepingTypedFields()
{
    std::vector<std::wstring> typed;
    for (const UserField& field : m_userFields)
        typed.push_back(field.edit.GetText());
    LocalizeAndLayout();
    FillUserFields();
    // With a portal name the edits are hidden and stay empty.
    for (std::size_t index = 0; index < typed.size() && index < m_userFields.size(); ++index)
        if (!HasPortalUserName())
            m_userFields[index].edit.SetText(typed[index]);
}

} // namespace CorvaneClient
