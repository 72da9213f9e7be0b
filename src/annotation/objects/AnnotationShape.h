// An ellipse, a polygon of one or more outlines, or half an ellipse, with a stroke and a fill.
//
// A shape can be covered by a hatch in the place of its fill, for a game of hiding and revealing.
#pragma once

#include "annotation/AttributeValues.h"
#include "annotation/BrushConfigure.h"
#include "annotation/objects/AnnotationLinebased.h"
#include "annotation/objects/DragCreation.h"

class CoAnnotationShape final : public CAnnotationLinebased
{
public:
    explicit CoAnnotationShape(const ISystemFunctions& clock = SystemClock());

    AnnotationKind GetKind() const override { return AnnotationKind::Shape; }
    HRESULT GetProperty(CAnnProp& property) override;
    HRESULT SetProperty(const CAnnProp& property) override;
    HRESULT LoadFromXml(const TiXmlElement& element) override;

    RectF GetBounds() const override;
    CRect GetDirtyRect(bool withHandles, float scale) const override;
    HitCode Click(PointF point) override;
    InkPoints GetPoints(PointSpace space) const override;

    void BeginCreate(PointF point) override;
    void ContinueCreate(PointF point, UINT modifiers, CRect& dirty) override;
    void EndCreate(PointF point) override;

private:
    PropertyField FindField(PropertyId id) override;
    HRESULT SetFillColor(const CAnnProp& property);
    HRESULT SetFillBrush(const CAnnProp& property);
    // kAnnotationColorNone unless the fill is a visible solid colour.
    COLORREF GetFillColor() const;
    bool IsFilled() const { return m_fill.IsPattern() || GetFillColor() != kAnnotationColorNone; }

    void ReadFill(const TiXmlElement& element);
    HRESULT ReadGeometry(const TiXmlElement& element);
    HRESULT ReadRect(const TiXmlElement& element);
    HRESULT ReadEllipse(const TiXmlElement& element);
    HRESULT ReadArc(const TiXmlElement& element);
    HRESULT SetOutlines(Outlines outlines);
    HRESULT SaveElement(SaveMode mode, IQuelmXMLWriter& writer) override;
    void WriteGeometry(IQuelmXMLWriter& writer) const;
    void WriteFill(IQuelmXMLWriter& writer) const;

    Outlines GetOutlines(PointSpace space) const;
    bool HasMitres() const { return m_kind == ShapeKind::Polygon || m_dash != LineDash::Solid; }
    RectF InflateForStroke(const RectF& rect) const override { return Grown(rect, GetStrokeWidthF() / 2 + kStrokePad); }
    RectF DeflateForStroke(const RectF& rect) const override
    {
        return Grown(rect, -GetStrokeWidthF() / 2 - kStrokePad);
    }
    HitCode HitTestBody(PointF point, float scale, HitCode request) const override;
    // Body on the stroke, Interior within it, Miss outside.
    HitCode LocateOnEllipse(PointF point) const;
    HitCode LocateOnPolygon(PointF point) const;

    void DrawPlaced(QDGraphicsContext& context, const RectF& update, bool plain, float scale) override;
    // `pen` is null for a shape without a stroke.
    void DrawEllipse(QDGraphicsContext& context, const QDPen* pen);
    void DrawPolygon(QDGraphicsContext& context, const QDPen* pen, std::span<const PointF> outline);
    void DrawPath(QDGraphicsContext& context, const QDPen* pen, const Outlines& outlines);
    void DrawArc(QDGraphicsContext& context, const QDPen* pen) const;
    // What to paint the inside with, bottom first; none for a shape without a fill. A texture begins at `origin`.
    std::vector<std::unique_ptr<QDBrush>> MakeFillBrushes(PointF origin);
    std::unique_ptr<QDBrush> MakeCoverBrush() const;

    ShapeKind m_kind = ShapeKind::Polygon;
    // Clockwise, as loaded; `m_outlineFrame` is fitted into the rectangle.
    Outlines m_outlines;
    RectF m_outlineFrame;
    float m_startAngle = 0;
    float m_sweepAngle = 0;

    QDBrushConfigure m_fill;
    bool m_startsHatched = false;
    bool m_hatched = false;
    bool m_revealed = false;
    bool m_savesHatch = false;

    CDragCreation m_drag;
    bool m_keepSquare = false;
};
