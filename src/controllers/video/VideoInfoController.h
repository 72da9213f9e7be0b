// Keeps the list of webcams and the user's choice among them.
#pragma once

#include "controllers/Controller.h"
#include "models/video/VideoInfo.h"

namespace CorvaneClient
{

class CVideoInfoController : public CController<CVideoInfo>
{
public:
    void SetDeviceList(const VideoDeviceList& devices);

    // Both take the friendly name: the user's choice, and the one stored by an earlier run.
    void SetDeviceSelection(const std::wstring& name);
    void RestoreDeviceSelection(const std::wstring& name) { RestoreSelectedDevice(name); }
};

} // namespace CorvaneClient
