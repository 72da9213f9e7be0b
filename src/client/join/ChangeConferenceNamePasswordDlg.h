// Gives the running meeting a new name and password, modally, and may remove everybody else from it. Only the owner
// or presenter changes anything: for anyone else the server is not told.
#pragma once

#include "controls/AutoHatching.h"
#include "models/application/LanguageInfo.h"

namespace CorvaneClient
{

class CChangeConferenceNamePasswordDlg : public CAutoHatchingDialog
{
public:
    explicit CChangeConferenceNamePasswordDlg(CWindow parent = {});

private:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnDestroy();
    void LocalizeAndLayout();
    static int GetCaptionHeight();
    static void ExpelAttendees();
    void OnLanguageUpdate(LanguageHint hint);

    ILanguageObserver m_language{this, &CChangeConferenceNamePasswordDlg::OnLanguageUpdate};
};

} // namespace CorvaneClient
