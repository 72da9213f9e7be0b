/*
 * Writes a server address and a meeting id as a small tagged text and reads them back by plain
 * text search, not with an XML parser. Writer and reader build their tags with the same two
 * functions, so a change to either function changes both sides.
 */
#include "foundation/MeetingConnectionInfo.h"

#include "foundation/ServerAddress.h"
#include "framework/Format.h"

namespace
{
constexpr wchar_t kInfoElement[] = L"info";
constexpr wchar_t kServerElement[] = L"servername";
constexpr wchar_t kMeetingElement[] = L"meetingid";

std::wstring OpeningTag(const wchar_t* name)
{
    return Format(L"<%s>", name);
}

// The line break is part of the tag that FindContent searches for, so an element whose closing tag
// lacks it counts as missing.
std::wstring ClosingTag(const wchar_t* name)
{
    return Format(L"</%s>\n", name);
}

std::wstring MakeElement(const wchar_t* name, const std::wstring& content)
{
    return OpeningTag(name) + content + ClosingTag(name);
}

// Empty when the element is missing.
std::wstring FindContent(const std::wstring& text, const wchar_t* name)
{
    const std::wstring openingTag = OpeningTag(name);
    const size_t opening = text.find(openingTag);
    if (opening == std::wstring::npos)
        return {};
    const size_t start = opening + openingTag.size();
    const size_t end = text.find(ClosingTag(name), start);
    return end == std::wstring::npos ? std::wstring() : text.substr(start, end - start);
}
} // namespace

std::wstring MakeMeetingInfoXml(const MeetingConnectionInfo& info)
{
    std::wstring body;
    // Without a server the meeting id is dropped too. The info element is then empty, which
    // ParseMeetingInfoXml answers with false.
    if (!info.serverAddress.empty())
    {
        body = MakeElement(kServerElement, FormatServerAddress(info.serverAddress, info.port));
        if (!info.meetingId.empty())
            body += MakeElement(kMeetingElement, info.meetingId);
    }
    return L"<?xml version=\"1.0\"?>\n" + MakeElement(kInfoElement, body);
}

bool ParseMeetingInfoXml(const std::wstring& text, MeetingConnectionInfo& info)
{
    info.Clear();
    if (FindContent(text, kInfoElement).empty())
        return false;
    info.serverAddress = FindContent(text, kServerElement);
    info.meetingId = FindContent(text, kMeetingElement);
    return !info.serverAddress.empty();
}
