#include "protocol/ConferenceListXml.h"

#include "foundation/Locks.h"
#include "foundation/Log.h"
#include "foundation/LogThrottle.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlWriter.h"
#include "protocol/FieldArchive.h"

namespace CorvaneClient
{
namespace
{

constexpr char kRoot[] = "meetings";
constexpr char kMeeting[] = "meeting";
constexpr char kFieldName[] = "field-name";

struct ListElement
{
    const char* name;
    const char* itemName;
};

// The content of a <meeting> element, in the order in which it is written.
template <class Entry, class Visitor>
void VisitMeeting(Entry& entry, const Visitor& visit)
{
    visit("name", entry.conferenceName);
    visit("owner-name", entry.ownerName);
    visit("start-time", entry.startTime);
    visit("number-of-participants", entry.participantCount);
    visit("meeting-id", entry.conferenceId);
    visit("server-name", entry.serverName);
    visit("server-ip", entry.serverAddress);
    visit("has-password", entry.hasPassword);
    visit("account-name", entry.accountName);
    visit("is-zorbel", entry.isZorbel);
    visit("number-of-zb-participants", entry.zbParticipantCount);
    visit("number-of-sorvek-participants", entry.sorvekParticipantCount);
    visit("is-demo-meeting", entry.demoConference);
    visit("is-scheduled", entry.scheduled);
    visit("is-knock-enabled", entry.knockEnabled);
    visit(ListElement{"extra-fields", "extra-field"}, entry.extraFields);
    visit(ListElement{"extra-owner-fields", "extra-owner-field"}, entry.ownerExtraFields);
}

struct MeetingWriter
{
    void operator()(const char* name, const std::wstring& text) const { xml.WriteAttributeW(name, text); }
    void operator()(const char* name, const COleDateTime& date) const
    {
        xml.WriteAttributeW(name, FormatDateTime(date));
    }
    void operator()(const char* name, int number) const { xml.WriteIntAttribute(name, number); }
    void operator()(const char* name, bool flag) const { xml.WriteBoolAttribute(name, flag); }

    void operator()(ListElement list, const std::vector<std::wstring>& texts) const
    {
        xml.StartElement(list.name);
        for (const std::wstring& text : texts)
        {
            xml.StartElement(list.itemName);
            xml.WriteAttributeW(kFieldName, text);
            xml.EndElement(list.itemName);
        }
        xml.EndElement(list.name);
    }

    IQuelmXMLWriter& xml;
};

struct MeetingReader
{
    void operator()(const char* name, std::wstring& text) const { XmlGetStringAttribute(element, name, text); }
    void operator()(const char* name, int& number) const { XmlGetIntAttribute(element, name, number); }
    void operator()(const char* name, bool& flag) const { XmlGetBoolAttribute(element, name, flag); }

    void operator()(const char* name, COleDateTime& date) const
    {
        date = ParseDateTime(XmlGetStringAttributeOrDefault(element, name, L""));
    }

    void operator()(ListElement list, std::vector<std::wstring>& texts) const
    {
        for (const TiXmlElement* item : XmlGetChildElements(XmlFirstChildElement(element, list.name)))
            texts.push_back(XmlGetStringAttributeOrDefault(item, kFieldName, L""));
    }

    const TiXmlElement* element;
};

} // namespace

std::wstring WriteConferenceListXml(const std::vector<CConferenceListEntry>& conferences)
{
    const auto xml = CreateXmlStringWriter();
    xml->StartElement(kRoot);
    for (const CConferenceListEntry& entry : conferences)
    {
        xml->StartElement(kMeeting);
        VisitMeeting(entry, MeetingWriter{*xml});
        xml->EndElement(kMeeting);
    }
    xml->EndElement(kRoot);
    return Utf8ToWide(xml->GetText());
}

namespace
{
// Any thread may read a list, and a server may push thousands that are not XML: a few lines a second say so.
void LogNotXml()
{
    static CCriticalSection lock;
    static CLogThrottle trace(SystemClock(), kMostTracedLinesPerSecond);
    const CCriticalSectionLock held(lock);
    trace.Log(LogLevel::Error, L"No root element in the XML, returning");
}
} // namespace

std::vector<CConferenceListEntry> ReadConferenceListXml(const std::wstring& xmlText)
{
    TiXmlDocument document;
    if (FAILED(XmlParseString(document, WideToUtf8(xmlText))) || !XmlRootElement(&document))
    {
        LogNotXml();
        return {};
    }

    std::vector<CConferenceListEntry> conferences;
    const TiXmlElement* element = XmlFirstChildElement(XmlRootElement(&document), kMeeting);
    for (; element; element = element->NextSiblingElement())
        VisitMeeting(conferences.emplace_back(), MeetingReader{element});
    return conferences;
}

} // namespace CorvaneClient
