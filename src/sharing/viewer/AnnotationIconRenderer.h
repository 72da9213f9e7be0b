// The pictures beside an annotation, drawn from the client's art: the icons of a shortcut, a sound and an attachment,
// and the lock and cloner marks on the flat face of a corner button. The application installs one for the whole
// process (SetAnnotationIconRenderer). User-interface thread only.
#pragma once

#include "annotation/Decorations.h"

#include <map>
#include <memory>

class QDBitmap;

namespace CorvaneClient
{

class CAnnotationIconRenderer : public IAnnotationIconRenderer
{
public:
    // A picture is drawn at this many device pixels, in the middle of its box, and smaller only when the box is.
    static constexpr float kPictureSize = 16;

    void DrawIcon(QDGraphicsContext& context, AnnotationIcon icon, const RectF& box) override;
    void DrawButtonFace(QDGraphicsContext& context, const RectF& box) override;

private:
    // Read on first use, since the graphics layer starts with the first meeting. Null when the resource is unusable.
    const std::shared_ptr<QDBitmap>& GetPicture(AnnotationIcon icon);

    std::map<AnnotationIcon, std::shared_ptr<QDBitmap>> m_pictures;
};

} // namespace CorvaneClient
