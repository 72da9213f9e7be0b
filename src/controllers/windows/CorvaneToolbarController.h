// Changes the layout of the viewer's toolbar.
#pragma once

#include "controllers/Controller.h"
#include "models/windows/CorvaneToolbarData.h"

namespace CorvaneClient
{

class CCorvaneToolbarController : public CController<CCorvaneToolbarData>
{
public:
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
};

} // namespace CorvaneClient
