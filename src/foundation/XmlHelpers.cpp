#include "foundation/XmlHelpers.h"

#include "foundation/FileStreams.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlWriter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr char kTrue[] = "true";
constexpr char kFalse[] = "false";
constexpr std::string_view kFlashPrefix = "data:application/x-shockwave-flash;base64,";
constexpr std::string_view kCDataElementName = "persistence";
constexpr int kMaxNesting = 256;
constexpr char kReplacement = '?';

void SkipPast(std::string_view& text, std::string_view end)
{
    const size_t found = text.find(end);
    text.remove_prefix(found == text.npos ? text.size() : found + end.size());
}

constexpr char kWhiteSpace[] = " \t\r\n\v\f";

void SkipWhiteSpace(std::string_view& text)
{
    text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
}

// Skips a value after its "=", quoted or not.
void SkipValue(std::string_view& text)
{
    SkipWhiteSpace(text);
    if (text.starts_with('"') || text.starts_with('\''))
    {
        const std::string_view quote = text.substr(0, 1);
        text.remove_prefix(1);
        SkipPast(text, quote);
    }
}

// Returns whether the tag leaves an element open. Like the parser, it takes a quote for one only where a value begins.
bool SkipStartTag(std::string_view& text)
{
    for (size_t found; (found = text.find_first_of("=>")) != text.npos;)
    {
        const bool isEnd = text[found] == '>';
        const bool closesItself = found > 0 && text[found - 1] == '/';
        text.remove_prefix(found + 1);
        if (isEnd)
            return !closesItself;
        SkipValue(text);
    }
    text = {};
    return false;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::ranges::equal(text.substr(0, prefix.size()), prefix,
                              [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// An XML declaration, which the parser also reads inside an element. It honours quotes only in the values of these
// three attributes, so a ">" or "</" in one of them is no markup; it passes over anything else up to a space or ">".
void SkipDeclaration(std::string_view& text)
{
    constexpr std::string_view kQuotedAttributes[] = {"version", "encoding", "standalone"};
    while (!text.empty() && text.front() != '>')
    {
        SkipWhiteSpace(text);
        const bool quoted = std::ranges::any_of(
            kQuotedAttributes, [&](std::string_view name) { return StartsWithIgnoringCase(text, name); });
        const size_t end = quoted ? text.find_first_of("=>") : text.find_first_of(std::string(kWhiteSpace) + ">");
        text.remove_prefix(std::min(end, text.size()));
        if (quoted && text.starts_with('='))
        {
            text.remove_prefix(1);
            SkipValue(text);
        }
    }
    text.remove_prefix(std::min<size_t>(1, text.size()));
}

bool CanBeginName(unsigned char character)
{
    return std::isalpha(character) || character == '_' || character >= SCHAR_MAX;
}

// How many bytes the parser takes for one character of text or of a quoted value, after the lead byte.
size_t FollowingBytes(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 1;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 2;
    return lead >= 0xF0 && lead <= 0xF4 ? 3 : 0;
}

// The parser takes a UTF-8 lead byte and the bytes after it for one character, whatever they are, so a lead byte before
// a "<" or a quote would hide it: from the nesting count, and from the reader of the text. Such a lead byte, which
// begins no character that UTF-8 can encode, becomes a question mark; so does one that the text ends in.
std::string WithoutHidingSequences(std::string_view text)
{
    std::string readable(text);
    for (size_t position = 0; position < readable.size(); ++position)
    {
        const size_t following = FollowingBytes(static_cast<unsigned char>(readable[position]));
        const auto continues = [&](size_t offset) {
            const size_t index = position + offset;
            return index < readable.size() && (static_cast<unsigned char>(readable[index]) & 0xC0) == 0x80;
        };
        size_t offset = 1;
        while (offset <= following && continues(offset))
            ++offset;
        if (offset <= following)
            readable[position] = kReplacement;
        else
            position += following;
    }
    return readable;
}

// The parser recurses once for each open element, so a peer could exhaust the stack with a few kilobytes.
bool IsNestedTooDeeply(std::string_view text)
{
    int depth = 0;
    for (SkipPast(text, "<"); !text.empty() && depth <= kMaxNesting; SkipPast(text, "<"))
    {
        if (text.starts_with("!--"))
        {
            text.remove_prefix(3); // "<!-->" opens a comment and does not close it
            SkipPast(text, "-->");
        }
        else if (text.starts_with("![CDATA["))
            SkipPast(text, "]]>");
        else if (text.starts_with('/'))
            depth = std::max(depth - 1, 0);
        else if (StartsWithIgnoringCase(text, "?xml"))
        {
            text.remove_prefix(4);
            SkipDeclaration(text);
        }
        else if (!CanBeginName(text.front()))
            SkipPast(text, ">");
        else if (SkipStartTag(text))
            ++depth;
    }
    return depth > kMaxNesting;
}

const char* FindAttribute(const TiXmlNode* node, const char* name)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    return element ? element->Attribute(name) : nullptr;
}

template <class Value, class Converter>
HRESULT ConvertAttribute(const TiXmlNode* node, const char* name, Value& value, Converter convert)
{
    const char* text = FindAttribute(node, name);
    if (!text)
        return E_INVALIDARG;
    if (*text == '\0')
        return E_FAIL;
    value = static_cast<Value>(convert(text));
    return S_OK;
}

COLORREF ParseColor(const char* text)
{
    if (text == kXmlNoColor)
        return static_cast<COLORREF>(-1);
    unsigned red = 0;
    unsigned green = 0;
    unsigned blue = 0;
    std::sscanf(text, "#%02x%02x%02x", &red, &green, &blue);
    return RGB(red, green, blue);
}

const TiXmlText* AsText(const TiXmlNode* node)
{
    return node ? node->ToText() : nullptr;
}

// The rest of a CDATA section that was split at a "]]>", or null.
const TiXmlText* FindContinuation(const TiXmlText& text)
{
    const TiXmlText* next = AsText(text.NextSibling());
    const bool continues = next && text.CDATA() && next->CDATA() && std::string_view(text.Value()).ends_with("]]") &&
                           *next->Value() == '>';
    return continues ? next : nullptr;
}

XmlElements ChildrenNamed(const std::vector<const TiXmlNode*>& parents, const std::string& name)
{
    XmlElements children;
    for (const TiXmlNode* parent : parents)
        std::ranges::copy_if(XmlGetChildElements(parent), std::back_inserter(children),
                             [&name](const TiXmlElement* child) { return child->Value() == name; });
    return children;
}
} // namespace

HRESULT XmlParseString(TiXmlDocument& document, std::string_view text)
{
    const std::string readable = WithoutHidingSequences(text);
    if (IsNestedTooDeeply(readable))
        return E_INVALIDARG;

    TiXmlBase::SetCondenseWhiteSpace(false);
    document.Parse(readable.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return document.Error() || !document.RootElement() ? E_INVALIDARG : S_OK;
}

HRESULT XmlParseFile(TiXmlDocument& document, const std::wstring& path)
{
    std::string text;
    return SUCCEEDED(ReadWholeFile(path, text)) ? XmlParseString(document, text) : E_INVALIDARG;
}

const TiXmlElement* XmlRootElement(const TiXmlDocument* document)
{
    return document ? document->FirstChildElement() : nullptr;
}

const TiXmlElement* XmlFirstChildElement(const TiXmlNode* node, const char* name)
{
    return node ? node->FirstChildElement(name) : nullptr;
}

XmlElements XmlGetChildElements(const TiXmlNode* node)
{
    XmlElements children;
    for (auto* child = node ? node->FirstChildElement() : nullptr; child; child = child->NextSiblingElement())
        children.push_back(child);
    return children;
}

std::vector<const TiXmlAttribute*> XmlGetAttributes(const TiXmlElement* element)
{
    std::vector<const TiXmlAttribute*> attributes;
    for (auto* attribute = element ? element->FirstAttribute() : nullptr; attribute; attribute = attribute->Next())
        attributes.push_back(attribute);
    return attributes;
}

HRESULT XmlSelectElements(const TiXmlNode* node, XmlElements& elements, std::string_view path)
{
    const std::vector<std::string> names = Split(path, '/');
    if (!node || names.size() < 2)
        return E_INVALIDARG;

    std::vector<const TiXmlNode*> parents = {node};
    for (const std::string& name : std::span(names).subspan(1))
    {
        elements = ChildrenNamed(parents, name);
        parents.assign(elements.begin(), elements.end());
    }
    return S_OK;
}

HRESULT XmlGetTextA(const TiXmlNode* node, std::string& text)
{
    const TiXmlText* piece = AsText(node ? node->FirstChild() : nullptr);
    if (!piece)
        return E_INVALIDARG;
    for (text.clear(); piece; piece = FindContinuation(*piece))
        text += piece->Value();
    return S_OK;
}

HRESULT XmlGetText(const TiXmlNode* node, std::wstring& text)
{
    if (std::string utf8; SUCCEEDED(XmlGetTextA(node, utf8)))
        text = Utf8ToWide(utf8);
    return node ? S_OK : E_INVALIDARG;
}

HRESULT XmlGetStringAttributeA(const TiXmlNode* node, const char* name, std::string& value)
{
    const char* text = FindAttribute(node, name);
    if (!text)
        return E_INVALIDARG;
    value = text;
    return S_OK;
}

HRESULT XmlGetStringAttribute(const TiXmlNode* node, const char* name, std::wstring& value)
{
    return ConvertAttribute(node, name, value, Utf8ToWide);
}

HRESULT XmlGetIntAttribute(const TiXmlNode* node, const char* name, int& value)
{
    return ConvertAttribute(node, name, value, std::atoi);
}

HRESULT XmlGetFloatAttribute(const TiXmlNode* node, const char* name, float& value)
{
    return ConvertAttribute(node, name, value, std::atof);
}

HRESULT XmlGetBoolAttribute(const TiXmlNode* node, const char* name, bool& value)
{
    return ConvertAttribute(node, name, value, std::atoi);
}

HRESULT XmlGetColorAttribute(const TiXmlNode* node, const char* name, COLORREF& value)
{
    return ConvertAttribute(node, name, value, ParseColor);
}

HRESULT XmlGetStringListAttribute(const TiXmlNode* node, const char* name, std::vector<std::string>& entries)
{
    const char* text = FindAttribute(node, name);
    if (!text)
        return E_INVALIDARG;
    entries = Split(text, ',');
    return S_OK;
}

HRESULT XmlGetBase64Attribute(const TiXmlNode* node, const char* name, std::string& base64)
{
    const char* text = FindAttribute(node, name);
    if (!text)
        return E_INVALIDARG;
    if (std::string_view(text).find(kXmlBase64Prefix) == std::string_view::npos)
        return E_FAIL;
    base64 = ReplaceAll(text, kXmlBase64Prefix, "");
    return S_OK;
}

HRESULT XmlGetFlashDataAttribute(const TiXmlNode* node, const char* name, std::string& base64)
{
    if (FAILED(XmlGetStringAttributeA(node, name, base64)))
        return E_INVALIDARG;
    if (!base64.starts_with(kFlashPrefix))
        return E_FAIL;
    base64 = ReplaceAll(base64, kFlashPrefix, "");
    std::erase(base64, ' ');
    return S_OK;
}

int XmlGetIntAttributeWithDefault(const TiXmlElement* element, const char* name, int defaultValue)
{
    const char* text = FindAttribute(element, name);
    return text ? std::atoi(text) : defaultValue;
}

bool XmlGetBoolAttributeWithDefault(const TiXmlElement* element, const char* name, bool defaultValue)
{
    const char* text = FindAttribute(element, name);
    if (!text)
        return defaultValue;
    return EqualsNoCase(text, kTrue) || (defaultValue && !EqualsNoCase(text, kFalse));
}

std::wstring XmlGetStringAttributeOrDefault(const TiXmlElement* element, const char* name,
                                            std::wstring_view defaultValue)
{
    const char* text = FindAttribute(element, name);
    return text ? Utf8ToWide(text) : std::wstring(defaultValue);
}

std::wstring XmlGetStringAttributeW(const TiXmlElement* element, const char* name, bool& found)
{
    if (!FindAttribute(element, name))
        found = false;
    return XmlGetStringAttributeOrDefault(element, name, {});
}

void XmlSetBoolAttributeIfNotDefault(TiXmlElement& element, const char* name, bool value, bool defaultValue)
{
    if (value != defaultValue)
        element.SetAttribute(name, value ? kTrue : kFalse);
}

void XmlSetIntAttributeIfNotDefault(TiXmlElement& element, const char* name, int value, int defaultValue)
{
    if (value != defaultValue)
        element.SetAttribute(name, value);
}

void XmlSetDoubleAttributeIfNotDefault(TiXmlElement& element, const char* name, double value, double defaultValue)
{
    if (value != defaultValue)
        element.SetDoubleAttribute(name, value);
}

void XmlSetStringAttributeIfNotDefault(TiXmlElement& element, const char* name, std::wstring_view value,
                                       std::wstring_view defaultValue)
{
    if (!EqualsNoCase(value, defaultValue))
        element.SetAttribute(name, WideToUtf8(value).c_str());
}

HRESULT WriteXmlTree(IQuelmXMLWriter& writer, const TiXmlElement* element)
{
    if (!element)
        return E_INVALIDARG;

    const std::string_view name = element->Value();
    writer.StartElement(name);
    for (const TiXmlAttribute* attribute : XmlGetAttributes(element))
        writer.WriteAttribute(attribute->Name(), attribute->Value());

    if (std::string text; SUCCEEDED(XmlGetTextA(element, text)))
    {
        if (name == kCDataElementName)
            writer.WriteCData(text);
        else
            writer.WriteText(text);
    }
    for (const TiXmlElement* child : XmlGetChildElements(element))
        WriteXmlTree(writer, child);
    return writer.EndElement(name);
}

std::string XmlNodeToString(const TiXmlElement* element)
{
    const auto writer = CreateXmlStringWriter();
    WriteXmlTree(*writer, element);
    return writer->GetText();
}
