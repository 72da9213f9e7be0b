// Changes the layout of the viewer's toolbar.
#pragma once

#include "controllers/Controller.h"
#include "models/video/VideoDecompressor.h"
#include "models/windows/CorvaneToolbarData.h"

namespace CorvaneClient
{

class CCorvaneToolbarController : public CController<CCorvaneToolbarData>
{
public:
    explicit CCorvaneToolbarController(CControllerManager& manager);

    using CCorvaneToolbarData::SetAudioContentWidth;
    using CCorvaneToolbarData::SetAudioControlsShown;
    using CCorvaneToolbarData::SetAudioType;
    using CCorvaneToolbarData::SetDialTextWidth;
    using CCorvaneToolbarData::SetMenuButtonWidth;
    using CCorvaneToolbarData::SetShareTextWidth;
    using CCorvaneToolbarData::SetToolbarRect;
    using CCorvaneToolbarData::SetToolbarShown;
    using CCorvaneToolbarData::SetVideoControlsShown;
    using CCorvaneToolbarData::SetVideoTextWidth;

private:
    void UpdateVideo(VideoDecompressorHint hint);

    IVideoDecompressorObserver m_video{this, &CCorvaneToolbarController::UpdateVideo};
};

} // namespace CorvaneClient
