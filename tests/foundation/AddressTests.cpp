/*
 * Runs tables of literal inputs through the parsers and builders of addresses and links, and
 * checks the meeting info text, the name search and the clamping of points in the same way.
 * Address parsing yields a host, a port and a numeric flag, and formatting joins host and port
 * again. Meeting links are built in both forms and parsed back, so a change on one side alone
 * makes the test fail. The help test is the one that depends on the registry: it writes a value
 * under HKEY_CURRENT_USER and has to delete it again.
 */
#include "foundation/CommonFunctions.h"
#include "foundation/MeetingConnectionInfo.h"
#include "foundation/ProductHelp.h"
#include "foundation/ServerAddress.h"
#include "foundation/SuffixTree.h"
#include "foundation/Url.h"
#include "registrations/RegistryNames.h"
#include "settings/Registry.h"

using testing::ElementsAre;
using testing::Pair;

TEST(ServerAddress, SplitsIntoHostAndPort)
{
    // A missing port, or nothing after the colon, gives 80. Several colons without brackets are
    // taken as one IPv6 host, as in `fe80::1`. Brackets are stripped only around a numeric
    // address, so `[name]:80` stays whole as the host.
    const struct
    {
        const wchar_t* text;
        const wchar_t* host;
        int port;
        bool numeric;
    } cases[] = {
        {L"server", L"server", 80, false},
        {L"server:8080", L"server", 8080, false},
        {L"server:", L"server", 80, false},
        {L"server:65535", L"server", 65535, false},
        {L"10.0.0.1:443", L"10.0.0.1", 443, true},
        {L"fe80::1", L"fe80::1", 80, true},
        {L"[fe80::1]", L"fe80::1", 80, true},
        {L"[fe80::1]:8080", L"fe80::1", 8080, true},
        {L"[name]:80", L"[name]:80", 80, false},
        {L"server:00081", L"server", 81, false},
        // Stored and deployed addresses rely on the port being read as a number that may be followed by anything.
        {L"server: 81", L"server", 81, false},
        {L"server:+81", L"server", 81, false},
        {L"server:81x", L"server", 81, false},
        {L"[fe80::1]:\t8080/", L"fe80::1", 8080, true},
    };
    for (const auto& expected : cases)
    {
        std::wstring host, error;
        int port = 0;
        bool numeric = false;
        EXPECT_EQ(ParseServerAddress(expected.text, host, port, numeric, error), S_OK) << expected.text;
        EXPECT_EQ(std::tuple(host, port, numeric),
                  std::tuple(std::wstring(expected.host), expected.port, expected.numeric));
    }
}

