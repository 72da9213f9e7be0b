// The pictures that are drawn beside an annotation: its icons and its menu button.
#pragma once

#include "annotation/Links.h"
#include "graphics/GraphicsTypes.h"

class QDGraphicsContext;

enum class AnnotationIcon
{
    WebLink,
    FileLink,
    PageLink,
    Sound,
    Attachment,
    Cloner,
    Lock,
};

// The pictures are the client's. User-interface thread only.
class IAnnotationIconRenderer
{
public:
    virtual ~IAnnotationIconRenderer() = default;
    // The box is in the context's units. Callers choose it so that it covers the same device pixels at every zoom.
    virtual void DrawIcon(QDGraphicsContext& context, AnnotationIcon icon, const RectF& box) = 0;
    // The flat face of a corner button that shows a state, the lock or the cloner, instead of opening a menu.
    virtual void DrawButtonFace(QDGraphicsContext& context, const RectF& box) = 0;
};

// For the whole process; not owned. Without a renderer no icon and no flat face is drawn.
void SetAnnotationIconRenderer(IAnnotationIconRenderer* renderer);
void DrawAnnotationIcon(QDGraphicsContext& context, AnnotationIcon icon, const RectF& box);
void DrawAnnotationButtonFace(QDGraphicsContext& context, const RectF& box);
AnnotationIcon GetLinkIcon(LinkKind kind);

// The raised face of the menu button.
void DrawMenuButton(QDGraphicsContext& context, COLORREF color, PointF topLeft, int size, bool withArrow);
