// Writes XML as it is called, without building a tree. One thread at a time.
//
//     const auto writer = CreateXmlStringWriter();
//     writer->StartElement("pen");
//     writer->WriteIntAttribute("width", 2);
//     writer->EndElement("pen");                   // writer->GetText() is <pen width="2"/>
//
// Narrow text is UTF-8. The writer adds no white space, and checks neither names nor nesting.
// After one write has failed, nothing more is written and every call returns that error: checking the last will do.
#pragma once

#include "framework/Win32.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Words that the writer and the readers of XmlHelpers.h agree on.
inline constexpr std::string_view kXmlNoColor = "none";
inline constexpr std::string_view kXmlBase64Prefix = "data:;base64,";

class IQuelmXMLWriter
{
public:
    virtual ~IQuelmXMLWriter() = default;

    // All that was written so far; empty for a writer into a file.
    virtual std::string GetText() const = 0;
    // The text as it is, even inside a start tag.
    virtual HRESULT WriteRaw(std::string_view text) = 0;

    HRESULT WriteDeclaration();
    HRESULT StartElement(std::string_view name);
    // An element without content is closed with "/>".
    HRESULT EndElement(std::string_view name);
    HRESULT CloseStartTag();

    // Attributes belong directly after StartElement(). Values are escaped.
    HRESULT WriteAttribute(std::string_view name, std::string_view value);
    HRESULT WriteAttributeParts(std::string_view name, std::string_view first, std::string_view second = {},
                                std::string_view third = {});
    HRESULT WriteAttributeW(std::string_view name, std::wstring_view value);
    HRESULT WriteAttributeSingleQuoted(std::string_view name, std::string_view value);
    HRESULT WriteIntAttribute(std::string_view name, int value);
    // As 1 or 0.
    HRESULT WriteBoolAttribute(std::string_view name, bool value);
    // With two decimals.
    HRESULT WriteFloatAttribute(std::string_view name, float value);
    // "#rrggbb", or "none" for the colours -1 and -2.
    HRESULT WriteColorAttribute(std::string_view name, COLORREF color);
    HRESULT WriteBase64Attribute(std::string_view name, std::span<const uint8_t> bytes);
    // An empty list writes no attribute.
    HRESULT WriteCommaListAttribute(std::string_view name, const std::vector<std::string>& entries);
    HRESULT WriteSemicolonListAttribute(std::string_view name, const std::vector<std::string>& entries);

    // Content. Each closes an open start tag; only those named Raw, and WriteCData, do not escape.
    HRESULT WriteText(std::string_view text);
    HRESULT WriteRawText(std::string_view text);
    HRESULT WriteElementText(std::string_view name, std::string_view text);
    HRESULT WriteElementRawText(std::string_view name, std::string_view text);
    // A "]]>" in the text is split over two sections, which XmlGetTextA joins again.
    HRESULT WriteCData(std::string_view text);
    HRESULT WriteCDataEscaped(std::string_view text);
    // A text file as raw content. E_FAIL when it cannot be read.
    HRESULT WriteFileContents(const std::wstring& path);

private:
    HRESULT WriteQuotedAttribute(std::string_view name, std::string_view value, char quote);

    bool m_startTagOpen = false;
};

std::unique_ptr<IQuelmXMLWriter> CreateXmlStringWriter();
// Null when the file cannot be created. The file is closed when the writer is destroyed.
std::unique_ptr<IQuelmXMLWriter> CreateXmlFileWriter(const std::wstring& path);

// Replaces " & ' < > by their entities.
std::string EscapeXmlText(std::string_view text);
