// What one side of a connection supports: its messages, their codecs and its optional features. Client and server
// exchange this as XML text in a CProtocolNegotiationMessage. A plain value.
#pragma once

#include "protocol/MessageType.h"
#include "settings/Version.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class TiXmlElement;

namespace CorvaneClient
{

enum class ProtocolFeature
{
    Invalid = 0,
    HighlighterSnapToFit = 1,
    RaiseHand = 2,
    Knock = 3,
};

struct ProtocolMessageInfo
{
    std::wstring name;
    MessageType type{};
    int version = 0;
    std::vector<std::wstring> codecs;

    bool operator==(const ProtocolMessageInfo&) const = default;
};

class CProtocolDefinitionData
{
public:
    CProtocolDefinitionData() = default;
    CProtocolDefinitionData(const CVersion& applicationVersion, std::wstring platformIdentifier);

    void Reset() { *this = {}; }

    // Replaces everything. A faulty document is logged, and what came before the fault is kept.
    void SetFromXml(const std::wstring& xmlText);
    std::wstring WriteXml() const;

    void AddFeature(ProtocolFeature feature) { m_features.insert(feature); }
    // Both replace an earlier entry for the type.
    void AddMessage(MessageType type, int version) { AddMessage(type, {}, version); }
    void AddMessage(MessageType type, std::vector<std::wstring> codecs, int version);

    void SetApplicationVersion(const CVersion& version) { m_applicationVersion = version; }
    void SetPlatformIdentifier(const std::wstring& identifier) { m_platformIdentifier = identifier; }
    void SetLanguage(const std::wstring& language) { m_language = language; }

    // The version of the document's format.
    const CVersion& GetProtocolVersion() const { return m_protocolVersion; }
    const CVersion& GetApplicationVersion() const { return m_applicationVersion; }
    const std::wstring& GetPlatformIdentifier() const { return m_platformIdentifier; }
    const std::wstring& GetLanguage() const { return m_language; }

    bool HasMessage(MessageType type) const { return m_messages.contains(type); }
    bool HasMessageVersion(MessageType type, int version) const;
    bool SupportsCodec(MessageType type, const std::wstring& codec) const;
    bool HasFeature(ProtocolFeature feature) const { return m_features.contains(feature); }

    bool operator==(const CProtocolDefinitionData&) const = default;

private:
    void ReadXml(const std::wstring& xmlText);
    bool ReadInfo(const TiXmlElement& root);

    CVersion m_protocolVersion{1, 0, 0, 0};
    CVersion m_applicationVersion;
    std::wstring m_platformIdentifier;
    std::wstring m_language = L"en";
    std::map<MessageType, ProtocolMessageInfo> m_messages;
    std::set<ProtocolFeature> m_features;
};

} // namespace CorvaneClient
