// The development server as a program. It prints "port" and the number once it listens, takes commands on standard
// input, and stops when that ends.
#include "console/Console.h"
#include "foundation/FileStreams.h"
#include "foundation/LogSinks.h"
#include "foundation/ServerAddress.h"
#include "foundation/StringUtils.h"
#include "foundation/TempFiles.h"
#include "foundation/ZipArchive.h"
#include "framework/Format.h"
#include "protocol/MessageCatalogue.h"
#include "server/roles/CostlyText.h"
#include "server/roles/MeetingServer.h"
#include "settings/Version.h"

#include <filesystem>

using namespace CorvaneServer;
using namespace CorvaneTools;

namespace
{

struct Settings
{
    ServerOptions server;
    std::wstring authorityFile;
    std::wstring downloadFolder;
    std::wstring uploadFolder;
    std::wstring logFile;
};

auto Text(std::wstring& target)
{
    return [&target](const std::wstring& value) { target = value; };
}

// A number from 0 to `highest`, in decimal or after "0x": the C library's reading would take "-1" as 4294967295.
template <class Target>
auto Number(Target& target, const wchar_t* option, std::uint32_t highest = UINT32_MAX)
{
    return [&target, option, highest](const std::wstring& value) {
        const bool digitFirst = !value.empty() && value[0] >= L'0' && value[0] <= L'9';
        Require(digitFirst && ParseNumber(value) <= highest,
                Format(L"%s takes a number from 0 to %u, not %s", option, highest, value));
        target = static_cast<Target>(ParseNumber(value));
    };
}

// 0 asks for a free one.
auto Port(int& target)
{
    return [&target](const std::wstring& value) {
        const std::optional<int> port = value == L"0" ? std::optional(0) : ParsePortNumber(value);
        Require(port.has_value(), L"--port takes 0 (a free one) or a number from 1 to 65535, not " + value);
        target = *port;
    };
}

auto Off(bool& target)
{
    return [&target](const std::wstring&) { target = false; };
}

Settings ReadSettings(std::span<wchar_t*> arguments)
{
    Settings settings;
    ServerOptions& server = settings.server;
    const Option options[] = {
        {L"--port", L"for TCP; a free one by default", Port(server.transport.port)},
        {L"--address", L"to listen on; 127.0.0.1 by default", Text(server.transport.address)},
        {L"--name", L"the host name by which clients reach it; localhost by default",
         [&](const std::wstring& name) {
             server.name = name;
             server.transport.certificateNames += ",DNS:" + WideToUtf8(name);
         }},
        {L"--authority", L"the file to write the certificate to that clients must trust", Text(settings.authorityFile)},
        {L"--downloads", L"a folder whose files it serves; the codec library packed", Text(settings.downloadFolder)},
        {L"--version", L"the version that it tells clients, as 4.6.206.0",
         [&](const std::wstring& text) {
             const CVersion version(text);
             Require(version.IsValid(), L"not a version: " + text);
             server.transport.version = {
                 static_cast<std::uint32_t>(version.GetMajor()), static_cast<std::uint32_t>(version.GetMinor()),
                 static_cast<std::uint32_t>(version.GetBuild()), static_cast<std::uint32_t>(version.GetRevision())};
         }},
        {L"--log", L"the file that its log lines go to; none by default", Text(settings.logFile)},
        {L"--uploads", L"a folder for the usage records that clients post, each with a .fields file beside it",
         Text(settings.uploadFolder)},
        {L"--access-password", L"needed to list meetings", Text(server.accessPassword)},
        {L"--creation-password", L"needed to create one", Text(server.creationPassword)},
        {L"--account", L"service mode, with this one account", Text(server.account)},
        {L"--rights", L"portal mode, with these permission bits", Number(server.rights, L"--rights")},
        {L"--message-of-the-day", L"a text", Text(server.messageOfTheDay)},
        {L"--scheduled-meeting", L"the id of one that does not run yet", Text(server.scheduledMeetingId)},
        {L"--audio-mode", L"0 computer, 1 voice bridge, 2 the owner's telephone conference",
         Number(server.audioMode, L"--audio-mode", 2)},
        {L"--max-webcams", L"in each meeting", Number(server.maxWebcams, L"--max-webcams")},
        {L"--recovery-ms", L"how long a client without a link is waited for",
         Number(server.transport.recoveryWindowMs, L"--recovery-ms")},
        {L"--no-udp", L"voice goes over TCP", Off(server.transport.offerUDP)},
        {L"--no-audio-key", L"meetings have an empty audio text", Off(server.audioKeys)},
        {L"--voice-as-sent", L"voice packets are relayed unchanged, with the sender that they name",
         Off(server.nameVoiceSenders)},
        {L"--no-audio", L"no voice, by computer or by telephone", Off(server.audio)},
        {L"--no-chat", L"no chat; posts are refused", Off(server.chat)},
        {L"--no-hands", L"no raising of hands", Off(server.hands)},
        {L"--no-knocks", L"no knocking to join", Off(server.knocks)},
        {L"--no-remote-control", L"no handing over of remote control", Off(server.remoteControl)},
        {L"--no-video", L"no webcams", Off(server.video)},
    };
    ApplyOptions(arguments, options);
    return settings;
}

// Clients ask for these packed in a zip archive of the same name, which holds the file under its own name.
constexpr std::wstring_view kPackedFiles[] = {L"libffmpeg.dll"};

Bytes ReadFile(const std::wstring& path)
{
    Bytes content;
    Require(SUCCEEDED(ReadWholeFile(path, content)), L"cannot read " + path);
    return content;
}

void OfferPacked(CMeetingServer& server, const std::filesystem::path& file, std::filesystem::path name)
{
    const std::wstring archive = GetUniqueTempFilePath(L"packed", L".zip");
    Require(ZipSingleFile(file.wstring(), archive), L"cannot pack " + file.wstring());
    Bytes content = ReadFile(archive);
    DeleteFileW(archive.c_str());
    server.AddFile(WideToUtf8(name.replace_extension(L".zip").generic_wstring()), std::move(content));
}

void OfferDownloads(CMeetingServer& server, const std::filesystem::path& folder)
{
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder))
    {
        if (!file.is_regular_file())
            continue;
        const std::filesystem::path name = file.path().lexically_relative(folder);
        if (std::ranges::count(kPackedFiles, name.generic_wstring()) > 0)
            OfferPacked(server, file.path(), name);
        else
            server.AddFile(WideToUtf8(name.generic_wstring()), ReadFile(file.path().wstring()));
    }
}

