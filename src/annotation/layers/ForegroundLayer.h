// The deepest layer. It paints the page's finished annotations, and adds those that arrive whole from elsewhere.
#pragma once

#include "annotation/layers/PageLayer.h"

class CForegroundLayer : public CPageLayer
{
public:
    LayerType GetLayerType() const override { return LayerType::Foreground; }

    void Paint(QDGraphicsContext& context, const CRect& area) override;
    HRESULT ProcessXml(std::string_view xml, bool remote) override;
    HRESULT RemoveAnnotation(int pageId) override;
};
