// Operations on annotations of any kind. For a null annotation each does nothing, and answers false, zero or null.
#pragma once

#include "annotation/Annotation4Base.h"

bool IsGroup(const IAnnotation4Base* annotation);
PointF GetCenter(const IAnnotation4Base* annotation);

void RotateAbout(IAnnotation4Base* annotation, PointF pivot, float degrees);
// Mirrors the target about the source's centre, on each axis on which the source is mirrored.
void ApplyMirrorOf(IAnnotation4Base* source, IAnnotation4Base* target);
// Gives a member that leaves its group the place at which it was seen.
void ApplyGroupTransform(IAnnotation4Base* group, IAnnotation4Base* member);

// A copy with an id of its own.
AnnotationPtr CloneAnnotation(IAnnotation4Base* annotation);
