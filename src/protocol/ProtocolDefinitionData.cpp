#include "protocol/ProtocolDefinitionData.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlWriter.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{

constexpr char kRoot[] = "client-server-protocol";
constexpr char kVersion[] = "version";
constexpr char kInfo[] = "info";
constexpr char kApplicationVersion[] = "application-version";
constexpr char kPlatformIdentifier[] = "platform-identifier";
constexpr char kLanguage[] = "lang";
constexpr char kFeatures[] = "features";
constexpr char kFeatureId[] = "featureid";
constexpr char kMessages[] = "messages";
constexpr char kMessageId[] = "msgid";
constexpr char kCodecs[] = "codecs";
constexpr char kCodec[] = "codec";

// Readers go by the id, so any well-formed name will do for an id that has none.
constexpr char kUnnamedMessage[] = "MSG_BASETYPEINVALID";

const char* GetFeatureName(ProtocolFeature feature)
{
    switch (feature)
    {
    case ProtocolFeature::HighlighterSnapToFit:
        return "FEATURE_HIGHLIGHTERSNAPTOFIT";
    case ProtocolFeature::RaiseHand:
        return "FEATURE_RAISEHAND";
    case ProtocolFeature::Knock:
        return "FEATURE_KNOCK";
    default:
        return "FEATURE_INVALIDFEATURE";
    }
}

void WriteFeature(IQuelmXMLWriter& xml, ProtocolFeature feature)
{
    xml.StartElement(GetFeatureName(feature));
    xml.WriteIntAttribute(kFeatureId, static_cast<int>(feature));
    xml.EndElement(GetFeatureName(feature));
}

void WriteMessage(IQuelmXMLWriter& xml, const ProtocolMessageInfo& message)
{
    const std::string name = message.name.empty() ? kUnnamedMessage : WideToUtf8(message.name);
    xml.StartElement(name);
    xml.WriteIntAttribute(kMessageId, static_cast<int>(message.type));
    xml.WriteIntAttribute(kVersion, message.version);
    if (!message.codecs.empty())
    {
        xml.StartElement(kCodecs);
        for (const std::wstring& codec : message.codecs)
            xml.WriteElementText(kCodec, WideToUtf8(codec));
        xml.EndElement(kCodecs);
    }
    xml.EndElement(name);
}

// -1 when the attribute is missing or no number.
int ReadNumber(const TiXmlElement& element, const char* name)
{
    int number = 0;
    return element.QueryIntAttribute(name, &number) == TIXML_SUCCESS ? number : -1;
}

template <class Value>
bool ReadRequired(const TiXmlElement& element, const char* name, const wchar_t* description, Value& value)
{
    const char* const text = element.Attribute(name);
    if (text)
        value = Value(Utf8ToWide(text));
    else
        LogError(L"%s could not be read, returning", description);
    return text != nullptr;
}

ProtocolMessageInfo ReadMessage(const TiXmlElement& element)
{
    ProtocolMessageInfo message;
    message.name = Utf8ToWide(element.Value());
    message.type = static_cast<MessageType>(ReadNumber(element, kMessageId));
    message.version = ReadNumber(element, kVersion);
    for (const TiXmlElement* codec : XmlGetChildElements(XmlFirstChildElement(&element, kCodecs)))
        XmlGetText(codec, message.codecs.emplace_back());
    return message;
}

} // namespace

CProtocolDefinitionData::CProtocolDefinitionData(const CVersion& applicationVersion, std::wstring platformIdentifier)
    : m_applicationVersion(applicationVersion), m_platformIdentifier(std::move(platformIdentifier))
{
}

void CProtocolDefinitionData::AddMessage(MessageType type, std::vector<std::wstring> codecs, int version)
{
    m_messages[type] = {GetConferenceMessageTypeName(type), type, version, std::move(codecs)};
}

bool CProtocolDefinitionData::HasMessageVersion(MessageType type, int version) const
{
    return HasMessage(type) && m_messages.at(type).version == version;
}

bool CProtocolDefinitionData::SupportsCodec(MessageType type, const std::wstring& codec) const
{
    return HasMessage(type) && std::ranges::count(m_messages.at(type).codecs, codec) > 0;
}

std::wstring CProtocolDefinitionData::WriteXml() const
{
    const auto xml = CreateXmlStringWriter();
    xml->StartElement(kRoot);
    xml->WriteAttributeW(kVersion, m_protocolVersion.ToString());

    xml->StartElement(kInfo);
    xml->WriteAttributeW(kApplicationVersion, m_applicationVersion.ToString());
    xml->WriteAttributeW(kPlatformIdentifier, m_platformIdentifier);
    xml->WriteAttributeW(kLanguage, m_language);
    xml->EndElement(kInfo);

    xml->StartElement(kFeatures);
    for (const ProtocolFeature feature : m_features)
        WriteFeature(*xml, feature);
    xml->EndElement(kFeatures);

    xml->StartElement(kMessages);
    for (const auto& [type, message] : m_messages)
        WriteMessage(*xml, message);
    xml->EndElement(kMessages);

    xml->EndElement(kRoot);
    return Utf8ToWide(xml->GetText());
}

void CProtocolDefinitionData::SetFromXml(const std::wstring& xmlText)
{
    Reset();
    if (!xmlText.empty())
        ReadXml(xmlText);
}

void CProtocolDefinitionData::ReadXml(const std::wstring& xmlText)
{
    // What precedes a syntax error is still of use.
    TiXmlDocument document;
    XmlParseString(document, WideToUtf8(xmlText));
    const TiXmlElement* const root = XmlRootElement(&document);
    if (!root)
    {
        LogError(L"No root element in the XML, returning");
        return;
    }
    if (!ReadRequired(*root, kVersion, L"protocol version", m_protocolVersion) || !ReadInfo(*root))
        return;

    for (const TiXmlElement* element : XmlGetChildElements(XmlFirstChildElement(root, kFeatures)))
        AddFeature(static_cast<ProtocolFeature>(ReadNumber(*element, kFeatureId)));
    for (const TiXmlElement* element : XmlGetChildElements(XmlFirstChildElement(root, kMessages)))
    {
        const ProtocolMessageInfo message = ReadMessage(*element);
        m_messages[message.type] = message;
    }
}

bool CProtocolDefinitionData::ReadInfo(const TiXmlElement& root)
{
    const TiXmlElement* const info = XmlFirstChildElement(&root, kInfo);
    if (!info)
    {
        LogError(L"info element could not be read, returning");
        return false;
    }
    return ReadRequired(*info, kApplicationVersion, L"application version", m_applicationVersion) &&
           ReadRequired(*info, kPlatformIdentifier, L"platform identifier", m_platformIdentifier) &&
           ReadRequired(*info, kLanguage, L"language identifier", m_language);
}

} // namespace CorvaneClient
