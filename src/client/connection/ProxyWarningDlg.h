// The modeless notice that a proxy slows the meeting down: the local user's own, or that of a participant who has just
// joined. The user can switch each kind off for the future.
#pragma once

#include "framework/Dialog.h"
#include "models/application/LanguageInfo.h"

namespace CorvaneClient
{

class CProxyWarningDlg : public CDialog
{
public:
    // Opens a notice that deletes itself when it is closed. Without a name it is about the local user.
    static void Open(std::optional<std::wstring> participantName = {});

    explicit CProxyWarningDlg(std::optional<std::wstring> participantName);

private:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnLanguageUpdate(LanguageHint hint);
    std::wstring GetWarning() const;
    void SetTextsAndLayout();

    const std::optional<std::wstring> m_participantName;
    std::unique_ptr<CProxyWarningDlg> m_self; // Set by Open.
    ILanguageObserver m_language{this, &CProxyWarningDlg::OnLanguageUpdate};
};

} // namespace CorvaneClient
