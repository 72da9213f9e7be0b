// The annotation surface of one shared display. It passes pointer input, painting and commands down a chain of layers,
// and tells the windows that show the page what to repaint. Positions are in page units. See docs/annotation-layers.md.
//
//     display.SetPage(&controller, &page);
//     display.AddLayer(std::make_unique<CForegroundLayer>());
//     display.AddLayer(std::make_unique<CEraserLayer>(tools));
//     display.AddLayer(std::make_unique<CAnnotationCreationLayer>(tools));
//     display.SetAnnotationCallback(&callback);
//
// It owns its layers and nothing else: the page, the tool manager and the callback must be there while it is used.
#pragma once

#include "annotation/layers/PageLayer.h"

#include <set>

class ILayeredDisplay
{
public:
    virtual ~ILayeredDisplay() = default;

    // The controller does not learn of a parent that is given here.
    virtual void SetPage(IPageController* controller, IPageModel* page, IPageParent* parent = nullptr) = 0;
    // In front of those added before.
    virtual void AddLayer(std::unique_ptr<CPageLayer> layer) = 0;
    // E_FAIL when there is no such layer.
    virtual HRESULT EnableLayer(LayerType type, bool enabled) = 0;
    // For the layers added so far.
    virtual void SetAnnotationCallback(IAnnotationCallbackLD* callback) = 0;
    // A window leaves before it is destroyed.
    virtual void AddParent(IPageParent* parent) = 0;
    virtual void RemoveParent(IPageParent* parent) = 0;

    // A window sets its zoom before it paints or presses.
    virtual void SetScale(float scale) = 0;
    // Both leave the context clipped to the area, and reset its transform.
    virtual HRESULT Paint(QDGraphicsContext& context, const CRect& area) = 0;
    virtual HRESULT PaintLiveInk(QDGraphicsContext& context, const CRect& area) = 0;

    // These four answer E_NOTIMPL when no layer wants the event, as with the cursor tool.
    // With `onBoard` the eraser leaves a trail.
    virtual HRESULT PointerDown(const PointerInput& input, PointF point, bool onBoard = false) = 0;
    // Drops a local move that is too short, and the more of them the longer the input message has waited.
    virtual HRESULT PointerMove(const PointerInput& input, PointF point, DWORD ageMs) = 0;
    virtual HRESULT PointerPoints(const PointerInput& input, std::span<const PointF> points) = 0;
    virtual HRESULT PointerUp(const PointerInput& input, PointF point) = 0;

    // Remote strokes do not count.
    virtual bool IsDrawing() const = 0;
    virtual bool IsDrawingOnStream(int stream) const = 0;
    virtual bool IsPenStrokeOnStream(int stream) const = 0;
    virtual bool IsErasing() const = 0;
    virtual bool IsErasingOnStream(int stream) const = 0;

    // Sets the tool in the tool manager; a stroke under way goes on with the new tool.
    virtual HRESULT SetTool(int stream, std::string_view xml) = 0;
    // UTF-8 from another participant: an annotation, which is added only when `remote` is set, or
    // <erase points="x,y x,y " circleandtap="0" stroke-width="radius"/>.
    virtual HRESULT ProcessXml(std::string_view xml, bool remote) = 0;
    virtual HRESULT RemoveAnnotation(int pageId) = 0;
    virtual void DiscardLastAnnotation() = 0;
    // Drops the stream's local stroke unreported. kAllInputStreams instead *commits* every local stroke.
    // False when there was none.
    virtual bool CancelStroke(int stream) = 0;
    virtual void DiscardRemoteStrokes() = 0;
};

class CLayeredDisplay : public ILayeredDisplay, public ILayeredDisplayUtilities
{
public:
    CLayeredDisplay() = default;
    CLayeredDisplay(const CLayeredDisplay&) = delete;
    CLayeredDisplay& operator=(const CLayeredDisplay&) = delete;

    void SetPage(IPageController* controller, IPageModel* page, IPageParent* parent = nullptr) override;
    void AddLayer(std::unique_ptr<CPageLayer> layer) override;
    HRESULT EnableLayer(LayerType type, bool enabled) override;
    void SetAnnotationCallback(IAnnotationCallbackLD* callback) override;
    void AddParent(IPageParent* parent) override;
    void RemoveParent(IPageParent* parent) override;
    void RemoveAllParents();

    void SetScale(float scale) override { m_scale = scale; }
    HRESULT Paint(QDGraphicsContext& context, const CRect& area) override;
    HRESULT PaintLiveInk(QDGraphicsContext& context, const CRect& area) override;

    HRESULT PointerDown(const PointerInput& input, PointF point, bool onBoard = false) override;
    HRESULT PointerMove(const PointerInput& input, PointF point, DWORD ageMs) override;
    HRESULT PointerPoints(const PointerInput& input, std::span<const PointF> points) override;
    HRESULT PointerUp(const PointerInput& input, PointF point) override;

    bool IsDrawing() const override { return m_head && m_head->IsDrawing(); }
    bool IsDrawingOnStream(int stream) const override { return m_head && m_head->IsDrawingOnStream(stream); }
    bool IsPenStrokeOnStream(int stream) const override { return m_head && m_head->IsPenStrokeOnStream(stream); }
    bool IsErasing() const override { return m_head && m_head->IsErasing(); }
    bool IsErasingOnStream(int stream) const override { return m_head && m_head->IsErasingOnStream(stream); }

    HRESULT SetTool(int stream, std::string_view xml) override;
    HRESULT ProcessXml(std::string_view xml, bool remote) override;
    HRESULT RemoveAnnotation(int pageId) override;
    void DiscardLastAnnotation() override;
    bool CancelStroke(int stream) override { return m_head && m_head->CancelStroke(stream); }
    void DiscardRemoteStrokes() override;

    float GetScale() const override { return m_scale; }
    IPageController* GetPageController() const override { return m_controller; }
    IPageModel* GetPageModel() const override { return m_page; }
    void Invalidate(const RECT* rect, bool defer) override;
    void BeginUpdate() override { ++m_updateLocks; }
    void EndUpdate() override;

private:
    using PaintOperation = void (CPageLayer::*)(QDGraphicsContext&, const CRect&);

    HRESULT PaintLayers(PaintOperation paint, QDGraphicsContext& context, const CRect& area);
    bool AcceptMove(PointF point, DWORD ageMs);
    void OpenMoveBatch();
    void CloseMoveBatch();

    std::unique_ptr<CPageLayer> m_head;
    IPageController* m_controller = nullptr;
    IPageModel* m_page = nullptr;
    CPageParents m_parents;
    float m_scale = 1;

    std::set<int> m_pressedStreams;
    PointF m_lastPosition;
    // Holds one update lock while moves lag.
    bool m_moveBatchOpen = false;

    int m_updateLocks = 0;
    CRect m_pendingArea;
    bool m_wholePagePending = false;
};
