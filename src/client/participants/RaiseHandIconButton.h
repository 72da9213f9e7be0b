// The hand on the row of a participant whose hand is up. Its menu lowers the hand: one's own, or, for the meeting's
// owner and presenter, anybody's.
#pragma once

#include "controls/TextIconButton.h"
#include "framework/Menu.h"

#include <cstdint>

namespace CorvaneClient
{

class CRaiseHandIconButton : public CTextIconButton
{
public:
    CRaiseHandIconButton();

    void SetUserId(std::uint32_t participantId) { m_userId = participantId; }
    std::uint32_t GetUserId() const { return m_userId; }

    // The menu as a click would show it; the caller owns it.
    CMenu BuildMenu() const;
    void OnLowerHand();

private:
    void OnLButtonUp(UINT keys, CPoint point);

    std::uint32_t m_userId = 0;
};

// Whether the local user may lower this participant's hand.
bool MayLowerHandOf(std::uint32_t participantId);

// Lowers it, by the rule of MayLowerHandOf; nothing when that says no.
void LowerHandOf(std::uint32_t participantId);

} // namespace CorvaneClient
