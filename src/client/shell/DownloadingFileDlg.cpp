#include "client/shell/DownloadingFileDlg.h"

#include "controllers/ControllerManager.h"
#include "controllers/files/FileTransferController.h"
#include "controllers/files/FileVersionController.h"
#include "controls/ControlPlacement.h"
#include "foundation/Log.h"
#include "localisation/LocalizedString.h"
#include "models/application/LanguageInfo.h"
#include "registrations/ProductConstants.h"
#include "resources/options/OptionsIds.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{
constexpr int kShowTimer = 1;
constexpr UINT kShowDelayMs = 1000;

constexpr std::wstring_view kSharingComponents[] = {L"redrawhooks.dll", L"qulmdrv.dll",     L"qulmexp.dll",
                                                    L"qulmdrv.inf",     L"qulmdrv.sys",     L"quelmmirror.cat",
                                                    L"Hook16.dll",      L"QuelmHook32.dll", L"monitorservice.exe"};

std::wstring DescribeSharingDownload()
{
    return LoadLocalizedString(
        L"Optimizing desktop sharing. This takes place only once, and your screen may flicker briefly.");
}
} // namespace

std::wstring DescribeDownload(const std::wstring& file)
{
    IFileVersionModel& files = g_pControllerManager->GetFileVersionController()->GetModel();
    const auto isFileOf = [&](const LanguageEntry& each) { return file == files.GetFileName(LanguageFile(each.id)); };

    if (std::ranges::count(kSharingComponents, file) > 0)
        return DescribeSharingDownload();
    if (std::ranges::any_of(CLanguageInfo::GetLanguages(), isFileOf))
        return LoadLocalizedString(L"Downloading the language files from the server.");
    if (file == files.GetDownloadName(ComponentFile::VideoCodec))
        return LoadLocalizedString(L"Downloading the video codec for sharing video.");
    return {};
}

CDownloadingFileDlg::CDownloadingFileDlg(const CSharingDownloadData* sharingDownload)
    : CAutoHatchingDialog(IDD_DOWNLOADING_FILE), m_sharingDownloadModel(sharingDownload)
{
    Bind(IDC_DOWNLOAD_PROGRESS, m_progress);
    On<WM_DESTROY>(&CDownloadingFileDlg::OnDestroy);
}

bool CDownloadingFileDlg::OnInitDialog()
{
    CAutoHatchingDialog::OnInitDialog();
    SetText(FormatLocalized(L"%s Setup", kProductName));
    SetDlgItemText(IDC_DOWNLOAD_DESCRIPTION, DescribeSharingDownload());
    SetDlgItemText(IDCANCEL, LoadLocalizedString(L"Cancel"));
    CenterButtons({GetDlgItem(IDCANCEL)}, 0);

    m_transfer.Subscribe(g_pControllerManager->GetFileTransferController(), NotifyNow::Yes);
    if (m_sharingDownloadModel)
        m_sharingDownload.Subscribe(*m_sharingDownloadModel, NotifyNow::Yes);
    return true;
}

void CDownloadingFileDlg::OnDestroy()
{
    StopTimer(kShowTimer);
    m_transfer.Unsubscribe();
    m_sharingDownload.Unsubscribe();
    CAutoHatchingDialog::OnDestroy();
}

void CDownloadingFileDlg::OnCancel()
{
    m_cancelled = true;
    Hide();
    g_pControllerManager->GetFileTransferController()->CancelDownload();
}

// A running timer is left alone, so steady progress does not put the showing off.
void CDownloadingFileDlg::ShowSoon()
{
    StartTimer(kShowTimer, kShowDelayMs, false);
}

void CDownloadingFileDlg::OnTimer(int)
{
    if (g_pControllerManager->IsExiting() || IsVisible())
        return;
    Show();
    SetZOrder(HWND_TOPMOST);
}

void CDownloadingFileDlg::Hide()
{
    StopTimer(kShowTimer);
    Show(false);
}

void CDownloadingFileDlg::EnableCancel(bool enable) const
{
    if (!m_cancelled)
        GetDlgItem(IDCANCEL).Enable(enable);
}

void CDownloadingFileDlg::OnFileTransferUpdate()
{
    const std::wstring file = m_transfer->GetCurrentFile();
    LogNotice(L"CDownloadingFileDlg::UpdateFileTransfer %s", file);
    if (file.empty())
        return Hide();

    const std::uint32_t total = m_transfer->GetTotalBytes();
    const std::uint32_t done = m_transfer->GetDoneBytes();
    const int percentage = total ? static_cast<int>(std::uint64_t{done} * 100 / total) : 0;
    ShowSoon();
    SetDlgItemText(IDC_DOWNLOAD_DESCRIPTION, DescribeDownload(file));
    SetDlgItemText(IDC_DOWNLOAD_PERCENTAGE, Format(L"%d%%", percentage));
    m_progress.SetRange(0, total);
    m_progress.SetPos(done);
}

void CDownloadingFileDlg::OnSharingDownloadUpdate()
{
    const SharingDownloadState state = m_sharingDownload->GetDownloadState();
    EnableCancel(state != SharingDownloadState::Installing);
    if (state == SharingDownloadState::Downloading)
        ShowSoon();
    else if (state == SharingDownloadState::Finished)
        Hide();
}

} // namespace CorvaneClient
