// The "E-mail Invitation..." button: it brings the invitation dialog up on the monitor where the user clicked, or, in
// the meeting room of a partner that sends invitations itself, leaves the invitation to the partner.
#pragma once

#include "controls/TextIconButton.h"

namespace CorvaneClient
{

class CSendInviteButton : public CTextIconButton
{
public:
    CSendInviteButton();

    // Sets the caption again in the current language.
    void UpdateTexts();

private:
    int OnCreate();
    void OnLButtonUp(UINT keys, CPoint point);

    HICON m_icon = nullptr; // shared, from the resources
};

} // namespace CorvaneClient
