// Erases ink along the path of a stream that has the eraser, and repeats the erasing of other participants.
//
// Circle and tap: a loop drawn with the eraser, and a tap inside it within a second, erase all that the loop encloses.
#pragma once

#include "annotation/layers/EraserContext.h"
#include "annotation/layers/PageLayer.h"

#include <map>

class IToolManager;

class CEraserLayer : public CPageLayer
{
public:
    explicit CEraserLayer(IToolManager& tools, const ISystemFunctions& clock = SystemClock())
        : m_tools(tools), m_clock(clock)
    {
    }

    void SetCircleAndTap(bool enabled) { m_circleAndTap = enabled; }

    LayerType GetLayerType() const override { return LayerType::Eraser; }
    void Paint(QDGraphicsContext& context, const CRect& area) override;
    HRESULT PointerDown(const PointerInput& input, PointF point, bool onBoard) override;
    HRESULT PointerPoints(const PointerInput& input, std::span<const PointF> points) override;
    HRESULT PointerUp(const PointerInput& input, PointF point) override;
    bool IsErasing() const override;
    bool IsErasingOnStream(int stream) const override;
    HRESULT ProcessXml(std::string_view xml, bool remote) override;

private:
    bool HasEraser(int stream) const;
    bool FinishCircleAndTap(CEraserContext& eraser, PointF release);
    void ReportPath(CEraserContext& eraser);
    HRESULT RepeatErase(const TiXmlElement& command, bool remote);

    void EraseSegment(const EraserStep& step, int radius);
    void ErasePath(std::span<const PointF> path, int radius);
    void EraseLoop(std::span<const PointF> loop, int radius);

    IToolManager& m_tools;
    const ISystemFunctions& m_clock;
    std::map<int, CEraserContext> m_contexts;
    bool m_circleAndTap = true;
};
