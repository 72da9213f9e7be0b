// A link in the chain of a layered display. Whatever a layer does not answer goes on to the next one.
//
// ILayeredDisplay describes the operations. A layer is used only after it has been added to a display.
#pragma once

#include "annotation/layers/AnnotationCallback.h"
#include "annotation/layers/PageController.h"

#include <memory>
#include <string_view>

enum class LayerType
{
    Creation = 1,
    Eraser = 3,
    Foreground = 4,
};

// Where a pointer event comes from.
struct PointerInput
{
    int stream = 0;
    // Over the window that has the pointer, transformed to page units. Null for input that comes through no window.
    QDGraphicsContext* context = nullptr;
    // kKeepSquare and kSecondButton.
    UINT flags = 0;
    // A stroke of another participant. It lives apart from a local one, even on the same stream.
    bool remote = false;
};

// The eraser follows only the button that pressed it.
inline constexpr UINT kSecondButton = 0x80;
inline constexpr int kAllInputStreams = -1;

// The display as its layers see it.
class ILayeredDisplayUtilities
{
public:
    virtual ~ILayeredDisplayUtilities() = default;

    virtual float GetScale() const = 0;
    // Null until the display has a page.
    virtual IPageController* GetPageController() const = 0;
    virtual IPageModel* GetPageModel() const = 0;

    // Null means the whole page, which is never deferred.
    virtual void Invalidate(const RECT* rect, bool defer) = 0;
    // What is invalidated between these is repainted once, at the outermost end. See CUpdateBatch.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
};

class CUpdateBatch
{
public:
    explicit CUpdateBatch(ILayeredDisplayUtilities& display) : m_display(display) { m_display.BeginUpdate(); }
    ~CUpdateBatch() { m_display.EndUpdate(); }
    CUpdateBatch(const CUpdateBatch&) = delete;
    CUpdateBatch& operator=(const CUpdateBatch&) = delete;

private:
    ILayeredDisplayUtilities& m_display;
};

class CPageLayer
{
public:
    virtual ~CPageLayer() = default;

    virtual LayerType GetLayerType() const = 0;
    void SetDisplay(ILayeredDisplayUtilities& display) { m_display = &display; }
    void SetNextLayer(std::unique_ptr<CPageLayer> next) { m_next = std::move(next); }
    CPageLayer* GetNextLayer() const { return m_next.get(); }
    // Kept for the owner; no layer acts on it.
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    // For this layer and those behind it.
    void SetAnnotationCallback(IAnnotationCallbackLD* callback);

    // An override passes these on first, so that the deepest layer is drawn lowest.
    virtual void Paint(QDGraphicsContext& context, const CRect& area);
    virtual void PaintLiveInk(QDGraphicsContext& context, const CRect& area);

    virtual HRESULT PointerDown(const PointerInput& input, PointF point, bool onBoard);
    virtual HRESULT PointerPoints(const PointerInput& input, std::span<const PointF> points);
    HRESULT PointerMove(const PointerInput& input, PointF point) { return PointerPoints(input, {&point, 1}); }
    virtual HRESULT PointerUp(const PointerInput& input, PointF point);

    virtual bool IsDrawing() const;
    virtual bool IsDrawingOnStream(int stream) const;
    virtual bool IsPenStrokeOnStream(int stream) const;
    virtual bool IsErasing() const;
    virtual bool IsErasingOnStream(int stream) const;

    virtual HRESULT SetTool(int stream, std::string_view xml);
    virtual HRESULT ProcessXml(std::string_view xml, bool remote);
    virtual HRESULT RemoveAnnotation(int pageId);
    virtual bool CancelStroke(int stream);
    virtual void DiscardRemoteStrokes();

protected:
    ILayeredDisplayUtilities& Display() const { return *m_display; }
    // May be null.
    IAnnotationCallbackLD* Callback() const { return m_callback; }
    // Marks the display as changed, and has the area repainted at once unless it is empty.
    void ShowChange(const CRect& area) const;
    // For what others drew: a burst of their strokes is drawn once, as the display next paints, rather than stroke
    // by stroke as it arrives.
    void ShowChangeLater(const CRect& area) const;

private:
    bool m_enabled = true;
    std::unique_ptr<CPageLayer> m_next;
    IAnnotationCallbackLD* m_callback = nullptr;
    ILayeredDisplayUtilities* m_display = nullptr;
};
