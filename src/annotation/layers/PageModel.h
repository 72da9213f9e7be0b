// A page: the finished annotations over one shared display, oldest first. It is changed through its CPageController.
#pragma once

#include "annotation/Annotation4Base.h"

class IPageModel
{
public:
    virtual ~IPageModel() = default;

    virtual int GetCount() const = 0;
    // Both answer null when there is no such annotation.
    virtual AnnotationPtr GetAt(int index) const = 0;
    virtual AnnotationPtr FindById(int pageId) const = 0;
};

class CPageModel : public IPageModel
{
public:
    int GetCount() const override { return static_cast<int>(m_entries.size()); }
    AnnotationPtr GetAt(int index) const override;
    AnnotationPtr FindById(int pageId) const override;

    // Answers the page id, which also becomes the annotation's PropertyId::PageSerial. Null only uses up an id.
    int Add(IAnnotation4Base* annotation);
    void RemoveById(int pageId);
    void RemoveLast();
    // Ids start at 0 again.
    void Clear();

private:
    struct Entry
    {
        AnnotationPtr annotation;
        int pageId;
    };

    std::vector<Entry> m_entries;
    int m_nextPageId = 0;
};
