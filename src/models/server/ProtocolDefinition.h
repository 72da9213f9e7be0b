// Which messages, codecs and features one side supports. The client keeps two: its own and the connected server's.
#pragma once

#include "models/Observer.h"
#include "protocol/ProtocolDefinitionData.h"

namespace CorvaneClient
{

class CProtocolDefinition : public CObservable<>
{
public:
    CProtocolDefinition() { Reset(); }

    const std::wstring& GetPlatform() const { return m_data.GetPlatformIdentifier(); }
    const std::wstring& GetLanguage() const { return m_data.GetLanguage(); }
    const CVersion& GetProtocolVersion() const { return m_data.GetProtocolVersion(); }
    const CVersion& GetApplicationVersion() const { return m_data.GetApplicationVersion(); }
    bool SupportsMessage(MessageType type) const { return m_data.HasMessage(type); }
    bool SupportsMessageVersion(MessageType type, int version) const { return m_data.HasMessageVersion(type, version); }
    bool SupportsCodec(MessageType type, const std::wstring& codec) const { return m_data.SupportsCodec(type, codec); }
    bool HasFeature(ProtocolFeature feature) const { return m_data.HasFeature(feature); }
    std::wstring GetXml() const { return m_data.WriteXml(); }

    // Back to this client's platform and version, with nothing supported. Does not notify.
    void Reset();

    // These notify every time.
    void AddFeature(ProtocolFeature feature);
    void AddMessage(MessageType type, int version) { AddMessageWithCodecs(type, {}, version); }
    void AddMessageWithCodecs(MessageType type, const std::vector<std::wstring>& codecs, int version);
    void SetFromXml(const std::wstring& text);
    void SetApplicationVersion(const CVersion& version);
    void SetPlatform(const std::wstring& platform);
    void SetLanguage(const std::wstring& language);

private:
    CProtocolDefinitionData m_data;
};

using IProtocolDefinitionModel = const CProtocolDefinition;
using IProtocolDefinitionObserver = CObserver<CProtocolDefinition>;

} // namespace CorvaneClient
