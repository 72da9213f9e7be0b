// The modeless notice that tells a viewer that the presenter's connection has been lost. The conference window creates
// it hidden, and shows and hides it; its button only hides it.
#pragma once

#include "framework/Dialog.h"
#include "models/application/LanguageInfo.h"

namespace CorvaneClient
{

class CHostConnectionLostDlg : public CDialog
{
public:
    explicit CHostConnectionLostDlg(CWindow parent = {});

private:
    bool OnInitDialog() override;
    void OnLanguageUpdate(LanguageHint hint);
    void SetTextsAndLayout();

    ILanguageObserver m_language{this, &CHostConnectionLostDlg::OnLanguageUpdate};
};

} // namespace CorvaneClient
