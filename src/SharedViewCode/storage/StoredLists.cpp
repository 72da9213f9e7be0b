/*
 * Translates the client's lists to and from numbered registry items. Each list has a read and a
 * write function that share key names and numbering, and their ways of ending a list differ: some
 * readers try a fixed number of items and skip gaps, while others stop at the first missing one,
 * so their writers must number without gaps. Server entries pass through ParseServerEntry, whose
 * empty host means "no server here". Duplicates are merged by RemoveDuplicateServers, both on
 * reading and on writing recent servers.
 */
#include "SharedViewCode/storage/StoredLists.h"

#include "SharedViewCode/storage/StoredValues.h"
#include "foundation/Log.h"
#include "foundation/ServerAddress.h"
#include "foundation/StringUtils.h"
#include "models/application/OneTouchShare.h"
#include "models/server/MasterServerUserData.h"
#include "registrations/ProductSettingsKey.h"
#include "registrations/RegistryNames.h"
#include "settings/ProtectedPassword.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{
using namespace RegistryValue;

constexpr wchar_t kMRUKey[] = L"MRU Master Server List";
constexpr wchar_t kGCNKey[] = L"GCN Master Server List";

constexpr wchar_t kMOTDKey[] = L"MOTD Master Server List";
constexpr wchar_t kMessage[] = L"Message";
constexpr wchar_t kDateSeen[] = L"DateSeen";

constexpr wchar_t kSearchHistoryKey[] = L"SearchHistory";
constexpr wchar_t kTerm[] = L"Term";
constexpr wchar_t kLastUsed[] = L"LastUsed";
constexpr wchar_t kCount[] = L"Count";
// Bounds both reading and writing, so that everything written is also read back.
constexpr int kMaxSearches = CSearchHistory::kMaxItems;

constexpr int kMaxPhoneNumbers = 4;

bool HasPassword(const CServerListEntry& server)
{
    return !server.accessPassword.empty() || !server.creationPassword.empty();
}

// Only the write of the address decides the result, because an item without a host is skipped at
// the next load whatever else it holds.
bool WriteMRUItem(const CStoredKey& item, const CServerListEntry& server)
{
    item.Write(kPortIsSecondary, server.portIsSecondary);
    item.Write(kAccessPasswordClient, ProtectPassword(server.accessPassword));
    item.Write(kCreationPasswordClient, ProtectPassword(server.creationPassword));
    return item.Write(kServerIP, FormatServerAddress(server.host, server.port));
}

// A support session keeps a single entry, item 1, and may update it but not add another. The host
// comes from the registry, or from the default support service if the item names none, and the
// given list must contain it.
void WriteOneTouchSupportMRUEntry(const ServerList& servers)
{
    const CStoredKey item = CStoredKey(kMRUKey).GetItem(1);
    const std::wstring installed = item.ReadString(kServerIP);
    LogTrace(L"Read old one touch support registry value. server = %s", installed);
    std::wstring host = ParseServerEntry(installed).host;
    if (host.empty())
    {
        host = COneTouchShare::GetSupportServiceHost();
        LogTrace(L"One touch support MRU list is not found in the registry. Lets try the default server %s", host);
    }

    const auto found = std::ranges::find_if(servers, [&](const auto& each) { return EqualsNoCase(each.host, host); });
    if (found == servers.end())
    {
        LogError(L"For some reason we are trying to add a new entry to one touch support MRU registry key. "
                 L"Technically new entries are added at install time. So ignoring this new entry.");
        return;
    }
    LogTrace(L"Writing one touch support MRU list to HKCU. Key=%s", item.GetPath());
    // Port and passwords come from the list, while the host keeps the spelling of the registry,
    // since the match above ignored case.
    CServerListEntry server = *found;
    server.host = host;
    WriteMRUItem(item, server);
}

// Gives text such as "05 Mar 2009". ParseDateSeen compares its candidates with this exact output,
// so the two must change together.
std::wstring FormatDateSeen(const COleDateTime& date)
{
    return date.GetStatus() == COleDateTime::Status::Invalid ? L"Invalid DateTime" : date.Format(L"%d %b %Y");
}

