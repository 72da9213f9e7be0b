/*
 * Paints the page's annotations in index order, so that later ones cover earlier ones, and handles
 * whole annotations that are added from XML or removed by page id. Both changes go through the
 * page controller, and the annotation's area is repainted afterwards.
 */
#include "annotation/layers/ForegroundLayer.h"

#include "annotation/PageFormat.h"
#include "annotation/tools/ToolManager.h"

void CForegroundLayer::Paint(QDGraphicsContext& context, const CRect& area)
{
    CPageLayer::Paint(context, area);
    const IPageModel* page = Display().GetPageModel();
    const float scale = Display().GetScale();
    for (int i = 0; page && i < page->GetCount(); ++i)
    {
        const AnnotationPtr annotation = page->GetAt(i);
        annotation->DrawInRect(context, &area, false, scale);
        annotation->DrawShortcutIcon(context, scale);
    }
}

HRESULT CForegroundLayer::ProcessXml(std::string_view xml, bool remote)
{
    IPageController* controller = Display().GetPageController();
    if (!controller)
        return E_FAIL;
    AnnotationPtr annotation;
    // Local XML, and XML that does not load, is passed over with S_OK.
    if (!remote || FAILED(LoadAnnotationFromXmlString(xml, annotation)))
        return S_OK;

    const CRect bounds = PaintedAreaOf(*annotation);
    const int pageId = controller->AddAnnotation(annotation);
    ShowChangeLater(bounds);
    if (Callback())
        Callback()->AnnotationAdded(bounds, *annotation, true, pageId, kDefaultInputStream);
    return S_OK;
}

HRESULT CForegroundLayer::RemoveAnnotation(int pageId)
{
    IPageController* controller = Display().GetPageController();
    const IPageModel* page = Display().GetPageModel();
    if (!controller || !page)
        return E_FAIL;
    // The pointer keeps the annotation alive after its removal, so that its area can still be
    // measured. An unknown id also answers S_OK.
    if (const AnnotationPtr annotation = page->FindById(pageId))
    {
        controller->RemoveAnnotation(pageId);
        ShowChange(PaintedAreaOf(*annotation));
    }
    return S_OK;
}
