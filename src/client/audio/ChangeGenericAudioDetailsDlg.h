// The meeting owner's telephone bridge of their own choosing: its number and access code, and whether the other
// participants see them. OK stores the three in the audio information, from where they go to the server; with sharing
// off the server gets empty details.
#pragma once

#include "controls/CorvaneModal.h"
#include "framework/Controls.h"

namespace CorvaneClient
{

class CChangeGenericAudioDetailsDlg : public CCorvaneModalDialog
{
public:
    explicit CChangeGenericAudioDetailsDlg(CWindow parent = {});

private:
    bool OnInitDialog() override;
    void UpdateTextsAndLayout();
    void SetTexts();
    void PlaceControls();
    void OnShareClicked();
    void OnBnClickedOk();
    void EnableEdits();

    CButton m_share;
    CEdit m_numberEdit;
    CEdit m_codeEdit;
    CStatic m_numberLabel;
    CStatic m_codeLabel;
    CButton m_group;
    std::wstring m_number;
    std::wstring m_code;
    bool m_shared = false;
    CButton m_ok;
    CButton m_cancel;
};

} // namespace CorvaneClient
