#include "client/audio/PSTNTestDlg.h"

#include "controllers/ControllerManager.h"
#include "controllers/audio/AudioInfoController.h"
#include "registrations/ProductConstants.h"
#include "resources/telephone/TelephoneIds.h"

namespace CorvaneClient
{

CPSTNTestDlg::CPSTNTestDlg(CWindow parent) : CCorvaneModalDialog(IDD_PSTN_TEST, parent)
{
    Bind(IDC_PSTN_TEST_NUMBER, m_number);
    OnCommand(IDC_PSTN_TEST_CALL, BN_CLICKED, &CPSTNTestDlg::OnOutboundCall);
}

void CPSTNTestDlg::OnOutboundCall()
{
    const std::wstring number = m_number.GetText();
    if (number.empty())
    {
        ::MessageBoxW(m_hWnd, L"Please enter phone number.", kProductName, MB_OK);
        return;
    }
    g_pControllerManager->GetAudioInfoController()->SetPSTNTestNumber(number);
}

} // namespace CorvaneClient
