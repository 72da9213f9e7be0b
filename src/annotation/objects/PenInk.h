// One layer of a textured pen's stroke, made from a small annotation: an outline in its colour, a texture tiled from
// its picture, or that picture stamped at each point. The pieces of a split stroke share their inks.
#pragma once

#include "annotation/Annotation4Base.h"

class QDBitmap;
class QDPen;

class CPenInk
{
public:
    CPenInk();
    ~CPenInk();

    HRESULT LoadFromXml(const TiXmlElement& element);
    // `order` is the ink's place among the pen's.
    HRESULT SaveToXml(SaveMode mode, IQuelmXMLWriter& writer, int order) const;

    // An ink without a sub-annotation draws nothing.
    bool IsStamp() const { return m_style != kOutline && m_style != kTexture; }
    // By how much the ink's pen is wider than the stroke.
    float GetExtraWidth() const;

    // For outlines and textures; otherwise null. It lasts until another width is asked for.
    QDPen* GetPen(float drawnWidth);
    // Lets a texture begin at this point, so that it moves with the stroke.
    void SetTextureOrigin(PointF origin);

    // Fits the stamp into a square with this side.
    void SetStampSize(float size);
    void DrawStamp(QDGraphicsContext& context, PointF centre, bool plain) const;

private:
    static constexpr int kOutline = 1;
    static constexpr int kTexture = 2;

    void Regenerate(float drawnWidth);
    std::shared_ptr<QDBitmap> RenderTile() const;

    int m_style = 0;
    AnnotationArray m_subAnnotations;
    float m_stampSize = 1;
    // In pixels; 0 for the default.
    int m_tileSize = 0;
    std::shared_ptr<QDBitmap> m_tile;
    std::unique_ptr<QDPen> m_pen;
    float m_regenerationWidth = 0;
};