// The month has the C library's name, which the user's locale may not know.
COleDateTime ParseDateSeen(const std::wstring& text)
{
    constexpr int kMonths = 12;
    int day = 0;
    int year = 0;
    // Takes the day and year and skips the month's name. Only if both numbers were read is it
    // worth trying the months.
    if (std::swscanf(text.c_str(), L"%2d %*s %4d", &day, &year) == 2)
    {
        // Finds the month by formatting each candidate and comparing. "05 Mar 2009" gives day 5
        // and year 2009; months 1 and 2 produce "05 Jan 2009" and "05 Feb 2009", and month 3
        // matches. The validity test passes over dates such as 31 February.
        for (int month = 1; month <= kMonths; ++month)
        {
            const COleDateTime date(year, month, day, 0, 0, 0);
            if (date.IsValid() && FormatDateSeen(date) == text)
                return date;
        }
    }
    // Texts in another form, such as a day without its leading zero, are left to the general
    // parser.
    return COleDateTime::Parse(text);
}

std::wstring GetGCNListName(std::size_t number)
{
    return Format(L"GCN%d", static_cast<int>(number));
}

// An earlier version stored whatever a server sent: only as many as a network keeps are read.
ServerList ReadGCNItems(const CStoredKey& list)
{
    ServerList servers;
    for (int number = 1; servers.size() < CMasterServerUserData::kMostGCNServers; ++number)
    {
        const CStoredKey item = list.GetItem(number);
        LogTrace(L"Trying to read GCN server list item using registry key=%s found=%d ", item.GetPath(), item.Exists());
        const CServerListEntry server = ParseServerEntry(item.ReadString(kServerIP));
        // The first item without a host ends the list, which suits the gapless numbering of
        // WriteGCNServerLists.
        if (server.host.empty())
            return servers;
        LogTrace(L"Key=%s Item %d. ServerIP=%s Port=%d  ", item.GetPath(), number, server.host, server.port);
        servers.push_back(server);
    }
    return servers;
}

// User names are numbered from 0, unlike the items of the other lists, which start at 1.
std::wstring GetUserNameValue(int index)
{
    return Format(kDefaultUserInfoFormat, index);
}

CStoredKey GetPhoneKey(PhoneList list)
{
    return CStoredKey(list == PhoneList::Own ? L"Phone Numbers" : L"Dial Out Phone Numbers");
}
} // namespace

// An empty address gives an entry with an empty host, and callers test for that. The numeric flag
// and the error text are needed only for the call and are dropped.
CServerListEntry ParseServerEntry(const std::wstring& address)
{
    CServerListEntry server;
    bool numeric = false;
    std::wstring error;
    if (!address.empty())
        ParseServerAddress(address, server.host, server.port, numeric, error);
    return server;
}

// Compares hosts only and ignores ports. The first entry keeps its place and port: with a:80
// without passwords, then b, then a:443 with passwords, the result is a:80 with the passwords of
// a:443, then b.
void RemoveDuplicateServers(ServerList& servers)
{
    ServerList kept;
    for (const CServerListEntry& server : servers)
    {
        const auto earlier = std::ranges::find(kept, server.host, &CServerListEntry::host);
        if (earlier == kept.end())
            kept.push_back(server);
        else if (!HasPassword(*earlier))
        {
            earlier->accessPassword = server.accessPassword;
            earlier->creationPassword = server.creationPassword;
        }
    }
    servers = std::move(kept);
}

// Tries every number up to the limit and skips items without a host, so a gap does not hide the
// servers after it.
ServerList ReadMRUItems()
{
    ServerList servers;
    for (int number = 1; number <= kMaxRecentServers; ++number)
    {
        const CStoredKey item = CStoredKey(kMRUKey).GetItem(number);
        CServerListEntry server = ParseServerEntry(item.ReadString(kServerIP));
        server.portIsSecondary = item.ReadNumber(kPortIsSecondary) != 0;
        server.accessPassword = UnprotectPassword(item.ReadString(kAccessPasswordClient));
        server.creationPassword = UnprotectPassword(item.ReadString(kCreationPasswordClient));
        if (!server.host.empty())
            servers.push_back(std::move(server));
    }
    return servers;
}

