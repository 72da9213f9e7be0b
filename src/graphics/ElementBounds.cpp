/*
 * Turns the position and size attributes of an XML element into the four edges of a rectangle.
 */
#include "graphics/ElementBounds.h"

#include "foundation/XmlHelpers.h"
#include "graphics/GraphicsTypes.h"

#include <tinyxml.h>

bool ReadElementBounds(const TiXmlElement* element, float& x, float& y, float& right, float& bottom)
{
    const auto read = [&](const char* name, float& value) {
        return SUCCEEDED(XmlGetFloatAttribute(element, name, value));
    };
    // Reading into a local keeps the outputs untouched if a later attribute is missing. With x 10
    // and width 30, right becomes 40.
    RectF rect;
    if (!element || !read("x", rect.X) || !read("y", rect.Y) || !read("width", rect.Width) ||
        !read("height", rect.Height))
        return false;
    x = rect.X;
    y = rect.Y;
    right = rect.GetRight();
    bottom = rect.GetBottom();
    return true;
}