// The file under its own name, whatever path the client gave, and the form's fields as name=value lines.
void KeepUpload(const std::filesystem::path& folder, const FormUpload& upload)
{
    const std::filesystem::path name = std::filesystem::path(Utf8ToWide(upload.fileName)).filename();
    if (name.empty())
        return;
    std::string fields;
    for (const auto& [field, value] : upload.fields)
        fields += field + "=" + value + "\n";
    WriteBufferToFile((folder / name).wstring(), libSecureSockets::AsBytes(upload.content));
    WriteBufferToFile((folder / name).wstring() + L".fields", libSecureSockets::AsBytes(fields));
}

Faults ParseFault(const std::wstring& name)
{
    const std::map<std::wstring, Faults> faults = {{L"none", {}},
                                                   {L"refuse-links", {.refuseLinks = true}},
                                                   {L"only-http", {.refuseFrames = true}},
                                                   {L"silent-udp", {.silentUDP = true}},
                                                   {L"short-downloads", {.truncateDownloads = true}},
                                                   {L"cut-hello", {.cutHellos = 1}},
                                                   {L"cut-hello-answer", {.cutHellos = 1, .actOnCutHellos = true}}};
    Require(faults.contains(name), L"no such fault");
    return faults.at(name);
}

void PrintMeetings(const CMeetingServer& server)
{
    for (const CConferenceListEntry& meeting : server.ListMeetings())
        PrintLine(Format(L"%s\t%s\t%s\t%d", meeting.conferenceId, meeting.conferenceName, meeting.ownerName,
                         meeting.participantCount));
}

void SendHostile(CMeetingServer& server, const CWords& words, bool farewells)
{
    const std::size_t clients = server.SendHostileMessages(ParseNumber(words[0]), ParseNumber(words[1]), farewells);
    PrintLine(Format(L"clients\t%d", static_cast<int>(clients)));
}

void SendLongTexts(CMeetingServer& server, const CWords& words)
{
    const std::optional<std::wstring> text = MakeCostlyText(words[1], ParseNumber(words[0]));
    Require(text.has_value(), L"no such shape");
    const std::size_t meetings = server.SendLongTexts(*text);
    PrintLine(Format(L"meetings\t%d", static_cast<int>(meetings)));
}

void SendFlood(CMeetingServer& server, const CWords& words)
{
    const std::optional<FloodKind> kind = ParseFloodKind(words[0]);
    Require(kind.has_value(), L"no such kind of message");
    const std::size_t senders = words[3].empty() ? 1 : ParseNumber(words[3]);
    const std::size_t receivers = server.SendFlood(*kind, ParseNumber(words[1]), words[2], senders);
    PrintLine(Format(L"receivers\t%d", static_cast<int>(receivers)));
}

