#pragma once
// The product's names, its file names and the fixed words that several components share.

// Display names.
inline constexpr wchar_t kProductName[] = L"Quelm Corvane";
inline constexpr wchar_t kProductSoftwareName[] = L"Quelm Corvane Software"; // caption of alerts and windows
inline constexpr wchar_t kProductWord[] = L"Corvane";                        // help project and data folder
inline constexpr wchar_t kCompanyFolderName[] = L"Quelm Technologies";
inline constexpr char kLogComponentName[] = "Corvane Client";

// Files.
inline constexpr wchar_t kLoaderFileName[] = L"CorvaneLoader.exe";
inline constexpr wchar_t kClientFileName[] = L"Corvane.exe";
inline constexpr wchar_t kClientCopyFileName[] = L"Corvane-copy.exe";
inline constexpr wchar_t kShortcutFileName[] = L"Corvane.lnk";
inline constexpr wchar_t kLogFileName[] = L"Corvane_Log.txt";
inline constexpr wchar_t kTempDownloadPrefix[] = L"corvane_temp_download";

// Pages on a meeting server.
inline constexpr wchar_t kMeetingLinkPage[] = L"CL";
inline constexpr wchar_t kMeetingIdQueryKey[] = L"cid=";
inline constexpr wchar_t kSourceDistributionPage[] = L"SourceDistribution.html";

// Values of help links.
inline constexpr wchar_t kHelpVersionFormat[] = L"%d.%d.%d";
inline constexpr wchar_t kHelpSystem[] = L"windows";
inline constexpr wchar_t kHelpServiceProjectSuffix[] = L"service";
inline constexpr wchar_t kHelpWhatsNewContext[] = L"whatsnew";

// URL-encoded white space for the body of an invitation e-mail.
inline constexpr wchar_t kMailLineBreak[] = L"%0d%0a";
inline constexpr wchar_t kMailTab[] = L"%09";

// Audio.
inline constexpr wchar_t kPreferredAudioCodecName[] = L"ISAC";
inline constexpr int kMaxSimultaneousTalkers = 9;

// Network.
inline constexpr wchar_t kNoMacAddress[] = L"No MAC address"; // identifies a machine without a network adapter
inline constexpr wchar_t kDownloadMediaType[] = L"application/octet-stream";
inline constexpr wchar_t kResolvedAddressSeparator[] = L"|";
