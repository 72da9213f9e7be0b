// Shows the progress of the client's background downloads, and lets the user cancel them. It starts none itself. It is
// modeless, and appears only once a download has lasted a second.
#pragma once

#include "controls/AutoHatching.h"
#include "foundation/Timerable.h"
#include "framework/CommonControls.h"
#include "models/files/FileTransferData.h"
#include "models/sharing/SharingDownloadData.h"

namespace CorvaneClient
{

class CDownloadingFileDlg : public CAutoHatchingDialog, private CTimerable
{
public:
    // With the model, it also follows the installation of the sharing components, which cannot be cancelled.
    explicit CDownloadingFileDlg(const CSharingDownloadData* sharingDownload = nullptr);

private:
    bool OnInitDialog() override;
    void OnDestroy();
    void OnCancel() override;
    void OnTimer(int timerId) override;
    void ShowSoon();
    void Hide();
    void EnableCancel(bool enable) const;
    void OnFileTransferUpdate();
    void OnSharingDownloadUpdate();

    const CSharingDownloadData* const m_sharingDownloadModel;
    bool m_cancelled = false;
    CProgressCtrl m_progress;
    IFileTransferObserver m_transfer{this, &CDownloadingFileDlg::OnFileTransferUpdate};
    ISharingDownloadObserver m_sharingDownload{this, &CDownloadingFileDlg::OnSharingDownloadUpdate};
};

// What the user is told of a file, by its name on the server; empty for an unknown one.
std::wstring DescribeDownload(const std::wstring& file);

} // namespace CorvaneClient
