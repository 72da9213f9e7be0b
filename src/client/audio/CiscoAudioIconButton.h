// The telephone button of a participant row while the meeting's telephone conference can phone people. Its menu dials
// the participant's known number, or asks for one: the local user's own row runs the dial-out prompt, another row
// asks that participant's client to prompt its user.
#pragma once

#include "controls/TextIconButton.h"
#include "framework/Menu.h"

#include <cstdint>

namespace CorvaneClient
{

class CCiscoAudioIconButton : public CTextIconButton
{
public:
    CCiscoAudioIconButton();

    // The participant list tells a button whose row it is on; a recycled button gets another id.
    void SetIconData(std::uint32_t participantId) { m_participantId = participantId; }
    std::uint32_t GetIconData() const { return m_participantId; }

    // The menu as a click shows it, for this button's participant; the caller owns it.
    CMenu BuildMenu() const;

    // The menu's commands, for the participant whose row the menu was opened on.
    static void OnDialParticipantNumber(std::uint32_t participantId);
    static void OnPromptForNumber(std::uint32_t participantId);

private:
    void OnButtonClicked();
    bool IsLocalUsersRow() const;

    std::uint32_t m_participantId = 0;
};

} // namespace CorvaneClient
