// Changes a page: adds and removes annotations, and erases ink from them.
#pragma once

#include "annotation/layers/PageModel.h"
#include "annotation/layers/PageParent.h"

class IPageController
{
public:
    virtual ~IPageController() = default;

    // Answers the page id. The caller repaints after these two.
    virtual int AddAnnotation(IAnnotation4Base* annotation) = 0;
    virtual void RemoveAnnotation(int pageId) = 0;
    // Repaints every parent.
    virtual void DiscardLastAnnotation() = 0;

    // Each spares locked annotations, and answers what the caller must repaint.
    virtual CRect EraseCircle(PointF centre, int radius) = 0;
    virtual CRect EraseQuadrilateral(const Quad& quad) = 0;
    virtual CRect EraseRegion(const QDRegion& region) = 0;

    // A parent leaves before it is destroyed.
    virtual void AddParent(IPageParent* parent) = 0;
    virtual void RemoveParent(IPageParent* parent) = 0;
};

class CPageController : public IPageController
{
public:
    // The page outlives the controller.
    explicit CPageController(CPageModel& page) : m_page(page) {}

    int AddAnnotation(IAnnotation4Base* annotation) override { return m_page.Add(annotation); }
    void RemoveAnnotation(int pageId) override { m_page.RemoveById(pageId); }
    void DiscardLastAnnotation() override;
    // Empties the page and repaints every parent.
    void Clear();

    CRect EraseCircle(PointF centre, int radius) override;
    CRect EraseQuadrilateral(const Quad& quad) override;
    CRect EraseRegion(const QDRegion& region) override;

    void AddParent(IPageParent* parent) override { m_parents.Add(parent); }
    void RemoveParent(IPageParent* parent) override { m_parents.Remove(parent); }

private:
    CPageModel& m_page;
    CPageParents m_parents;
};

// All that the annotation can touch on the page, without handles.
inline CRect PaintedAreaOf(const IAnnotation4Base& annotation)
{
    return annotation.GetDirtyRect(false, 1);
}

// Whether either end carries an arrow or another mark, which reaches far beyond the line.
bool HasLineEnds(IAnnotation4Base& annotation);
bool IsDashed(IAnnotation4Base& annotation);