// A port that does not fit in 16 bits would otherwise be cut to one that it does not name: 100239 is 34703, and
// 4294967377 wraps to 81 in 32 bits.
TEST(ServerAddress, RefusesAnEmptyAddressAndAPortOutsideOneTo65535)
{
    // `server:00000000000000000081000` is refused for its value, 81000, and not for its length:
    // `server:00081` is accepted above as 81. Text without digits, such as `abc` or ` +`, fails
    // too and does not fall back to 80.
    for (const wchar_t* text :
         {L"", L"localhost:100239", L"server:70000", L"server:65536", L"server:0", L"server:-81", L"server:abc",
          L"server: +", L"server:x81", L"[fe80::1]:99999", L"10.0.0.1:4294967377", L"server:00000000000000000081000"})
    {
        // The outputs start with values other than the expected ones, which proves that a refusal
        // overwrites them: the host becomes empty, the port -1 and the flag false.
        std::wstring host = L"before", error;
        int port = 0;
        bool numeric = true;
        EXPECT_EQ(ParseServerAddress(text, host, port, numeric, error), E_FAIL) << text;
        EXPECT_EQ(std::tuple(host, port, numeric), std::tuple(std::wstring(), -1, false)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(ServerAddress, NeverWritesTheDefaultPort)
{
    // Brackets appear only when a port follows, since `fe80::1:8080` would read as a longer IPv6
    // address. Leaving out 80 loses nothing, as parsing fills it in again.
    EXPECT_EQ(FormatServerAddress(L"fe80::1", 80), L"fe80::1");
    EXPECT_EQ(FormatServerAddress(L"fe80::1", 8080), L"[fe80::1]:8080");
    std::wstring address, error;
    EXPECT_EQ(FormatServerAddress({}, 443, address, error), E_FAIL);
    EXPECT_EQ(error, L"No address specified");
}

TEST(Url, EncodesAnsiBytesAndDecodesLeniently)
{
    // The accented letter becomes the single byte E9 and not the two bytes of UTF-8, so the result
    // depends on the ANSI code page. The slash is escaped while `?`, `=` and `~` pass through.
    EXPECT_EQ(UrlEncode(L"a \u00E9/?=~"), L"a%20%E9%2F?=~");
    // `%9z` has one valid digit and gives character 9, a tab, with the `z` consumed. `%4` at the
    // end is too short and stays as it is.
    EXPECT_EQ(UrlDecode(L"a%41b%9z%4"), L"aAb\t%4");

    std::map<std::wstring, std::wstring> values;
    // The later `a` replaces the 1 of the first, decoded from `%32` to 2. Parts without a name or
    // without `=` leave no entry. After `&&` the second `&` belongs to the name, and the value
    // runs to the end of the text.
    ParseUrlQuery("page?a=1&bare&=x&a=%32&&b=3&c=4", values);
    EXPECT_THAT(values, ElementsAre(Pair(L"&b", L"3&c=4"), Pair(L"a", L"2")));
}

TEST(Url, MeetingLinksOfBothFormsReadBack)
{
    for (const auto& [form, link] : {std::pair(MeetingUrlForm::Query, L"http://[::1]:8080/CL?cid=A12"),
                                     std::pair(MeetingUrlForm::Path, L"http://[::1]:8080/A12/CL")})
    {
        EXPECT_EQ(BuildMeetingUrl(L"::1", 8080, L"A12", L"CL", form), link);
        std::wstring server, meeting, page;
        int port = 0;
        // A space before the link is tolerated, and the brackets that the builder put around `::1`
        // are gone from the server read back.
        EXPECT_TRUE(ParseHttpUrl(std::wstring(L" ") + link, server, port, meeting, page));
        EXPECT_EQ(std::tie(server, port, meeting, page), std::make_tuple(L"::1", 8080, L"A12", L"CL"));
    }
}

TEST(Url, IncompleteMeetingLinksAreRefused)
{
    std::wstring server, meeting, page;
    int port = 0;
    // Each link lacks a part: the meeting, the page, the server or the scheme. An empty meeting
    // between two slashes counts as missing.
    for (const wchar_t* link :
         {L"http://s/CL?lang=en", L"http://s/?cid=1", L"s?cid=1", L"http://s/12/", L"http://s//CL", L"/12/CL", L""})
        EXPECT_FALSE(ParseHttpUrl(link, server, port, meeting, page)) << link;
}

TEST(Url, TypedAddressesAreCompleted)
{
    for (const auto& [typed, url] : std::map<std::wstring, std::wstring>{{L" www.a.b ", L"http://www.a.b"},
                                                                         {L"dir\\page", L"http://dir/page"},
                                                                         {L"HTTPS://x", L"HTTPS://x"},
                                                                         {L"mailto:", L"mailto:"}})
    {
        std::wstring text = typed;
        EXPECT_TRUE(NormalizeUrl(text));
        EXPECT_EQ(text, url);
    }
    // `NormalizeUrl` changes its argument in place, so the loop hands it a copy of each text. A
    // scheme with nothing after it fails here, though `mailto:` passes above.
    for (std::wstring text : {L"word", L"http://", L"news:", L"odd://x", L""})
        EXPECT_FALSE(NormalizeUrl(text)) << text;
}

TEST(ProductHelp, HasLinksOnlyOnceAHostIsSet)
{
    struct Help : CProductHelpCorvane
    {
        std::wstring GetLanguage() const override { return L"fr"; }
        std::wstring GetSystem() const override { return L"windows"; }
    };
    // The empty result holds only while the current user has no HelpHost value, which is why the
    // test deletes its own at the end.
    EXPECT_EQ(Help().GetHelpURL(), L"");
    RegWriteString(HKEY_CURRENT_USER, RegistryKey::kProduct, L"HelpHost", L"help.example");
    EXPECT_EQ(Help().GetWhatsNewURL(),
              L"http://help.example/redirect/?lang=fr&project=Corvane&version=4.6.0&system=windows&context=whatsnew");
    RegDeleteNamedValue(HKEY_CURRENT_USER, RegistryKey::kProduct, L"HelpHost");
}

TEST(MeetingInfo, KeepsThePortInTheServerText)
{
    const std::wstring text =
        L"<?xml version=\"1.0\"?>\n<info><servername>srv:443</servername>\n<meetingid>123</meetingid>\n</info>\n";
    EXPECT_EQ(MakeMeetingInfoXml({L"srv", 443, L"123"}), text);

    MeetingConnectionInfo info;
    EXPECT_TRUE(ParseMeetingInfoXml(text, info));
    // The port is not split off: it stays in the server text and the number field is 0.
    EXPECT_EQ(info, MeetingConnectionInfo(L"srv:443", 0, L"123"));
    // Every shorter beginning of the text is refused, even the one that lacks just the final line
    // break.
    for (size_t length = 0; length < text.size(); ++length)
        EXPECT_FALSE(ParseMeetingInfoXml(text.substr(0, length), info));
}

TEST(TextSearch, MatchesBeginningsIgnoringCase)
{
    libTextSearch::CSuffixTree index;
    index.Add(L"Weekly Review", L"17");
    index.Add(L"weekend", L"18");
    std::vector<std::wstring> keys;
    EXPECT_TRUE(index.Search(L"WEEK", keys));
    EXPECT_THAT(keys, ElementsAre(L"17", L"18"));
    // `eek` sits inside a word, `weekends` is longer than the indexed `weekend`, and an empty
    // query finds nothing instead of everything.
    for (const wchar_t* query : {L"eek", L"weekends", L""})
        EXPECT_FALSE(index.Search(query, keys));
    index.Clear();
    EXPECT_FALSE(index.Search(L"w", keys));
}

TEST(CommonFunctions, ClampReplayedPoints)
{
    // From one pixel before the left and top edges to three before the right and bottom ones.
    EXPECT_EQ(ClampPointIntoRect({500, 500}, {0, 0, 100, 100}), CPoint(97, 97));
    // The near limit is 0 - 1, so x goes from -10 to -1, while y at 50 lies between -1 and 97 and
    // stays.
    EXPECT_EQ(ClampPointIntoRect({-10, 50}, {0, 0, 100, 100}), CPoint(-1, 50));
    EXPECT_EQ(ClampPointIntoRect({97, 98}, {0, 0, 100, 100}), CPoint(97, 97));
    EXPECT_EQ(ClampPointIntoRect({500, -500}, {20, 30, 120, 130}), CPoint(117, 29));
    // Too narrow for the range: the near limit holds.
    EXPECT_EQ(ClampPointIntoRect({50, 50}, {10, 10, 11, 11}), CPoint(9, 9));
    // An empty rectangle leaves the point alone; the near limit would otherwise move it to -1, -1.
    EXPECT_EQ(ClampPointIntoRect({500, 500}, {}), CPoint(500, 500));
}
