// Asks whether the local user's microphone is to be opened on joining a meeting. DoModal gives IDOK for Yes and
// IDCANCEL for No or for closing; the caller opens the microphone.
#pragma once

#include "controls/CorvaneModal.h"
#include "framework/Controls.h"

namespace CorvaneClient
{

class COpenMicDlg : public CCorvaneModal<CDialog>
{
public:
    explicit COpenMicDlg(CWindow parent);

private:
    bool OnInitDialog() override;
    void CentreButtons();

    CStatic m_question;
    CButton m_yes;
    CButton m_no;
};

} // namespace CorvaneClient
