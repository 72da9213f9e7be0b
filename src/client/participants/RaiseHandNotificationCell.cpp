#include "client/participants/RaiseHandNotificationCell.h"

#include "client/participants/HandTexts.h"
#include "client/participants/RaiseHandIconButton.h"
#include "framework/ScopedWindowDisabler.h"
#include "localisation/LocalizedString.h"
#include "resources/participants/ParticipantsIds.h"

namespace CorvaneClient
{

CRaiseHandNotificationCell::CRaiseHandNotificationCell(CWindow parent, std::uint32_t participantId,
                                                       const std::wstring& name)
    : CNotificationCell(parent), m_userId(participantId), m_name(name)
{
    OnCommand(IDC_LOWER_HAND, BN_CLICKED, &CRaiseHandNotificationCell::OnLowerHand);
    SetIcon(IDI_HAND_RAISED);
}

void CRaiseHandNotificationCell::SetShowLowerButton(bool show)
{
    m_showLowerButton = show;
    if (m_lowerButton.IsWindow())
        m_lowerButton.Show(show);
    ResizeToFit();
}

void CRaiseHandNotificationCell::EnableLowerButton(bool enable)
{
    if (m_lowerButton.IsWindow())
        m_lowerButton.Enable(enable);
}

void CRaiseHandNotificationCell::UpdateText()
{
    if (m_lowerButton.IsWindow())
        m_lowerButton.SetText(LowerHandText());
    SetText(FormatLocalized({L"%s's hand is raised.",
                             L"context: The '%s'is the participant name of the user who has raised their hand. This "
                             L"notification apppears to in-meeting participants to let them know that the user would "
                             L"like their attention."},
                            m_name));
}

CSize CRaiseHandNotificationCell::GetExtraSize() const
{
    if (!m_showLowerButton)
        return {};
    const CSize lower = MeasureButtonText(LowerHandText());
    return {lower.cx + 2 * kButtonGap, lower.cy + kRowPadding};
}

void CRaiseHandNotificationCell::PlaceButtons(int x, int y)
{
    if (!m_showLowerButton)
        return;
    const CSize extra = GetExtraSize();
    const CSize lower = MeasureButtonText(LowerHandText());
    const int right = x + extra.cx - kButtonGap;
    PlaceButton(m_lowerButton, *this, IDC_LOWER_HAND, LowerHandText(), {right - lower.cx, y, right, y + lower.cy},
                GetButtonFont());
}

// Lowering the hand removes this cell before the controller returns.
void CRaiseHandNotificationCell::OnLowerHand()
{
    EnableLowerButton(false);
    const CWindow balloon = GetParent();
    if (!balloon)
        return;
    CScopedWindowDisabler disabled(balloon);
    LowerHandOf(m_userId);
}

} // namespace CorvaneClient
