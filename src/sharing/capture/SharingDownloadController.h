// Fetches the capture components that are missing or out of date when presenting starts: the redraw-hooks library,
// the mirror driver's files and its monitor service, or on Windows 98 and ME the screen-change hook libraries. Only a
// file whose publisher's signature verifies is kept, installed or used. The application owns it. User-interface thread.
#pragma once

#include "models/files/FileTransferData.h"
#include "models/files/FileVersionData.h"
#include "models/sharing/SharingDownloadData.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CorvaneClient
{

class CControllerManager;
class CMirrorDriverController;
class ICaptureMachine;

class CSharingDownloadController
{
public:
    // The product's are CCaptureMachine, the real InstallMonitorService and VerifyPublisherSignature.
    struct Services
    {
        const ICaptureMachine& machine;
        std::function<bool()> installMonitorService;
        std::function<bool(const std::wstring& path)> verifySignature;
    };

    // All of them outlive the controller.
    CSharingDownloadController(CControllerManager& manager, CMirrorDriverController& mirrorDriver, Services services);
    ~CSharingDownloadController();

    // Each presenter window starts it when it is created.
    void StartComponentDownload();

    ISharingDownloadModel& GetSharingDownloadModel() const { return m_model; }
    // What the running download fetches; empty when none runs.
    const std::vector<FileTransferEntry>& GetDownloadList() const { return m_list; }

private:
    // Building the list
    void BuildDownloadList();
    void AddToList(const std::wstring& file, const std::wstring& folder);
    bool IsListed(const std::wstring& file) const;
    bool IsCurrent(ComponentFile component) const;
    void AddMirrorDriverFiles(const std::wstring& dataFolder);
    void AddWindows98Hooks();

    // Following the download
    void OnFileTransferUpdate();
    void OnDownloadCancelled();
    void OnDownloadFinished();
    bool KeepIfSigned(const FileTransferEntry& entry);
    void FinishDownload();

    CControllerManager& m_manager;
    CMirrorDriverController& m_mirrorDriver;
    Services m_services;
    mutable CSharingDownloadData m_model;
    bool m_downloading = false;
    std::vector<FileTransferEntry> m_list;
    std::vector<std::optional<FILETIME>> m_previousWrites; // of the listed files, to tell a new file from a kept one
    IFileTransferObserver m_transfer{this, &CSharingDownloadController::OnFileTransferUpdate};
};

} // namespace CorvaneClient
