// XML from others: the annotation pages that any participant sends, the conference list and the protocol document
// that the server sends, the board tools' snippets and the language list, all through the XML helpers.
#include "annotation/PageFormat.h"
#include "annotation/tools/DrawingTool.h"
#include "controllers/board/BoardToolXml.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlHelpers.h"
#include "graphics/BackingStore.h"
#include "graphics/GraphicsContext.h"
#include "graphics/Startup.h"
#include "protocol/ConferenceListXml.h"
#include "protocol/ProtocolDefinitionData.h"
#include "support/ScratchFolder.h"
#include "support/hostile/HostileInput.h"

#include <gtest/gtest.h>

namespace CorvaneClient
{
namespace
{
// Most of these are halves of constructs, so that joining them leaves comments, sections, quotes
// and references open, or closes what was not opened. The lone bytes C3, E0 and F0 start UTF-8
// sequences of two, three and four bytes, without the bytes that should follow. &#99999999; lies
// beyond the last Unicode character, and 99999999999 does not fit into 32 bits.
const std::vector<std::string> kXmlTokens = {"<a>",
                                             "</a>",
                                             "<g class='group'>",
                                             "</g>",
                                             "<!--",
                                             "-->",
                                             "<!-->",
                                             "<![CDATA[",
                                             "]]>",
                                             "<?xml version='",
                                             "&#x",
                                             "&#99999999;",
                                             "&amp",
                                             "\xC3",
                                             "\xE0",
                                             "\xF0",
                                             "'",
                                             "\"",
                                             "=",
                                             "/>",
                                             "-1",
                                             "1e38",
                                             "nan",
                                             "99999999999",
                                             "#",
                                             ",",
                                             " "};

// Each level opens an element whose end tag or quote a careless count would not see.
const std::string kHidingLevels[] = {
    "<a>", "<a>\xC3</a>", "<a b='\xC3'/>'>", "<a><!--></a>-->", "<a><?xml version='></a>'?>", "<g class='group'>"};

// The page holds the same letter twice, once as the UTF-8 bytes C3 A9 and once as &#233;. The
// bytes stand in an ordinary literal because a raw one would keep the backslashes as text.
const std::string kPage = R"(<g class="group"><polyline stroke="#ff0000" stroke-width="3" points="1,2 30,40 5,60"/>)"
                          R"(<text x="1" y="2" font-size="12">caf)"
                          "\xC3\xA9"
                          R"( &amp; &#233;</text><rect x="1" y="2" width="30" height="40" fill="#00ff00"/>)"
                          R"(<ellipse cx="50" cy="50" rx="20" ry="10"/><!-- c --></g>)";

std::string TextOf(std::span<const std::uint8_t> bytes)
{
    // The range sets the length, so zero bytes within the input are kept and do not end the text.
    return {bytes.begin(), bytes.end()};
}

// The extremes that every reader of XML is given.
void ReadExtremes(CHostileReader& reader)
{
    // Take the level with b='\xC3'/>'>. Read byte by byte, it is an empty element with two
    // characters of text after it. If C3 swallows the quote, the value runs on to the next quote
    // and the element stays open, so the nesting grows unseen.
    for (const std::string& level : kHidingLevels)
    {
        for (const std::size_t levels : {300, 20000})
        {
            // The end tags are </a> for each kind of level, so the groups are closed by a tag of
            // another name. 300 levels of <a> make 900 bytes of start tags and 1200 bytes of end
            // tags.
            HostileBytes text = Repeat(level, levels);
            const HostileBytes ends = Repeat("</a>", levels);
            text.insert(text.end(), ends.begin(), ends.end());
            reader.Input(text, std::to_string(levels) + " levels of " + level);
        }
    }
    reader.Input(Repeat("<a b='1' ", 20000), "an endless tag");
    // Each reference of six bytes stands for the one letter A, so 300,000 bytes shrink to 50,000
    // letters.
    reader.Input(Repeat("&#x41;", 50000), "entities");
    reader.Input(Repeat("\xF0", 1000), "lead bytes alone");
}

class HostileXml : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(QDStartup(m_graphics), S_OK); }
    void TearDown() override { QDShutdown(m_graphics); }

    // It starts at 0 because TearDown runs even after a failed SetUp and would otherwise pass on
    // an unset value.
    ULONG_PTR m_graphics = 0;
};

// The readers' results are dropped, since damaged text may be accepted or refused.
TEST_F(HostileXml, EveryReaderOfXmlTakesDamagedAndAbsurdlyNestedText)
{
    const CScratchFolder folder;
    const std::wstring listFile = folder / L"languages.xml";
    const struct
    {
        const char* name;
        CHostileReader::Read read;
    } readers[] = {
        {"XML helper",
         [](auto bytes) {
             TiXmlDocument document;
             std::ignore = XmlParseString(document, TextOf(bytes));
         }},
        {"XML file",
         [&](auto bytes) {
             // Each input replaces the file before it is parsed, so the file reader sees the same
             // bytes as the others.
             folder.Write(L"languages.xml", TextOf(bytes));
             TiXmlDocument document;
             std::ignore = XmlParseFile(document, listFile);
         }},
        {"conference list", [](auto bytes) { std::ignore = ReadConferenceListXml(Utf8ToWide(TextOf(bytes))); }},
        {"protocol document", [](auto bytes) { CProtocolDefinitionData().SetFromXml(Utf8ToWide(TextOf(bytes))); }},
        {"board tool", [](auto bytes) { std::ignore = ParseBoardTool(Utf8ToWide(TextOf(bytes)), 1); }},
        {"drawing tool", [](auto bytes) { const CDrawingTool tool(TextOf(bytes)); }},
    };
    // A list with one default entry gives the list reader a well-formed start, as UTF-8 because
    // the inputs are bytes.
    const std::string conferenceList = WideToUtf8(WriteConferenceListXml({CConferenceListEntry()}));
    for (const auto& [name, read] : readers)
    {
        CHostileReader reader(name, read);
        reader.Tokens(kXmlTokens);
        ReadExtremes(reader);
        // The name is a plain character pointer, so it is compared as a string_view; == on two
        // pointers would compare addresses. The helper gets both documents in full. The other
        // readers get mutations of one, which is the page for all but the conference list.
        if (std::string_view(name) == "XML helper")
            reader.Everything(BytesOf(kPage)).Everything(BytesOf(conferenceList));
        else
            reader.Mutations(BytesOf(name == std::string_view("conference list") ? conferenceList : kPage));
    }
}

// What a page holds is drawn too, so that its numbers are tried as well as its syntax.
TEST_F(HostileXml, ThePageLoaderTakesDamagedPagesAndDrawsWhatItLoads)
{
    // One picture serves all inputs, so the drawings pile up on it; nothing reads it back.
    QDBackingStore store(200, 150, false);
    CHostileReader pages("annotation page", [&](auto bytes) {
        AnnotationPtr annotation;
        // Drawing needs both a success code and an annotation, since the pointer is checked apart
        // from the result.
        if (SUCCEEDED(LoadAnnotationFromXmlString(TextOf(bytes), annotation)) && annotation)
            annotation->Draw(*store.GetGraphicsContext(), RectF(0, 0, 200, 150), false, 1);
    });
    pages.Tokens(kXmlTokens).Everything(BytesOf(kPage));
    ReadExtremes(pages);
    // None of these groups is closed, so the nesting is still 5000 deep where the text ends.
    pages.Input(Repeat("<g class='fancypen'>", 5000), "textured pens within textured pens");
}

} // namespace
} // namespace CorvaneClient
