// The members of a group, from the bottom of the stacking order to its top. It shares the group's reference count.
#pragma once

#include "annotation/Annotation4Base.h"

class IAnnotation4List : public IUnknown
{
public:
    static constexpr IID kIid = {0xF7AE129F, 0x7EFA, 0xDEAD, {0x10, 0x17, 0x3A, 0x30, 0x93, 0x88, 0xEF, 0xAA}};
    // As an index: behind the last member, or not a member.
    static constexpr int kNoIndex = -1;

    virtual int GetCount() const = 0;
    // Null for an index out of range.
    virtual AnnotationPtr GetAt(int index) const = 0;
    virtual int IndexOf(const IAnnotation4Base* annotation) const = 0;
    // The lowest member that carries a snap hint.
    virtual AnnotationPtr FindWithSnapHint() const = 0;
    // The topmost member of the kind that is hit, at any depth.
    virtual AnnotationPtr HitTestByKind(PointF point, float scale, HitCode request, AnnotationKind kind,
                                        HitCode& result) const = 0;
    // Whether a member at any depth has this PropertyId::PageSerial.
    virtual bool ContainsSerial(int serial) const = 0;

    // Before the index, or at the top for one out of range. Only Add refuses an annotation that is not Groupable.
    virtual HRESULT Add(IAnnotation4Base* annotation, int index) = 0;
    virtual HRESULT Insert(IAnnotation4Base* annotation, int index) = 0;
    virtual void AddList(const IAnnotation4List& other) = 0;
    // S_FALSE when it is not a member.
    virtual HRESULT Remove(const IAnnotation4Base* annotation) = 0;
    virtual void Clear() = 0;
    // Fits the group's rectangle around its members.
    virtual void UpdateBounds() = 0;

protected:
    virtual ~IAnnotation4List() = default;
};

// Null unless the annotation is a group.
inline CComPtr<IAnnotation4List> QueryAnnotationList(IAnnotation4Base* annotation)
{
    return AnnotationPtr(annotation).As<IAnnotation4List>(IAnnotation4List::kIid);
}