// Takes the list by value, so removing duplicates does not affect the caller. The result is true
// only if every address was written, and ReadMRUList relies on that before it deletes the old
// single value.
bool WriteMRUList(ServerList servers)
{
    RemoveDuplicateServers(servers);
    if (ProductSettingsKey().ends_with(RegistryKey::kSupportSessionSuffix))
    {
        if (!servers.empty())
            WriteOneTouchSupportMRUEntry(servers);
        // The list as a whole has not been stored in a support session, even if its one entry was
        // updated, so the result is false.
        return false;
    }

    const CStoredKey list(kMRUKey);
    const int count = std::min(static_cast<int>(servers.size()), kMaxRecentServers);
    bool stored = true;
    // Items beyond the list keep what they hold, as in earlier versions: the load drops duplicates and items without
    // a host, so an old tail never gives a server twice.
    for (int index = 0; index < count; ++index)
        stored &= WriteMRUItem(list.GetItem(index + 1), servers[index]);
    return stored;
}

// Has no upper limit: it reads on until an item gives no host.
std::vector<MasterServerAddress> ReadMOTDList()
{
    std::vector<MasterServerAddress> messages;
    for (int number = 1;; ++number)
    {
        const CStoredKey item = CStoredKey(kMOTDKey).GetItem(number);
        const CServerListEntry server = ParseServerEntry(item.ReadString(kServerIP));
        if (server.host.empty())
            return messages;
        messages.push_back(
            {server.host, server.port, item.ReadString(kMessage), ParseDateSeen(item.ReadString(kDateSeen))});
    }
}

// Numbers run upwards from 1 without a gap, because ReadMOTDList stops at the first item without a
// host.
void WriteMOTDList(const std::vector<MasterServerAddress>& messages)
{
    const CStoredKey list(kMOTDKey);
    int count = 0;
    for (const MasterServerAddress& message : messages)
    {
        const CStoredKey item = list.GetItem(++count);
        item.Write(kServerIP, FormatServerAddress(message.host, message.port));
        item.Write(kMessage, message.message);
        item.Write(kDateSeen, FormatDateSeen(message.dateSeen));
    }
}

std::vector<GCNServerList> ReadGCNServerLists()
{
    std::vector<GCNServerList> lists;
    for (;;)
    {
        // The number follows from the lists already read, so a list's name always matches its
        // place: GCN1, GCN2 and so on.
        const std::wstring name = GetGCNListName(lists.size() + 1);
        const CStoredKey list = CStoredKey(kGCNKey).GetSubkey(name);
        if (!list.Exists())
            return lists;
        lists.push_back({name, ReadGCNItems(list)});
        RemoveDuplicateServers(lists.back().entries);
    }
}

void WriteGCNServerLists(const std::vector<GCNServerList>& lists)
{
    const CStoredKey root(kGCNKey);
    // The old tree goes first. Otherwise, after a change from three lists to two, the old GCN3
    // would still be found by the next read.
    root.Delete();
    std::size_t listCount = 0;
    for (const GCNServerList& list : lists)
    {
        // An empty list would get no key, and reading stops at the first that is missing.
        if (list.entries.empty())
            continue;
        // Lists are renumbered by position and their own names are not used. With three lists of
        // which the second is empty, the first becomes GCN1 and the third GCN2.
        const CStoredKey key = root.GetSubkey(GetGCNListName(++listCount));
        int count = 0;
        for (const CServerListEntry& server : list.entries)
            key.GetItem(++count).Write(kServerIP, FormatServerAddress(server.host, server.port));
    }
}

