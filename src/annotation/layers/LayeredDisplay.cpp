/*
 * Feeds pointer input, painting and commands into the head of a linked chain of layers, and
 * carries the repaints they ask for back to the windows. Points go through LimitPoint before a
 * layer sees them, and local single moves are thinned out by distance and message age. While moves
 * lag, an open batch holds one update lock, so that Invalidate collects areas and EndUpdate sends
 * them out as one. A prompt move or a pointer up gives that lock back.
 */
#include "annotation/layers/LayeredDisplay.h"

#include "annotation/PageGeometry.h"
#include "graphics/GraphicsContext.h"

namespace
{
// Ages of a move's message.
constexpr DWORD kPromptBelowMs = 5;
constexpr DWORD kBatchFromMs = 10;
constexpr DWORD kCoarseFromMs = 15;
// The shortest moves that are taken, as the sum of both axes.
constexpr float kFineDistance = 3;
constexpr float kCoarseDistance = 201;

void EnableAntiAliasing(QDGraphicsContext* context)
{
    if (context)
        context->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
}
} // namespace

void CLayeredDisplay::SetPage(IPageController* controller, IPageModel* page, IPageParent* parent)
{
    m_controller = controller;
    m_page = page;
    m_parents.Add(parent);
}

void CLayeredDisplay::AddLayer(std::unique_ptr<CPageLayer> layer)
{
    layer->SetDisplay(*this);
    // The new layer takes over the old chain before m_head is replaced; assigning m_head first
    // would destroy the layers already added.
    layer->SetNextLayer(std::move(m_head));
    m_head = std::move(layer);
}

HRESULT CLayeredDisplay::EnableLayer(LayerType type, bool enabled)
{
    HRESULT result = E_FAIL;
    for (CPageLayer* layer = m_head.get(); layer; layer = layer->GetNextLayer())
    {
        if (layer->GetLayerType() != type)
            continue;
        // The loop goes on after a match, so that several layers of one type are all set.
        layer->SetEnabled(enabled);
        result = S_OK;
    }
    return result;
}

void CLayeredDisplay::SetAnnotationCallback(IAnnotationCallbackLD* callback)
{
    if (m_head)
        m_head->SetAnnotationCallback(callback);
}

void CLayeredDisplay::AddParent(IPageParent* parent)
{
    if (m_parents.Add(parent) && m_controller)
        m_controller->AddParent(parent);
}

void CLayeredDisplay::RemoveParent(IPageParent* parent)
{
    m_parents.Remove(parent);
    if (m_controller)
        m_controller->RemoveParent(parent);
}

void CLayeredDisplay::RemoveAllParents()
{
    // GetAll answers a copy, so RemoveParent can shrink the list during the loop.
    for (IPageParent* parent : m_parents.GetAll())
        RemoveParent(parent);
}

HRESULT CLayeredDisplay::Paint(QDGraphicsContext& context, const CRect& area)
{
    return PaintLayers(&CPageLayer::Paint, context, area);
}

HRESULT CLayeredDisplay::PaintLiveInk(QDGraphicsContext& context, const CRect& area)
{
    return PaintLayers(&CPageLayer::PaintLiveInk, context, area);
}

HRESULT CLayeredDisplay::PaintLayers(PaintOperation paint, QDGraphicsContext& context, const CRect& area)
{
    EnableAntiAliasing(&context);
    // Set while the caller's transform is still in force, so that the area counts in page units.
    // The transform is reset only after the layers have drawn.
    context.SetClip(ToRectF(area));
    if (m_head)
        (*m_head.*paint)(context, area);
    return context.ResetTransform();
}

HRESULT CLayeredDisplay::PointerDown(const PointerInput& input, PointF point, bool onBoard)
{
    point = LimitPoint(point);
    m_pressedStreams.insert(input.stream);
    m_lastPosition = point;
    EnableAntiAliasing(input.context);
    return m_head ? m_head->PointerDown(input, point, onBoard) : E_NOTIMPL;
}

