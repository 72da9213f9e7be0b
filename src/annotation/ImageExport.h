// Pictures of annotations, for readers that cannot draw them.
#pragma once

#include "annotation/Annotation4Base.h"

class QDBitmap;

// A larger picture is scaled down to this many pixels on its longer side.
inline constexpr int kMaxExportSide = 4096;

// The annotation's dirty rectangle on a transparent ground. A width or height of 0 follows from the other one, and
// both give the natural size. Null on failure.
std::shared_ptr<QDBitmap> RenderToBitmap(IAnnotation4Base* annotation, int width, int height, bool keepAspect);

// An "image" element with an embedded PNG. Nothing is written when the picture cannot be made.
HRESULT SaveAsImageElement(IAnnotation4Base& annotation, IQuelmXMLWriter& writer);
