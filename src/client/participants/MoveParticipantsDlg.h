// Asks the owner, who is about to join another meeting, whether the participants are to come along. Yes ends the
// dialog with IDYES, No with IDNO.
#pragma once

#include "controllers/server/KeepAliveSender.h"
#include "controls/AutoHatching.h"
#include "framework/Controls.h"

namespace CorvaneClient
{

class CMoveParticipantsDlg : public CAutoHatchingDialog
{
public:
    explicit CMoveParticipantsDlg(CWindow parent);

    bool OnInitDialog() override;

private:
    void CentreButtons();

    CStatic m_question;
    CButton m_yes;
    CButton m_no;
    CKeepAliveSender m_keepAliveSender;
};

} // namespace CorvaneClient
