// Freehand ink: a list of points, which erasing may break into runs.
//
// The points stay in the frame in which they were recorded. Moving and resizing change only the rectangle into which
// that frame is fitted, and the stroke is drawn wider or thinner with it.
#pragma once

#include "annotation/objects/AnnotationLinebased.h"
#include "annotation/objects/InkSmoother.h"

#include <functional>

class CAnnotationInkbased : public CAnnotationLinebased
{
public:
    HRESULT GetProperty(CAnnProp& property) override;
    HRESULT SetProperty(const CAnnProp& property) override;
    HRESULT LoadFromXml(const TiXmlElement& element) override;

    RectF GetBounds() const override;
    CRect GetDirtyRect(bool withHandles, float scale) const override;

    void BeginCreate(PointF point) override;
    void ContinueCreate(PointF point, UINT modifiers, CRect& dirty) override;
    void EndCreate(PointF point) override;
    void SetLiveDrawing(bool live) override { m_liveDrawing = live; }
    void MarkPointCount() override { m_markedCount = GetPointCount(); }
    int GetPointsSinceMark() const override { return GetPointCount() - m_markedCount; }
    PointF GetLastPoint() const override { return m_points.empty() ? PointF() : m_points.back().position; }

    InkPoints GetPoints(PointSpace space) const override;
    HRESULT SetPoints(const InkPoints& points) override;
    HRESULT SetInkStroke(std::span<const POINT> points, COLORREF color, float width, int transparency) override;

    HRESULT EraseAtPoint(CPoint centre, int radius, CRect& dirty) override;
    HRESULT EraseInQuad(const Quad& quad, CRect& dirty) override;
    HRESULT EraseInRegion(const QDRegion& region, CRect& dirty) override;
    HRESULT SplitAtBreaks(bool& split, AnnotationArray& pieces) override;

protected:
    // Whether the kind has the property at all.
    virtual bool Carries(PropertyId) const { return true; }
    // An annotation of the same kind and look with other points. The flags say whether it takes over the line ends.
    virtual AnnotationPtr CreateStyledCopy(const InkPoints& points, bool keepStart, bool keepEnd);
    void CopyStyleTo(IAnnotation4Base& copy, bool keepStart, bool keepEnd);

    virtual bool SmoothsInput() const { return m_liveDrawing; }
    // Takes one position of the pointer, or of the smoothing, during creation.
    virtual void AddInputPoint(PointF point) { AddPoint(point); }
    // Ignores a repetition of the last point.
    void AddPoint(PointF point);
    void ReplacePoints(std::span<const PointF> points);
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    PointF GetPointAt(size_t index, PointSpace space) const;
    // The last two points, placed; of a single point, that one twice. The ink must not be empty.
    std::array<PointF, 2> GetLastSegment() const;

    // In page units.
    float GetEffectiveWidth() const { return std::min<float>(GetWidthScale() * GetStrokeWidthF(), kMaxStrokeWidth); }
    // The box of the disc that stands for a stroke of one point.
    RectF GetDotRect() const;
    RectF InflateForStroke(const RectF& rect) const override;
    RectF DeflateForStroke(const RectF& rect) const override;
    HitCode HitTestBody(PointF point, float scale, HitCode request) const override;

    HRESULT SavePolyline(SaveMode mode, IQuelmXMLWriter& writer, bool rounded);
    void WriteInkAttributes(SaveMode mode, IQuelmXMLWriter& writer);
    void WritePoints(IQuelmXMLWriter& writer) const;

    // Removes the points for whose placed position the test holds, and returns what to repaint.
    CRect ErasePoints(const std::function<bool(PointF)>& isErased);
    // A point that is joined to neither neighbour is no stroke: it must go, or become a segment without length.
    void DropLonePoints();
    void DoubleLonePoints();

    bool IsBeingCreated() const { return m_beingCreated; }
    bool IsStartErased() const { return m_startErased; }

private:
    class IEraserShape;
    class CCircleEraser;
    class CQuadEraser;

    float GetWidthScale() const;
    float GetInkMargin() const;
    float GetPad() const { return m_points.size() > 1 ? kStrokePad : 0; }
    void SetFrame(RectF frame);
    void SetThicknessMultiplier(float multiplier);
    void ReadOriginalWidth(const TiXmlElement& element);
    bool IsOnStroke(PointF point) const;

    CRect EraseShape(const IEraserShape& eraser);
    // Puts what erasing left in the place of the points, and returns what to repaint for the placed box it touched.
    CRect CommitErasure(InkPoints remainder, const RectF& touched);

    // The last point is never joined.
    InkPoints m_points;
    // The box around the points as recorded, at least one unit wide and high.
    RectF m_frame;
    float m_thicknessMultiplier = 1;

    // The points before the first erasure, until SplitAtBreaks.
    std::optional<InkPoints> m_backup;
    bool m_startErased = false;
    bool m_endErased = false;

    CInkSmoother m_smoother;
    bool m_liveDrawing = false;
    bool m_beingCreated = false;
    int m_markedCount = 0;
};
