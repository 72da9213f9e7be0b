// Only one participant presents at a time. These three modeless dialogs carry the hand-over: the viewer's notice that
// its request waits, the presenter's question whether to grant a request, and the presenter's notice that the meeting
// owner takes over. They show what the host-information models say and answer through the controllers. The application
// creates each hidden when the state that needs it begins. User-interface thread only.
#pragma once

#include "controls/AutoHatching.h"
#include "models/application/LanguageInfo.h"
#include "models/sharing/HostInfo.h"

namespace CorvaneClient
{

// The viewer's: visible while its own request is pending and someone presents or is about to.
class CRequestSharingDlg : public CDialog
{
public:
    CRequestSharingDlg();

private:
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnDestroy();
    void LocalizeAndLayout();
    void OnHostInfoUpdate(HostInfoHint hint);
    void OnLanguageUpdate(LanguageHint hint);

    IHostInfoObserver m_hostInfo{this, &CRequestSharingDlg::OnHostInfoUpdate};
    ILanguageObserver m_language{this, &CRequestSharingDlg::OnLanguageUpdate};
};

// The presenter's: asks whether another participant may take over.
class CHostAcceptTakeoverSharingRequestDlg : public CAutoHatchingDialog
{
public:
    CHostAcceptTakeoverSharingRequestDlg();

private:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnNever();
    void OnDestroy();
    void LocalizeAndLayout();
    void OnHostInfoUpdate(HostInfoHint hint);
    void OnLanguageUpdate(LanguageHint hint);
    void Answer(bool accept);

    IHostInfoObserver m_hostInfo{this, &CHostAcceptTakeoverSharingRequestDlg::OnHostInfoUpdate};
    ILanguageObserver m_language{this, &CHostAcceptTakeoverSharingRequestDlg::OnLanguageUpdate};
};

// The presenter's, when the presenter is not the owner: the application shows it as the owner takes over.
class COwnerTakeOverSharingDlg : public CDialog
{
public:
    COwnerTakeOverSharingDlg();

private:
    bool OnInitDialog() override;
};

} // namespace CorvaneClient