void SendTypeFlood(CMeetingServer& server, const CWords& words)
{
    std::vector<MessageType> types;
    for (const std::wstring& number : Split(words[0], L','))
    {
        types.push_back(static_cast<MessageType>(ParseNumber(number)));
        Require(MakeMessage(types.back()) != nullptr, L"no class carries that type");
    }
    const std::size_t receivers = server.SendTypeFlood(types, ParseNumber(words[1]), words[2]);
    PrintLine(Format(L"receivers\t%d", static_cast<int>(receivers)));
}

void TakeCommands(CMeetingServer& server)
{
    const Command commands[] = {
        {L"list", L"the meetings: id, name, owner, participants", [&](auto&) { PrintMeetings(server); }},
        {L"announce", L"TEXT: the administrator's, to all meetings", [&](auto& words) { server.Announce(words[0]); }},
        {L"end", L"REASON: ends all meetings", [&](auto& words) { server.EndMeetings(words[0]); }},
        {L"cut", L"[NAME]: breaks all links, or those of the participants of that name; clients may come back",
         [&](auto& words) { words[0].empty() ? server.CutLinks() : server.CutLinksOf(words[0]); }},
        {L"secrets", L"each meeting's id, owner key and audio key, for tests that look for them where they must not be",
         [&](auto&) {
             for (const std::wstring& line : server.DescribeSecrets())
                 PrintLine(line);
         }},
        {L"fault", L"none, refuse-links, only-http, silent-udp, short-downloads, cut-hello or cut-hello-answer",
         [&](auto& words) { server.SetFaults(ParseFault(words[0])); }},
        {L"hostile", L"COUNT SEED: sends every client COUNT damaged messages of all types, the same for one seed",
         [&](auto& words) { SendHostile(server, words, false); }},
        {L"farewells", L"COUNT SEED: the same, of only the types that may end a meeting",
         [&](auto& words) { SendHostile(server, words, true); }},
        {L"long-texts",
         L"CHARACTERS SHAPE: plain, unbroken, scripts, cjk, rtl or broken; a text of that shape in every place that a "
         L"window of the client shows",
         [&](auto& words) { SendLongTexts(server, words); }},
        {L"chat",
         L"SHAPE LENGTH: a post of that many characters to every meeting, of a shape that is costly to show: "
         L"plain, unbroken, scripts, cjk, rtl or broken; one longer than a frame carries goes raw, as a hostile "
         L"server's",
         [&](auto& words) {
             const std::optional<std::wstring> text = MakeCostlyText(words[0], ParseNumber(words[1]));
             Require(text.has_value(), L"no such shape");
             server.SendChat(*text);
         }},
        {L"flood",
         L"KIND COUNT NAME [SENDERS]: COUNT messages of one kind to the participants of that name, with texts at their "
         L"bounds: posts (to all), private (from SENDERS strangers in turn, 1 by default), joins (new strangers), "
         L"leaves (the strangers of as many joins go), repeats (one record again), renames (one stranger), hands (one "
         L"stranger's, raised and lowered in turn), "
         L"knocks",
         [&](auto& words) { SendFlood(server, words); }},
        {L"flood-type",
         L"TYPES COUNT NAME: COUNT well-formed messages of each type number (several, with commas between, come in "
         L"turn) to the participants of that name, their contents changing from each to the next and every "
         L"thousandth at its fields' bounds",
         [&](auto& words) { SendTypeFlood(server, words); }},
        {L"delay", L"MILLISECONDS: holds back all TCP output, in place of any fault",
         [&](auto& words) { server.SetFaults({.delayMs = ParseNumber(words[0])}); }},
        {L"received", L"TYPE: how many messages of that type number clients have sent to meetings",
         [&](auto& words) {
             const auto type = static_cast<MessageType>(ParseNumber(words[0]));
             PrintLine(Format(L"received\t%d", static_cast<int>(server.CountReceived(type))));
         }},
    };
    RunCommands(commands);
}

void Serve(Settings settings)
{
    if (!settings.logFile.empty())
    {
        SetLogFilePath(settings.logFile);
        SetLogToFile(true);
    }
    if (!settings.uploadFolder.empty())
        settings.server.transport.uploadSink =
            [folder = std::filesystem::path(settings.uploadFolder)](FormUpload upload) { KeepUpload(folder, upload); };
    CMeetingServer server(settings.server);
    if (!settings.downloadFolder.empty())
        OfferDownloads(server, settings.downloadFolder);
    std::wstring error;
    const bool started = server.Start(error);
    Require(started, error);
    if (const std::wstring& file = settings.authorityFile; !file.empty())
        Require(SUCCEEDED(WriteBufferToFile(file, libSecureSockets::AsBytes(server.GetAuthorityPem()))),
                L"cannot write " + file);
    PrintLine(Format(L"port\t%d", server.GetPort()));
    TakeCommands(server);
}

} // namespace

int wmain(int count, wchar_t* arguments[])
{
    return RunProgram([&] { Serve(ReadSettings({arguments + 1, arguments + count})); });
}
