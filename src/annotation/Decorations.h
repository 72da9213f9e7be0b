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

class IAnnotationIconRenderer
{
public:
    virtual ~IAnnotationIconRenderer() = default;
    virtual void DrawIcon(QDGraphicsContext& context, AnnotationIcon icon, const RectF& box) = 0;
};

// For the whole process; not owned. Without a renderer no icon is drawn.
void SetAnnotationIconRenderer(IAnnotationIconRenderer* renderer);
void DrawAnnotationIcon(QDGraphicsContext& context, AnnotationIcon icon, const RectF& box);
AnnotationIcon GetLinkIcon(LinkKind kind);

// A raised square button.
void DrawMenuButton(QDGraphicsContext& context, COLORREF color, PointF topLeft, int size, bool withArrow);
