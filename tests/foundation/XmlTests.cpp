#include "foundation/XmlHelpers.h"
#include "foundation/XmlWriter.h"
#include "support/ScratchFile.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{
class XmlReading : public testing::Test
{
protected:
    const TiXmlElement* Parse(std::string_view text)
    {
        EXPECT_EQ(XmlParseString(m_document, text), S_OK);
        return XmlRootElement(&m_document);
    }

    TiXmlDocument m_document;
};

std::string Repeat(const std::string& text, int times)
{
    std::string result;
    while (times-- > 0)
        result += text;
    return result;
}

int DepthOf(const TiXmlNode* node)
{
    int deepest = 0;
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
        deepest = std::max(deepest, DepthOf(child));
    return deepest + (node->ToElement() ? 1 : 0);
}
} // namespace

TEST(XmlWriter, ClosesTagsAndEscapes)
{
    const auto writer = CreateXmlStringWriter();
    writer->WriteDeclaration();
    writer->StartElement("a");
    writer->WriteAttributeW("v", L"it's \"\u00E9\" & <ink>");
    writer->StartElement("b");
    writer->EndElement("b");
    writer->WriteElementText("c", "");
    writer->WriteCDataEscaped("<");
    writer->EndElement("a");

    EXPECT_EQ(writer->GetText(),
              R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
              "<a v=\"it&apos;s &quot;\xC3\xA9&quot; &amp; &lt;ink&gt;\"><b/><c></c><![CDATA[&lt;]]></a>");
    EXPECT_EQ(writer->GetText(), writer->GetText());
}

