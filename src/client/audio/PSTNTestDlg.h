// A tool for trying the service's telephone lines: asks the server to phone the typed number. Outbound Call leaves it
// open, so that one number after another can be tried; Enter, Escape and the close box end it. The server's answer
// comes as a message box.
#pragma once

#include "controls/CorvaneModal.h"
#include "framework/Controls.h"

namespace CorvaneClient
{

class CPSTNTestDlg : public CCorvaneModalDialog
{
public:
    explicit CPSTNTestDlg(CWindow parent = {});

private:
    void OnOutboundCall();

    CEdit m_number;
};

} // namespace CorvaneClient
