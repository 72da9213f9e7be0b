// How the values of the page format are spelled. A reader that fails leaves its output alone unless it says otherwise,
// and every number that it hands out is finite and within kMaxCoordinate.
#pragma once

#include "annotation/AnnotationTypes.h"

#include <span>

class IQuelmXMLWriter;
class TiXmlElement;

inline constexpr char kXLinkNamespace[] = "http://www.w3.org/1999/xlink";

HRESULT ReadNumber(const TiXmlElement& element, const char* name, float& value);

// The "points" attribute: "x,y x,y ".
HRESULT ReadPointList(const TiXmlElement& element, std::vector<PointF>& points);
std::vector<PointF> ParsePointList(const std::string& text);
std::string FormatPointList(std::span<const PointF> points);

// The "d" attribute: "Mx y Lx y z", with one outline for each M.
using Outlines = std::vector<std::vector<PointF>>;
Outlines ParsePathData(const std::string& text);
std::string FormatPathData(const Outlines& outlines);

HRESULT ReadDashArray(const TiXmlElement& element, LineDash& dash);
void WriteDashArrayAttribute(IQuelmXMLWriter& writer, LineDash dash, int strokeWidth);

// A line end is known by the name in its reference, "url(#Name0)".
HRESULT ReadDuvizeReference(const TiXmlElement& element, const char* name, LineEnd& lineEnd);
// A name that this process has not used before; empty for no line end.
std::string MakeLineEndName(LineEnd lineEnd, bool atStart);
HRESULT WriteLineEndDefinition(IQuelmXMLWriter& writer, const std::string& name, LineEnd lineEnd, bool atStart,
                               COLORREF color);

// On failure the outputs are 0 and false.
HRESULT ParseTransformAttribute(const TiXmlElement& element, const char* name, float& degrees,
                                bool& mirroredHorizontally, bool& mirroredVertically);

// Writes nothing for an empty text.
void WriteOptionalText(IQuelmXMLWriter& writer, const char* name, const std::wstring& text);
// Writes nothing for a flag that is clear.
void WriteFlag(IQuelmXMLWriter& writer, const char* name, bool flag);

// What stands between the first `open` and the next `close`; empty when either is missing.
std::string TextBetween(std::string_view text, std::string_view open, char close);
// The number with which the text begins, or 0.
float ParseNumber(const std::string& text);
// From a fraction of 1 to an alpha of 0 to 255, truncated, and back.
int OpacityFromFraction(float fraction);
float FractionFromOpacity(int opacity);

// "x", "y", "width" and "height".
void WriteRectAttributes(IQuelmXMLWriter& writer, const RectF& rect);
