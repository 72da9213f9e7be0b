/*
 * Answers the selection command by listing the webcams afresh and storing the result in the
 * video-info model.
 */
#include "SharedViewCode/video/VideoDeviceSelectionManager.h"

#include "controllers/ControllerManager.h"
#include "controllers/video/VideoCommandControllers.h"
#include "controllers/video/VideoInfoController.h"

namespace CorvaneClient
{

CVideoDeviceSelectionManager::CVideoDeviceSelectionManager(CControllerManager& manager) : m_manager(manager)
{
    m_command.Subscribe(manager.GetVideoSelectionCommandController());
}

void CVideoDeviceSelectionManager::RefreshDeviceList()
{
    VideoDeviceList devices;
    if (m_capture.EnumerateDevices())
        m_capture.GetDeviceList(devices);
    // Set even when the enumeration fails, so that the empty list replaces webcams listed earlier.
    m_manager.GetVideoInfoController()->SetDeviceList(devices);
    m_capture.ClearDevices();
}

} // namespace CorvaneClient