// Adds the server as a list of its own unless some list already has it. Host and port must both
// match, and case is ignored in the host, so another port on the same host counts as another
// server.
void AddServerToGCNLists(const CServerListEntry& server, std::vector<GCNServerList>& lists)
{
    const auto isServer = [&](const auto& each) {
        return each.port == server.port && EqualsNoCase(each.host, server.host);
    };
    if (std::ranges::none_of(lists, [&](const auto& list) { return std::ranges::any_of(list.entries, isServer); }))
        lists.push_back({GetGCNListName(lists.size() + 1), {server}});
}

std::vector<std::wstring> ReadUserNameList()
{
    std::vector<std::wstring> names;
    for (int index = 0;; ++index)
    {
        std::wstring name = ReadStoredString(GetUserNameValue(index));
        if (name.empty())
            return names;
        names.push_back(std::move(name));
    }
}

// Takes the names by value, since empty ones are removed before writing.
void WriteUserNameList(std::vector<std::wstring> names)
{
    // An empty name would end the list.
    std::erase(names, std::wstring());
    int index = 0;
    for (const std::wstring& name : names)
        WriteStoredString(GetUserNameValue(index++), name);
    // Clears what a longer list left behind, as reading would otherwise run on into it. With five
    // names stored and three now, values 0 to 2 are written and 3 and 4 deleted.
    while (StoredValueExists(GetUserNameValue(index)))
        DeleteStoredValue(GetUserNameValue(index++));
}

std::vector<std::wstring> ReadPhoneNumbers(PhoneList list)
{
    std::vector<std::wstring> numbers;
    for (int item = 1; item <= kMaxPhoneNumbers; ++item)
        numbers.push_back(GetPhoneKey(list).ReadString(CStoredKey::GetItemName(item)));
    // All four places are read and empty ones dropped afterwards, so a gap costs nothing but its
    // own place.
    std::erase(numbers, std::wstring());
    return numbers;
}

void WritePhoneNumbers(PhoneList list, const std::vector<std::wstring>& numbers)
{
    const CStoredKey key = GetPhoneKey(list);
    int count = 0;
    for (auto number = numbers.begin(); number != numbers.end() && count < kMaxPhoneNumbers; ++number)
    {
        // Writes a number only at its first occurrence, and duplicates take no place. From A, A,
        // B, C, D, E the items become A, B, C and D, and E no longer fits.
        if (std::find(numbers.begin(), number, *number) == number)
            key.Write(CStoredKey::GetItemName(++count), *number);
    }
    // Deletes the unused places so that old numbers do not return: after two numbers, items 3 and
    // 4 go.
    while (count < kMaxPhoneNumbers)
        key.DeleteValue(CStoredKey::GetItemName(++count));
}

std::vector<CSearchHistoryItem> ReadSearchHistory()
{
    std::vector<CSearchHistoryItem> items;
    for (int number = 1; number <= kMaxSearches; ++number)
    {
        const CStoredKey key = CStoredKey(kSearchHistoryKey).GetItem(number);
        const std::wstring term = key.ReadString(kTerm);
        // An item without a term is skipped and the search goes on, as every number up to the
        // limit is tried.
        if (term.empty())
            continue;
        const COleDateTime lastUsed = COleDateTime::Parse(key.ReadString(kLastUsed));
        // An unreadable date does not cost the user the search: the item is kept with a default
        // date.
        items.push_back(
            {term, static_cast<int>(key.ReadNumber(kCount)), lastUsed.IsValid() ? lastUsed : COleDateTime()});
    }
    return items;
}

void WriteSearchHistory(const std::vector<CSearchHistoryItem>& items)
{
    const CStoredKey list(kSearchHistoryKey);
    // Items beyond the limit are not stored, so the order of the given list decides which ones
    // survive.
    const int count = std::min(static_cast<int>(items.size()), kMaxSearches);
    for (int index = 0; index < count; ++index)
    {
        const CStoredKey key = list.GetItem(index + 1);
        key.Write(kTerm, items[index].text);
        key.Write(kLastUsed, items[index].lastUsed.ToString());
        key.Write(kCount, items[index].useCount);
    }
    // A shorter history must not leave old items behind, because ReadSearchHistory would pick them
    // up again.
    list.DeleteItemsAfter(count);
}

} // namespace CorvaneClient
