/*
 * Gives each layer operation a default that hands it to the next link, so that a layer overrides
 * only what it handles and calls the base for the rest. The end of the chain supplies the answer
 * when nobody took the call: E_NOTIMPL for pointer events, false for questions, S_OK for commands.
 * Changes travel the other way, through the display.
 */
#include "annotation/layers/PageLayer.h"

void CPageLayer::SetAnnotationCallback(IAnnotationCallbackLD* callback)
{
    // Reaches the layers linked at this moment; one put in front later starts with a null
    // callback.
    for (CPageLayer* layer = this; layer; layer = layer->GetNextLayer())
        layer->m_callback = callback;
}

void CPageLayer::Paint(QDGraphicsContext& context, const CRect& area)
{
    if (m_next)
        m_next->Paint(context, area);
}

void CPageLayer::PaintLiveInk(QDGraphicsContext& context, const CRect& area)
{
    if (m_next)
        m_next->PaintLiveInk(context, area);
}

HRESULT CPageLayer::PointerDown(const PointerInput& input, PointF point, bool onBoard)
{
    return m_next ? m_next->PointerDown(input, point, onBoard) : E_NOTIMPL;
}

HRESULT CPageLayer::PointerPoints(const PointerInput& input, std::span<const PointF> points)
{
    return m_next ? m_next->PointerPoints(input, points) : E_NOTIMPL;
}

HRESULT CPageLayer::PointerUp(const PointerInput& input, PointF point)
{
    return m_next ? m_next->PointerUp(input, point) : E_NOTIMPL;
}

bool CPageLayer::IsDrawing() const
{
    // An override that answers false without asking the base would hide a stroke in a layer behind
    // it.
    return m_next && m_next->IsDrawing();
}

bool CPageLayer::IsDrawingOnStream(int stream) const
{
    return m_next && m_next->IsDrawingOnStream(stream);
}

bool CPageLayer::IsPenStrokeOnStream(int stream) const
{
    return m_next && m_next->IsPenStrokeOnStream(stream);
}

bool CPageLayer::IsErasing() const
{
    return m_next && m_next->IsErasing();
}

bool CPageLayer::IsErasingOnStream(int stream) const
{
    return m_next && m_next->IsErasingOnStream(stream);
}

HRESULT CPageLayer::SetTool(int stream, std::string_view xml)
{
    return m_next ? m_next->SetTool(stream, xml) : S_OK;
}

HRESULT CPageLayer::ProcessXml(std::string_view xml, bool remote)
{
    return m_next ? m_next->ProcessXml(xml, remote) : S_OK;
}

HRESULT CPageLayer::RemoveAnnotation(int pageId)
{
    return m_next ? m_next->RemoveAnnotation(pageId) : S_OK;
}

bool CPageLayer::CancelStroke(int stream)
{
    return m_next && m_next->CancelStroke(stream);
}

void CPageLayer::DiscardRemoteStrokes()
{
    if (m_next)
        m_next->DiscardRemoteStrokes();
}

void CPageLayer::ShowChange(const CRect& area) const
{
    // An empty area must stop here, since a change that touched nothing needs no repaint. If the
    // display holds an update lock, the area waits for its end.
    if (!area.IsRectEmpty())
        m_display->Invalidate(&area, false);
}

void CPageLayer::ShowChangeLater(const CRect& area) const
{
    if (!area.IsRectEmpty())
        m_display->Invalidate(&area, true);
}
