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

    // The user's choice, by device path.
    void SetDeviceSelection(const std::wstring& path);
    // The choice stored by an earlier run (see CVideoInfo::RestoreSelectedDevice).
    void RestoreDeviceSelection(const std::wstring& name, const std::wstring& path)
    {
        RestoreSelectedDevice(name, path);
    }
};

} // namespace CorvaneClient
