// The stored form of each list that the client remembers. Writing a list replaces it whole, so nothing that was removed
// from it comes back. User-interface thread only.
#pragma once

#include "models/meeting/SearchHistory.h"
#include "models/server/ServerRecords.h"

namespace CorvaneClient
{

using ServerList = std::vector<CServerListEntry>;

inline constexpr int kMaxRecentServers = 4;

// From a server address text; the host is empty when the text is.
CServerListEntry ParseServerEntry(const std::wstring& address);
// Of the entries with exactly the same host the first stays. If it has no password, it inherits those of a later one.
void RemoveDuplicateServers(ServerList& servers);

ServerList ReadMRUItems();
// False when the list has not been stored. A support session only updates the server that was installed with it.
bool WriteMRUList(ServerList servers);

std::vector<MasterServerAddress> ReadMOTDList();
void WriteMOTDList(const std::vector<MasterServerAddress>& messages);

std::vector<GCNServerList> ReadGCNServerLists();
// Without any list, as when the last was removed, none stays stored.
void WriteGCNServerLists(const std::vector<GCNServerList>& lists);
// Gives a server that belongs to no network one of its own.
void AddServerToGCNLists(const CServerListEntry& server, std::vector<GCNServerList>& lists);

std::vector<std::wstring> ReadUserNameList();
void WriteUserNameList(std::vector<std::wstring> names);

enum class PhoneList
{
    Own,
    DialOut
};
std::vector<std::wstring> ReadPhoneNumbers(PhoneList list);
void WritePhoneNumbers(PhoneList list, const std::vector<std::wstring>& numbers);

std::vector<CSearchHistoryItem> ReadSearchHistory();
void WriteSearchHistory(const std::vector<CSearchHistoryItem>& items);

} // namespace CorvaneClient
