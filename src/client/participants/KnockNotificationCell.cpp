/*
 * Presents one knock request as a notification with a row of answer buttons. Setup ties the cell
 * to a request id and picks the mode, which decides the buttons and the room they need. The
 * request itself is not kept: UpdateText looks it up in the model by id each time. A click ends in
 * SendAnswer, which swaps the buttons for a spinner and passes the id and the answer to the knock
 * controller.
 */
#include "client/participants/KnockNotificationCell.h"

#include "controllers/ControllerManager.h"
#include "controllers/participants/KnockController.h"
#include "controls/BubbleWindowBase.h"
#include "foundation/ShownText.h"
#include "framework/ScopedWindowDisabler.h"
#include "localisation/LocalizedString.h"
#include "resources/common/CommonIds.h"
#include "resources/participants/ParticipantsIds.h"

#include <algorithm>

namespace CorvaneClient
{

namespace
{

constexpr ScaledMetric kSpinnerSize{16};
constexpr std::wstring_view kButtonContext = L"context: Knock feature: button text";

std::wstring AllowText()
{
    return LoadLocalizedString(L"Allow", kButtonContext);
}

std::wstring DenyText()
{
    return LoadLocalizedString(L"Deny", kButtonContext);
}

std::wstring BlockText()
{
    return LoadLocalizedString(L"Block", kButtonContext);
}

const CKnockController* GetKnocks()
{
    // Can be null, so callers test the result before they read the model.
    return g_pControllerManager ? g_pControllerManager->GetKnockController(false) : nullptr;
}

} // namespace

CKnockNotificationCell::CKnockNotificationCell(CWindow parent) : CNotificationCell(parent)
{
    OnCommand(IDC_KNOCK_ALLOW, BN_CLICKED, &CKnockNotificationCell::OnAllow);
    OnCommand(IDC_KNOCK_DENY, BN_CLICKED, &CKnockNotificationCell::OnDeny);
    OnCommand(IDC_KNOCK_BLOCK, BN_CLICKED, &CKnockNotificationCell::OnBlock);
}

void CKnockNotificationCell::Setup(std::uint32_t requestId, bool buttonsEnabled, bool blockingEnabled)
{
    const CKnockController* const knocks = GetKnocks();
    // An unknown request leaves the cell as it was, with no new id, mode or text.
    if (!knocks || !knocks->GetModel().FindRequest(requestId))
        return;
    m_requestId = requestId;
    // Blocking counts only when the buttons are enabled: false with true still gives NoButtons.
    SetMode(!buttonsEnabled   ? KnockCellMode::NoButtons
            : blockingEnabled ? KnockCellMode::AllowDenyBlock
                              : KnockCellMode::AllowDeny);
    CreateMissingButtons();
    SetIcon(IDI_KNOCK);
    UpdateText();
}

void CKnockNotificationCell::CreateMissingButtons()
{
    // A placeholder; PlaceButtons works out the real rectangles. Buttons that already exist are
    // left alone, so Setup can run again without creating a second set.
    const CRect initial(0, 0, 10, 10);
    if (m_mode == KnockCellMode::AllowDenyBlock && !m_blockButton.IsWindow())
        PlaceButton(m_blockButton, *this, IDC_KNOCK_BLOCK, BlockText(), initial, GetButtonFont());
    if (m_mode == KnockCellMode::NoButtons)
        return;
    if (!m_denyButton.IsWindow())
        PlaceButton(m_denyButton, *this, IDC_KNOCK_DENY, DenyText(), initial, GetButtonFont());
    if (!m_allowButton.IsWindow())
        PlaceButton(m_allowButton, *this, IDC_KNOCK_ALLOW, AllowText(), initial, GetButtonFont());
}

void CKnockNotificationCell::SetMode(KnockCellMode mode)
{
    // Set before resizing, because GetExtraSize measures according to the mode.
    m_mode = mode;
    ResizeToFit();
}

void CKnockNotificationCell::EnableButtons(bool enable)
{
    // Which buttons exist depends on the mode, so each is tested; Block, for one, is not created
    // for AllowDeny.
    for (const CButton* button : {&m_allowButton, &m_denyButton, &m_blockButton})
        if (button->IsWindow())
            button->Enable(enable);
}

void CKnockNotificationCell::ShowButtons(bool show)
{
    for (const CButton* button : {&m_allowButton, &m_denyButton, &m_blockButton})
        if (button->IsWindow())
            button->Show(show);
    if (!m_spinner.IsWindow())
        return;
    // The spinner takes the buttons' place, so it is visible exactly when they are not. Until
    // PlaceButtons has created it, only the buttons change.
    m_spinner.Show(!show);
    if (show)
        m_spinner.Stop();
    else
        m_spinner.Draw();
}

void CKnockNotificationCell::UpdateText()
{
    // The buttons are relabelled before the lookup, so they get the current language even when the
    // request is gone. In that case the notification keeps its former text.
    if (m_blockButton.IsWindow())
        m_blockButton.SetText(BlockText());
    if (m_denyButton.IsWindow())
        m_denyButton.SetText(DenyText());
    if (m_allowButton.IsWindow())
        m_allowButton.SetText(AllowText());
    const CKnockController* const knocks = GetKnocks();
    const std::optional<CKnockRequest> request = knocks ? knocks->GetModel().FindRequest(m_requestId) : std::nullopt;
    if (!request)
        return;
    const std::wstring line = FormatLocalized(
        {L"%s (%s) is knocking and wants to join.",
         L"context: The first '%s' is the participant's chosen name, and the second '%s' is their computer login id. "
         L"This string appears in a notification to in-meeting participants to let them know who wants to join the "
         L"meeting by knocking."},
        BoundShownText(request->userName, kShownName, L"a knocker's name"),
        BoundShownText(request->loginName, kShownName, L"a knocker's login name"));
    // The message goes on a second line, indented by three spaces. Name "Guest", login "guest1"
    // and message "Hello" give "Guest (guest1) is knocking and wants to join." with "Hello" below
    // it.
    SetText(line + L"\n   " + BoundShownText(request->knockMessage, kShownNote, L"a knock's message"));
}

CSize CKnockNotificationCell::GetExtraSize() const
{
    // The gaps counted here must match those PlaceButtons uses. With three buttons 40 wide and a
    // gap of 8, the full row is 120 + 48 = 168 wide; with Allow and Deny alone it is 80 + 24 =
    // 104.
    const CSize allow = MeasureButtonText(AllowText());
    const CSize deny = MeasureButtonText(DenyText());
    switch (m_mode)
    {
    case KnockCellMode::AllowDeny:
        return {allow.cx + deny.cx + 3 * kButtonGap, std::max(allow.cy, deny.cy) + kRowPadding};
    case KnockCellMode::AllowDenyBlock: {
        const CSize block = MeasureButtonText(BlockText());
        return {block.cx + deny.cx + allow.cx + 6 * kButtonGap,
                std::max({block.cy, deny.cy, allow.cy}) + 2 * kRowPadding};
    }
    default:
        return {};
    }
}

// The row is right-aligned: Block, Allow, Deny.
void CKnockNotificationCell::PlaceButtons(int x, int y)
{
    if (m_mode == KnockCellMode::NoButtons)
        return;
    const CSize extra = GetExtraSize();
    const CSize deny = MeasureButtonText(DenyText());
    // Each rectangle is derived from the one to its right, starting at Deny. In a row 168 wide
    // with buttons of 40 and a gap of 8, Deny spans 120 to 160, Allow 72 to 112 and Block 16 to
    // 56, counted from x.
    const CRect denyRect(x + extra.cx - kButtonGap - deny.cx, y, x + extra.cx - kButtonGap, y + deny.cy);
    PlaceButton(m_denyButton, *this, IDC_KNOCK_DENY, DenyText(), denyRect, GetButtonFont());

    // Shares Deny's top left corner, which is free whenever the spinner shows, as ShowButtons
    // hides the buttons then.
    const CRect spinner(denyRect.TopLeft(), CSize(kSpinnerSize, kSpinnerSize));
    if (m_spinner.IsWindow())
    {
        m_spinner.MoveWindow(spinner, false);
    }
    else if (m_spinner.Create({}, WS_CHILD | WS_CLIPCHILDREN, spinner, *this))
    {
        m_spinner.Load(IDR_SPINNER_SMALL);
        m_spinner.SetBkColor(GetBackgroundColor());
    }

    const CSize allow = MeasureButtonText(AllowText());
    const CRect allowRect(denyRect.left - kButtonGap - allow.cx, y, denyRect.left - kButtonGap, y + allow.cy);
    PlaceButton(m_allowButton, *this, IDC_KNOCK_ALLOW, AllowText(), allowRect, GetButtonFont());
    if (m_mode != KnockCellMode::AllowDenyBlock)
        return;
    const CSize block = MeasureButtonText(BlockText());
    // The double gap sets Block apart from the other two answers.
    const CRect blockRect(allowRect.left - 2 * kButtonGap - block.cx, y, allowRect.left - 2 * kButtonGap, y + block.cy);
    PlaceButton(m_blockButton, *this, IDC_KNOCK_BLOCK, BlockText(), blockRect, GetButtonFont());
}

void CKnockNotificationCell::OnAllow()
{
    SendAnswer(KnockStatus::Allowed);
}

void CKnockNotificationCell::OnDeny()
{
    SendAnswer(KnockStatus::Denied);
}

void CKnockNotificationCell::OnBlock()
{
    SendAnswer(KnockStatus::Blocked);
}

// The answer replaces or removes this cell before the controller returns, so nothing of the cell is used after it.
void CKnockNotificationCell::SendAnswer(KnockStatus answer)
{
    // Comes first, so that a second click cannot send another answer for the same request.
    EnableButtons(false);
    const CWindow balloon = GetParent();
    if (!balloon)
        return;
    // Keeps the whole balloon disabled until this method returns. It works on local variables, so
    // its destructor needs nothing of the cell, which may be gone by then.
    CScopedWindowDisabler disabled(balloon);
    ShowButtons(false);
    // Copied to the stack, since the member goes with the cell while the controller is still at
    // work.
    const std::uint32_t requestId = m_requestId;
    CKnockController* const knocks = g_pControllerManager ? g_pControllerManager->GetKnockController(false) : nullptr;
    if (!knocks)
        return;
    switch (answer)
    {
    case KnockStatus::Allowed:
        return knocks->AllowRequest(requestId);
    case KnockStatus::Denied:
        return knocks->DenyRequest(requestId);
    // Stands for Blocked, the only other answer that the click handlers pass.
    default:
        return knocks->BlockRequest(requestId);
    }
}

} // namespace CorvaneClient
