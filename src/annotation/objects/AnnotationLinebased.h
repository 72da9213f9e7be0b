// An annotation that is drawn with a stroke: its width, its dashes and the marks at its two ends.
#pragma once

#include "annotation/objects/AnnotationBase.h"

class QDPen;

class CAnnotationLinebased : public CAnnotationBase
{
public:
    HRESULT SetProperty(const CAnnProp& property) override;
    // Fails, having read nothing, without "stroke-width".
    HRESULT LoadFromXml(const TiXmlElement& element) override;
    // Takes the stroke's look; the points are for a derived class.
    HRESULT SetInkStroke(std::span<const POINT> points, COLORREF color, float width, int transparency) override;

protected:
    static constexpr int kDefaultStrokeWidth = 3;

    PropertyField FindField(PropertyId id) override;
    void SetStrokeWidth(int width) { m_strokeWidth = std::clamp(width, 0, kMaxStrokeWidth); }
    int GetStrokeWidth() const { return m_strokeWidth; }
    float GetStrokeWidthF() const { return static_cast<float>(m_strokeWidth); }
    bool HasLineEnd() const { return IsDrawable(m_startLineEnd) || IsDrawable(m_endLineEnd); }
    void ApplyDash(QDPen& pen) const;

    // The stroke's attributes, and the common ones after them.
    void SaveLinebasedAttributes(SaveMode mode, IQuelmXMLWriter& writer, int strokeWidth);
    // Closes the element, and adds the definitions that the mode wants of the line ends that it named.
    HRESULT EndLinebasedElement(SaveMode mode, IQuelmXMLWriter& writer, const char* name) const;

    LineDash m_dash = LineDash::Solid;
    LineEnd m_startLineEnd = LineEnd::None;
    LineEnd m_endLineEnd = LineEnd::None;

private:
    static bool IsDrawable(LineEnd lineEnd) { return lineEnd >= LineEnd::Square && lineEnd <= LineEnd::Arrow; }
    HRESULT WriteDuvizeDefinitions(IQuelmXMLWriter& writer) const;

    int m_strokeWidth = kDefaultStrokeWidth;
    bool m_magicPen = false;
    bool m_shapeRecognition = false;
    // As last written.
    std::string m_startLineEndName;
    std::string m_endLineEndName;
};

// Round at both ends and at its corners.
void MakePenRound(QDPen& pen);