TEST(XmlWriter, FormatsTypedAttributes)
{
    const auto writer = CreateXmlStringWriter();
    writer->WriteBoolAttribute("b", true);
    writer->WriteFloatAttribute("f", 1.5f);
    writer->WriteColorAttribute("c", 0x000080FF);
    writer->WriteColorAttribute("n", -2);
    writer->WriteBase64Attribute("d", std::vector<uint8_t>{'a'});
    writer->WriteCommaListAttribute("e", {});
    writer->WriteSemicolonListAttribute("s", {"x", "y'"});
    EXPECT_EQ(writer->GetText(), R"( b="1" f="1.50" c="#ff8000" n="none" d="data:;base64,YQ==" s='x;y&apos;')");
}

TEST(XmlWriter, WritesFilesAndRemembersAFailedWrite)
{
    const CScratchFile included("<b/>");
    const CScratchFile file;
    const auto writer = CreateXmlFileWriter(file.Path());
    writer->StartElement("a");
    writer->WriteFileContents(included.Path());
    EXPECT_EQ(writer->EndElement("a"), S_OK);
    TiXmlDocument document;
    ASSERT_EQ(XmlParseFile(document, file.Path()), S_OK);
    EXPECT_EQ(XmlNodeToString(XmlRootElement(&document)), "<a><b/></a>");
    EXPECT_FALSE(CreateXmlFileWriter(L""));

    // Wine maps the host's files to drive Z, and this device is always full.
    if (const auto full = CreateXmlFileWriter(L"Z:\\dev\\full"))
    {
        full->StartElement("a");
        EXPECT_EQ(full->CloseStartTag(), E_FAIL);
        EXPECT_EQ(full->CloseStartTag(), E_FAIL);
    }
}

TEST_F(XmlReading, CDataCannotInjectMarkupAndComesBackWhole)
{
    const std::string hostile = "a<]]><evil/>]]]>";
    const auto writer = CreateXmlStringWriter();
    writer->StartElement("persistence");
    writer->WriteCData(hostile);
    writer->EndElement("persistence");

    const TiXmlElement* root = Parse(writer->GetText());
    std::string text;
    EXPECT_EQ(XmlGetTextA(root, text), S_OK);
    EXPECT_EQ(text, hostile);
    EXPECT_TRUE(XmlGetChildElements(root).empty());
    EXPECT_EQ(XmlNodeToString(root), writer->GetText());
}

TEST_F(XmlReading, RewritesATreeKeepingWhiteSpace)
{
    EXPECT_EQ(XmlNodeToString(Parse("<?xml version='1.0'?><a y='1' x='&lt;'>  two&amp;<!--c--><b></b>later</a>")),
              R"(<a y="1" x="&lt;">  two&amp;<b/></a>)");
}

TEST_F(XmlReading, RefusesMalformedTruncatedAndAbsurdlyNestedText)
{
    const std::string whole = "<a b=\"\xF0\x9F\x98\x80\">x&#233;<![CDATA[y]]><!--z--><c/></a>";
    std::vector<std::string> texts = {"<a></b>", "<a b='1' b='2'/>", "text"};
    for (size_t length = 0; length < whole.size(); ++length)
        texts.push_back(whole.substr(0, length));
    for (const char* level : {"<a>", "<a b='/>'>", "<a><!--</a>-->", "<a><![CDATA[</a>]]>", "<a b=x'>", "<a><1 '>"})
        texts.push_back(Repeat(level, 100000));

    for (const std::string& text : texts)
    {
        TiXmlDocument document;
        EXPECT_EQ(XmlParseString(document, text), E_INVALIDARG) << text.substr(0, 60);
    }
    EXPECT_EQ(XmlGetChildElements(Parse("<a>" + Repeat("<b c='>'/><d></d>", 1000) + "</a>")).size(), 2000u);
}

// Each level opens an element whose end the parser does not see where a count byte by byte would: a UTF-8 lead byte
// takes the "<" or the quote after it into its character, "<!-->" opens a comment, and a declaration quotes its values.
TEST_F(XmlReading, NestsNoDeeperThanTheLimitHoweverTheLevelsHideTheirEnds)
{
    for (const std::string level : {"<a>\xC3</a>", "<a>\xE0</a>", "<a>\xF0</a>", "<a b='\xC3'/>'>", "<a><!--></a>-->",
                                    "<a><?xml version='></a>'?>", "<a><?XML encoding=\"></a>\"?>"})
    {
        for (const int levels : {300, 14000})
        {
            TiXmlDocument document;
            if (XmlParseString(document, Repeat(level, levels) + Repeat("</a>", levels)) == S_OK)
            {
                EXPECT_LE(DepthOf(&document), 256) << level;
            }
        }
    }

    const std::string deepest = Repeat("<a>\xC3\xA9", 256) + Repeat("</a>", 256);
    const TiXmlElement* element = Parse(deepest);
    for (int level = 1; level < 256; ++level)
        element = XmlFirstChildElement(element, "a");
    std::string text;
    EXPECT_EQ(XmlGetTextA(element, text), S_OK);
    EXPECT_EQ(text, "\xC3\xA9");
    TiXmlDocument latin;
    ASSERT_EQ(XmlParseString(latin, "<a>caf\xE9</a>"), S_OK);
    EXPECT_EQ(XmlGetTextA(XmlRootElement(&latin), text), S_OK);
    EXPECT_EQ(text, "caf?") << "a lead byte that begins no character";
}

TEST_F(XmlReading, SelectsElementsByPath)
{
    const TiXmlElement* page = Parse("<page><g><p n='1'/><P/></g><p/><g><p n='2'/></g></page>");
    XmlElements found;
    ASSERT_EQ(XmlSelectElements(page, found, "any/g/p"), S_OK);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_STREQ(found[1]->Attribute("n"), "2");
    EXPECT_EQ(XmlSelectElements(page, found, "page"), E_INVALIDARG);
    EXPECT_EQ(XmlSelectElements(page, found, "page/x/p"), S_OK);
    EXPECT_TRUE(found.empty());
}

TEST_F(XmlReading, TellsMissingFromEmptyAttributes)
{
    const TiXmlElement* root = Parse("<a number='12abc' empty='' yes='TRUE' no='False' other='yes'/>");
    int number = 0;
    EXPECT_EQ(XmlGetIntAttribute(root, "number", number), S_OK);
    EXPECT_EQ(XmlGetIntAttribute(root, "empty", number), E_FAIL);
    EXPECT_EQ(XmlGetIntAttribute(root, "missing", number), E_INVALIDARG);
    EXPECT_EQ(XmlGetIntAttribute(nullptr, "number", number), E_INVALIDARG);
    EXPECT_EQ(number, 12);

    for (const bool fallback : {false, true})
    {
        EXPECT_TRUE(XmlGetBoolAttributeWithDefault(root, "yes", fallback));
        EXPECT_FALSE(XmlGetBoolAttributeWithDefault(root, "no", fallback));
        EXPECT_EQ(XmlGetBoolAttributeWithDefault(root, "other", fallback), fallback);
    }

    bool found = true;
    XmlGetStringAttributeW(root, "empty", found);
    EXPECT_TRUE(found);
    XmlGetStringAttributeW(root, "missing", found);
    XmlGetStringAttributeW(root, "number", found);
    EXPECT_FALSE(found);
}

TEST_F(XmlReading, ReadsColorsListsAndEmbeddedData)
{
    const TiXmlElement* root = Parse("<a blue='#0000ff' none='none' short='#12' list='a,,b,' data='data:;base64,YQ==' "
                                     "flash='data:application/x-shockwave-flash;base64,Y Q=='/>");
    for (const auto& [name, expected] :
         {std::pair("blue", 0xFF0000u), {"none", 0xFFFFFFFF}, {"short", 0x12}, {"list", 0}})
    {
        COLORREF color = 1;
        EXPECT_EQ(XmlGetColorAttribute(root, name, color), S_OK);
        EXPECT_EQ(color, expected) << name;
    }

    std::vector<std::string> entries;
    XmlGetStringListAttribute(root, "list", entries);
    EXPECT_THAT(entries, ElementsAre("a", "", "b", ""));

    std::string data, flash;
    EXPECT_EQ(XmlGetBase64Attribute(root, "data", data), S_OK);
    EXPECT_EQ(XmlGetBase64Attribute(root, "flash", data), E_FAIL);
    EXPECT_EQ(XmlGetFlashDataAttribute(root, "flash", flash), S_OK);
    EXPECT_EQ(data, "YQ==");
    EXPECT_EQ(flash, "YQ==");
}

TEST(XmlSetters, SkipDefaultValues)
{
    TiXmlElement element("a");
    XmlSetBoolAttributeIfNotDefault(element, "b", false, true);
    XmlSetIntAttributeIfNotDefault(element, "i", 3, 3);
    XmlSetDoubleAttributeIfNotDefault(element, "d", 0.5, 0);
    XmlSetStringAttributeIfNotDefault(element, "s", L"Pen", L"PEN");
    EXPECT_EQ(XmlNodeToString(&element), R"(<a b="false" d="0.5"/>)");
}
