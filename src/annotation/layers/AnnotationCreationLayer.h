// The front layer. It turns the pointer input of a stream that has a drawing tool into a live stroke, paints that
// above the page, and commits it on release: as drawn, or as the shape that it resembles.
#pragma once

#include "annotation/layers/PageLayer.h"

#include <map>
#include <set>

class ISiblingTools;
class IToolManager;

class CAnnotationCreationLayer : public CPageLayer
{
public:
    // Without sibling tools the magic pen is a plain pen.
    explicit CAnnotationCreationLayer(IToolManager& tools, ISiblingTools* siblingTools = nullptr)
        : m_tools(tools), m_siblingTools(siblingTools)
    {
    }

    LayerType GetLayerType() const override { return LayerType::Creation; }
    void Paint(QDGraphicsContext& context, const CRect& area) override;
    void PaintLiveInk(QDGraphicsContext& context, const CRect& area) override;
    HRESULT PointerDown(const PointerInput& input, PointF point, bool onBoard) override;
    HRESULT PointerPoints(const PointerInput& input, std::span<const PointF> points) override;
    HRESULT PointerUp(const PointerInput& input, PointF point) override;
    bool IsDrawing() const override { return !m_local.strokes.empty(); }
    bool IsDrawingOnStream(int stream) const override { return m_local.strokes.contains(stream); }
    bool IsPenStrokeOnStream(int stream) const override;
    HRESULT SetTool(int stream, std::string_view xml) override;
    bool CancelStroke(int stream) override;
    void DiscardRemoteStrokes() override;

private:
    struct LiveStroke
    {
        AnnotationPtr annotation;
        PointF lastPoint;
    };

    // The local or the remote pointers, by stream.
    struct Pointers
    {
        std::map<int, LiveStroke> strokes;
        std::set<int> pressed;
    };

    Pointers& PointersOf(const PointerInput& input) { return input.remote ? m_remote : m_local; }
    void DrawLiveStrokes(QDGraphicsContext& context, const CRect& area);
    void ExtendStroke(const PointerInput& input, LiveStroke& stroke, std::span<const PointF> points);
    PointF EndLocalStroke(int stream);
    void FinishStroke(const PointerInput& input, IAnnotation4Base& stroke, PointF point, bool deferRepaint);
    bool StartSiblingTool(const PointerInput& input, IAnnotation4Base& stroke);
    AnnotationPtr CommitStrokeOrShape(const PointerInput& input, IAnnotation4Base& stroke);
    AnnotationPtr Commit(const PointerInput& input, IAnnotation4Base& ended, IAnnotation4Base& added);

    IToolManager& m_tools;
    ISiblingTools* m_siblingTools;
    Pointers m_local;
    Pointers m_remote;
};
