#include "controllers/windows/CorvaneToolbarController.h"

#include "controllers/ControllerManager.h"
#include "controllers/video/VideoDecompressorController.h"

namespace CorvaneClient
{

CCorvaneToolbarController::CCorvaneToolbarController(CControllerManager& manager)
{
    m_video.Subscribe(manager.GetVideoDecompressorController());
    UpdateVideo(VideoDecompressorHint::EnabledOnServer);
}

void CCorvaneToolbarController::UpdateVideo(VideoDecompressorHint hint)
{
    if (hint == VideoDecompressorHint::EnabledOnServer)
        SetVideoControlsShown(m_video->IsVideoEnabledOnServer());
}

} // namespace CorvaneClient
