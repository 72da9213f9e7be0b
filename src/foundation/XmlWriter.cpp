#include "foundation/XmlWriter.h"

#include "foundation/Base64.h"
#include "foundation/FileStreams.h"
#include "foundation/StringUtils.h"
#include "framework/Format.h"

namespace
{
constexpr COLORREF kTransparentColor = static_cast<COLORREF>(-1);
constexpr COLORREF kUnsetColor = static_cast<COLORREF>(-2);

class CMyStringWriter final : public IQuelmXMLWriter
{
public:
    std::string GetText() const override { return m_text; }

    HRESULT WriteRaw(std::string_view text) override
    {
        m_text += text;
        return S_OK;
    }

private:
    std::string m_text;
};

class CMyFileWriter final : public IQuelmXMLWriter
{
public:
    explicit CMyFileWriter(CComPtr<IStream> file) : m_file(std::move(file)) {}

    std::string GetText() const override { return {}; }

    HRESULT WriteRaw(std::string_view text) override
    {
        if (SUCCEEDED(m_result))
            m_result = m_file->Write(text.data(), text.size(), nullptr);
        return m_result;
    }

private:
    CComPtr<IStream> m_file;
    HRESULT m_result = S_OK;
};

// Null for a character that stands for itself.
const char* EntityOf(char character)
{
    constexpr std::pair<char, const char*> kEntities[] = {
        {'"', "&quot;"}, {'&', "&amp;"}, {'\'', "&apos;"}, {'<', "&lt;"}, {'>', "&gt;"}};
    for (const auto& [special, entity] : kEntities)
    {
        if (character == special)
            return entity;
    }
    return nullptr;
}
} // namespace

std::string EscapeXmlText(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char character : text)
    {
        if (const char* entity = EntityOf(character))
            escaped += entity;
        else
            escaped += character;
    }
    return escaped;
}

HRESULT IQuelmXMLWriter::WriteDeclaration()
{
    return WriteRaw(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)");
}

HRESULT IQuelmXMLWriter::StartElement(std::string_view name)
{
    const HRESULT result = WriteRawText("<" + std::string(name));
    m_startTagOpen = true;
    return result;
}

HRESULT IQuelmXMLWriter::EndElement(std::string_view name)
{
    return WriteRaw(std::exchange(m_startTagOpen, false) ? "/>" : "</" + std::string(name) + ">");
}

HRESULT IQuelmXMLWriter::CloseStartTag()
{
    return WriteRaw(std::exchange(m_startTagOpen, false) ? ">" : "");
}

HRESULT IQuelmXMLWriter::WriteQuotedAttribute(std::string_view name, std::string_view value, char quote)
{
    return WriteRaw(" " + std::string(name) + '=' + quote + EscapeXmlText(value) + quote);
}

HRESULT IQuelmXMLWriter::WriteAttribute(std::string_view name, std::string_view value)
{
    return WriteQuotedAttribute(name, value, '"');
}

HRESULT IQuelmXMLWriter::WriteAttributeParts(std::string_view name, std::string_view first, std::string_view second,
                                             std::string_view third)
{
    return WriteAttribute(name, std::string(first).append(second).append(third));
}

HRESULT IQuelmXMLWriter::WriteAttributeW(std::string_view name, std::wstring_view value)
{
    return WriteAttribute(name, WideToUtf8(value));
}

HRESULT IQuelmXMLWriter::WriteAttributeSingleQuoted(std::string_view name, std::string_view value)
{
    return WriteQuotedAttribute(name, value, '\'');
}

HRESULT IQuelmXMLWriter::WriteIntAttribute(std::string_view name, int value)
{
    return WriteAttribute(name, std::to_string(value));
}

HRESULT IQuelmXMLWriter::WriteBoolAttribute(std::string_view name, bool value)
{
    return WriteIntAttribute(name, value ? 1 : 0);
}

HRESULT IQuelmXMLWriter::WriteFloatAttribute(std::string_view name, float value)
{
    return WriteAttribute(name, FormatNarrow("%.2f", static_cast<double>(value)));
}

HRESULT IQuelmXMLWriter::WriteColorAttribute(std::string_view name, COLORREF color)
{
    if (color == kTransparentColor || color == kUnsetColor)
        return WriteAttribute(name, kXmlNoColor);
    return WriteAttribute(name, FormatNarrow("#%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color)));
}

HRESULT IQuelmXMLWriter::WriteBase64Attribute(std::string_view name, std::span<const uint8_t> bytes)
{
    return WriteAttribute(name, Base64EncodeWithPrefix(bytes, kXmlBase64Prefix));
}

HRESULT IQuelmXMLWriter::WriteCommaListAttribute(std::string_view name, const std::vector<std::string>& entries)
{
    return entries.empty() ? WriteRaw("") : WriteAttribute(name, Join(entries, ","));
}

HRESULT IQuelmXMLWriter::WriteSemicolonListAttribute(std::string_view name, const std::vector<std::string>& entries)
{
    return entries.empty() ? WriteRaw("") : WriteAttributeSingleQuoted(name, Join(entries, ";"));
}

HRESULT IQuelmXMLWriter::WriteText(std::string_view text)
{
    return WriteRawText(EscapeXmlText(text));
}

HRESULT IQuelmXMLWriter::WriteRawText(std::string_view text)
{
    CloseStartTag();
    return WriteRaw(text);
}

HRESULT IQuelmXMLWriter::WriteElementText(std::string_view name, std::string_view text)
{
    return WriteElementRawText(name, EscapeXmlText(text));
}

HRESULT IQuelmXMLWriter::WriteElementRawText(std::string_view name, std::string_view text)
{
    StartElement(name);
    WriteRawText(text);
    return EndElement(name);
}

HRESULT IQuelmXMLWriter::WriteCData(std::string_view text)
{
    return WriteRawText("<![CDATA[" + ReplaceAll(text, "]]>", "]]]]><![CDATA[>") + "]]>");
}

HRESULT IQuelmXMLWriter::WriteCDataEscaped(std::string_view text)
{
    return WriteCData(EscapeXmlText(text));
}

HRESULT IQuelmXMLWriter::WriteFileContents(const std::wstring& path)
{
    std::string text;
    return SUCCEEDED(ReadWholeFile(path, text)) ? WriteRawText(text) : E_FAIL;
}

std::unique_ptr<IQuelmXMLWriter> CreateXmlStringWriter()
{
    return std::make_unique<CMyStringWriter>();
}

std::unique_ptr<IQuelmXMLWriter> CreateXmlFileWriter(const std::wstring& path)
{
    CComPtr<IStream> file = CreateWritableFileStream(path);
    return file ? std::make_unique<CMyFileWriter>(std::move(file)) : nullptr;
}
