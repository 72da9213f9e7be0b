#include "models/server/ProtocolDefinition.h"

#include "protocol/ProtocolVersion.h"

namespace CorvaneClient
{

void CProtocolDefinition::Reset()
{
    const CVersion version(GetVersionMajor(kProtocolVersion), GetVersionMinor(kProtocolVersion),
                           GetVersionBuild(kProtocolVersion), GetVersionRevision(kProtocolVersion));
    m_data = CProtocolDefinitionData(version, L"Windows");
}

void CProtocolDefinition::AddFeature(ProtocolFeature feature)
{
    m_data.AddFeature(feature);
    NotifyObservers();
}

void CProtocolDefinition::AddMessageWithCodecs(MessageType type, const std::vector<std::wstring>& codecs, int version)
{
    m_data.AddMessage(type, codecs, version);
    NotifyObservers();
}

void CProtocolDefinition::SetFromXml(const std::wstring& text)
{
    m_data.SetFromXml(text);
    NotifyObservers();
}

void CProtocolDefinition::SetApplicationVersion(const CVersion& version)
{
    m_data.SetApplicationVersion(version);
    NotifyObservers();
}

void CProtocolDefinition::SetPlatform(const std::wstring& platform)
{
    m_data.SetPlatformIdentifier(platform);
    NotifyObservers();
}

void CProtocolDefinition::SetLanguage(const std::wstring& language)
{
    m_data.SetLanguage(language);
    NotifyObservers();
}

} // namespace CorvaneClient
