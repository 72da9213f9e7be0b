// Keeps the video-info model's list of webcams current: it lists them again whenever the selection command asks.
#pragma once

#include "SharedViewCode/video/VideoCapture.h"
#include "models/video/VideoCommands.h"

namespace CorvaneClient
{

class CControllerManager;

class CVideoDeviceSelectionManager
{
public:
    explicit CVideoDeviceSelectionManager(CControllerManager& manager);

    // An empty list when there is no webcam or DirectShow cannot list them.
    void RefreshDeviceList();

private:
    CControllerManager& m_manager;
    CVideoCapture m_capture;
    IVideoSelectionCommandObserver m_command{this, &CVideoDeviceSelectionManager::RefreshDeviceList};
};

} // namespace CorvaneClient
