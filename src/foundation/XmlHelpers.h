// Reading, changing and writing TinyXML trees. Narrow text is UTF-8; the document owns every node.
//
// A node may be null everywhere. The getters that return a result give E_INVALIDARG for a null node or a missing
// attribute and, unless they say otherwise, E_FAIL for an empty one. On failure they leave their output alone.
#pragma once

#include "framework/Win32.h"

#include <tinyxml.h>

#include <string>
#include <string_view>
#include <vector>

class IQuelmXMLWriter;

using XmlElements = std::vector<const TiXmlElement*>;

// E_INVALIDARG for XML that is malformed, absurdly nested or without a root element. White space is kept, and a UTF-8
// lead byte that begins no character is read as a question mark. All input from outside is parsed through these two.
HRESULT XmlParseString(TiXmlDocument& document, std::string_view text);
HRESULT XmlParseFile(TiXmlDocument& document, const std::wstring& path);

const TiXmlElement* XmlRootElement(const TiXmlDocument* document);
const TiXmlElement* XmlFirstChildElement(const TiXmlNode* node, const char* name);
XmlElements XmlGetChildElements(const TiXmlNode* node);
std::vector<const TiXmlAttribute*> XmlGetAttributes(const TiXmlElement* element);

// The first name of the path stands for `node` itself: "page/g/path" gives each <path> in each <g> of `node`.
// E_INVALIDARG for a path of only one name.
HRESULT XmlSelectElements(const TiXmlNode* node, XmlElements& elements, std::string_view path);

// The text with which the node's content begins. Without one, the narrow form fails and the wide form does nothing.
HRESULT XmlGetTextA(const TiXmlNode* node, std::string& text);
HRESULT XmlGetText(const TiXmlNode* node, std::wstring& text);

// Accepts an empty attribute.
HRESULT XmlGetStringAttributeA(const TiXmlNode* node, const char* name, std::string& value);
HRESULT XmlGetStringAttribute(const TiXmlNode* node, const char* name, std::wstring& value);
HRESULT XmlGetIntAttribute(const TiXmlNode* node, const char* name, int& value);
HRESULT XmlGetFloatAttribute(const TiXmlNode* node, const char* name, float& value);
// True for any number but 0.
HRESULT XmlGetBoolAttribute(const TiXmlNode* node, const char* name, bool& value);
// "#rrggbb", with 0 for channels that are missing; "none" gives -1.
HRESULT XmlGetColorAttribute(const TiXmlNode* node, const char* name, COLORREF& value);
// Cut at every comma; empty entries are kept.
HRESULT XmlGetStringListAttribute(const TiXmlNode* node, const char* name, std::vector<std::string>& entries);
// The Base64 text of a data URL, not yet decoded. E_FAIL for any other text, which the Flash form still hands out.
HRESULT XmlGetBase64Attribute(const TiXmlNode* node, const char* name, std::string& base64);
HRESULT XmlGetFlashDataAttribute(const TiXmlNode* node, const char* name, std::string& base64);

int XmlGetIntAttributeWithDefault(const TiXmlElement* element, const char* name, int defaultValue);
// Reads "true" and "false" in any case, and nothing else.
bool XmlGetBoolAttributeWithDefault(const TiXmlElement* element, const char* name, bool defaultValue);
std::wstring XmlGetStringAttributeOrDefault(const TiXmlElement* element, const char* name,
                                            std::wstring_view defaultValue);
// Clears `found` when the attribute is missing and never sets it, so that one flag serves a run of calls.
std::wstring XmlGetStringAttributeW(const TiXmlElement* element, const char* name, bool& found);

void XmlSetBoolAttributeIfNotDefault(TiXmlElement& element, const char* name, bool value, bool defaultValue);
void XmlSetIntAttributeIfNotDefault(TiXmlElement& element, const char* name, int value, int defaultValue);
void XmlSetDoubleAttributeIfNotDefault(TiXmlElement& element, const char* name, double value, double defaultValue);
// Compares without case.
void XmlSetStringAttributeIfNotDefault(TiXmlElement& element, const char* name, std::wstring_view value,
                                       std::wstring_view defaultValue);

// Attributes, leading text and child elements; no comments, later texts or declaration.
HRESULT WriteXmlTree(IQuelmXMLWriter& writer, const TiXmlElement* element);
std::string XmlNodeToString(const TiXmlElement* element);
