#include "annotation/AnnotationUtilities.h"

#include "annotation/PageFormat.h"
#include "annotation/PageGeometry.h"

bool IsGroup(const IAnnotation4Base* annotation)
{
    return annotation && annotation->GetKind() == AnnotationKind::Group;
}

PointF GetCenter(const IAnnotation4Base* annotation)
{
    return annotation ? CentreOf(annotation->GetRect()) : PointF();
}

void RotateAbout(IAnnotation4Base* annotation, PointF pivot, float degrees)
{
    if (!annotation || degrees == 0)
        return;
    const PointF centre = GetCenter(annotation);
    PointF turned = centre;
    RotatePointByAngle(turned, pivot, degrees);
    annotation->Offset(turned.X - centre.X, turned.Y - centre.Y);
    annotation->SetRotation(annotation->GetRotation() + degrees);
}

void ApplyMirrorOf(IAnnotation4Base* source, IAnnotation4Base* target)
{
    if (!source || !target)
        return;
    const auto mirror = [&](PropertyId axis, float dx, float dy) {
        if (!GetPropertyOr(*source, axis, false))
            return;
        target->Offset(dx, dy);
        target->SetProperty(CBoolProp(axis, !GetPropertyOr(*target, axis, false)));
    };
    const PointF toAxis = GetCenter(source) - GetCenter(target);
    mirror(PropertyId::MirroredHorizontally, 2 * toAxis.X, 0);
    mirror(PropertyId::MirroredVertically, 0, 2 * toAxis.Y);
}

void ApplyGroupTransform(IAnnotation4Base* group, IAnnotation4Base* member)
{
    if (!group)
        return;
    ApplyMirrorOf(group, member);
    RotateAbout(member, GetCenter(group), group->GetRotation());
}

AnnotationPtr CloneAnnotation(IAnnotation4Base* annotation)
{
    std::string text;
    AnnotationPtr copy;
    if (SUCCEEDED(SaveAnnotationToXmlString(annotation, text)) && SUCCEEDED(LoadAnnotationFromXmlString(text, copy)))
        copy->RenewId();
    return copy;
}
