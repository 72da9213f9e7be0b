// Reads the rectangle of an element of the annotation page format.
#pragma once

class TiXmlElement;

// From the attributes x, y, width and height. False, with nothing written, when the element or one of them is missing.
bool ReadElementBounds(const TiXmlElement* element, float& x, float& y, float& right, float& bottom);