HRESULT CLayeredDisplay::PointerMove(const PointerInput& input, PointF point, DWORD ageMs)
{
    // A dropped move still answers S_OK. Remote moves skip the test, and so leave m_lastPosition
    // and the batch alone.
    if (!input.remote && !AcceptMove(point, ageMs))
        return S_OK;
    return PointerPoints(input, {&point, 1});
}

HRESULT CLayeredDisplay::PointerPoints(const PointerInput& input, std::span<const PointF> points)
{
    std::vector<PointF> limited(points.size());
    std::ranges::transform(points, limited.begin(), LimitPoint);
    EnableAntiAliasing(input.context);
    return m_head ? m_head->PointerPoints(input, limited) : E_NOTIMPL;
}

HRESULT CLayeredDisplay::PointerUp(const PointerInput& input, PointF point)
{
    m_pressedStreams.erase(input.stream);
    // Repaints what lagging moves have collected before the layers finish the stroke.
    CloseMoveBatch();
    EnableAntiAliasing(input.context);
    return m_head ? m_head->PointerUp(input, LimitPoint(point)) : E_NOTIMPL;
}

bool CLayeredDisplay::AcceptMove(PointF point, DWORD ageMs)
{
    // Ages from 5 to 9 ms leave the batch as it is, so that it does not flip around a single
    // limit. It opens only while a stream is pressed, since a pointer up is then still to come and
    // will close it.
    if (ageMs < kPromptBelowMs)
        CloseMoveBatch();
    else if (ageMs >= kBatchFromMs && !m_pressedStreams.empty())
        OpenMoveBatch();

    const float distance = std::abs(point.X - m_lastPosition.X) + std::abs(point.Y - m_lastPosition.Y);
    // From (100, 100) to (150, 140) is 90: taken at an age of 12 ms, dropped at 20 ms. A dropped
    // move leaves m_lastPosition alone, so short steps add up until one is taken.
    if (distance < (ageMs >= kCoarseFromMs ? kCoarseDistance : kFineDistance))
        return false;
    m_lastPosition = point;
    return true;
}

void CLayeredDisplay::OpenMoveBatch()
{
    if (!std::exchange(m_moveBatchOpen, true))
        BeginUpdate();
}

void CLayeredDisplay::CloseMoveBatch()
{
    if (std::exchange(m_moveBatchOpen, false))
        EndUpdate();
}

HRESULT CLayeredDisplay::SetTool(int stream, std::string_view xml)
{
    return m_head ? m_head->SetTool(stream, xml) : S_OK;
}

HRESULT CLayeredDisplay::ProcessXml(std::string_view xml, bool remote)
{
    return m_head ? m_head->ProcessXml(xml, remote) : E_FAIL;
}

HRESULT CLayeredDisplay::RemoveAnnotation(int pageId)
{
    return m_head ? m_head->RemoveAnnotation(pageId) : E_FAIL;
}

void CLayeredDisplay::DiscardLastAnnotation()
{
    if (m_controller)
        m_controller->DiscardLastAnnotation();
}

void CLayeredDisplay::DiscardRemoteStrokes()
{
    if (m_head)
        m_head->DiscardRemoteStrokes();
}

void CLayeredDisplay::Invalidate(const RECT* rect, bool defer)
{
    if (m_parents.IsEmpty())
        return;
    // Under a lock the `defer` wish is lost: what is collected here is repainted at once when the
    // last lock goes.
    if (m_updateLocks == 0)
        m_parents.Invalidate(rect, rect && defer);
    else if (rect)
        m_pendingArea |= *rect;
    else
        m_wholePagePending = true;
}

void CLayeredDisplay::EndUpdate()
{
    if (--m_updateLocks > 0)
        return;
    // Both pending values are emptied before Invalidate runs, so that a repaint which opens a new
    // update starts afresh. A pending whole page makes the area needless.
    const CRect area = std::exchange(m_pendingArea, {});
    if (std::exchange(m_wholePagePending, false))
        Invalidate(nullptr, false);
    else if (!area.IsRectEmpty())
        Invalidate(&area, false);
}
