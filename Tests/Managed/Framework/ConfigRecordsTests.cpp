// The records' XML form, their change codes, and reading them into a record.
#include <gtest/gtest.h>

#include <string>

#include "Managed/Framework/ConfigRecords.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Tests/Managed/Framework/FrameworkStandIns.h"
#include "Tests/Support/ScriptStrings.h"

namespace
{
using ostrac::Ref;
using ostrac::String;
using namespace Tollfen;

// Expected at offset 0 of the text, so nothing may come before the declaration.
constexpr char kHeader[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
// The writer puts xsi before xsd. The order is part of the text, so it also counts in the change
// code.
constexpr char kNamespaces[] =
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";

class ConfigRecordsTest : public testing::Test, protected FrameworkTestBase
{
};

// The code is computed as hash = hash * 31 + unit from a start of 0. For "abc" that is 97, then 97
// * 31 + 98 = 3105, then 3105 * 31 + 99 = 96354.
TEST_F(ConfigRecordsTest, TheChangeCodeWrapsIn32BitsOverUtf16Units)
{
    EXPECT_EQ(0, PirogObject::HashText(String::Create("").Get()));
    EXPECT_EQ(96354, PirogObject::HashText(String::Create("abc").Get()));
    // One unit outside the basic plane counts as its two surrogates.
    EXPECT_EQ(0xD83D * 31 + 0xDE00, PirogObject::HashText(String::Create("\xF0\x9F\x98\x80").Get()));
    // Long enough to overflow: six 'z' give 3609181632, which still fits 32 unsigned bits, and the
    // seventh wraps. The expected value is summed in uint32_t, where wrapping is defined, and
    // turned into a signed number only at the end.
    const std::string longText(40, 'z');
    uint32_t expected = 0;
    for (char c : longText)
        expected = expected * 31u + static_cast<uint32_t>(c);
    EXPECT_EQ(static_cast<int32_t>(expected), PirogObject::HashText(ScriptString(longText).Get()));
}

TEST_F(ConfigRecordsTest, AdConfigWritesItsUnitsWithPriorityAttributes)
{
    Ref<AdConfig> ads = ostrac::New<AdConfig>();
    ads->iOS->AdMob->priority = 2;
    // Holds an ampersand and angle brackets, so the text must be escaped when written and come
    // back unchanged when read.
    ads->iOS->AdMob->AdUnit = String::Create("unit & <id>");
    ads->iOS->AdColony->AppId = String::Create("colony");
    const std::string xml = ostrac::Utf8(ads->GetXML().Get());
    EXPECT_EQ(0u, xml.find(kHeader)) << xml;
    EXPECT_NE(std::string::npos, xml.find(std::string("<AdConfig") + kNamespaces + ">")) << xml;
    EXPECT_NE(std::string::npos, xml.find("<AdMob priority=\"2\">")) << xml;
    EXPECT_NE(std::string::npos, xml.find("<AdUnit>unit &amp; &lt;id&gt;</AdUnit>")) << xml;
    // A unit with no text closes itself but still carries its priority. AdColony has an AppId
    // here, so its element stays open for the child.
    EXPECT_NE(std::string::npos, xml.find("<Chartboost priority=\"0\" />")) << xml;
    EXPECT_NE(std::string::npos, xml.find("<AdColony priority=\"0\">")) << xml;
    EXPECT_EQ(std::string::npos, xml.find("ZoneId")) << "absent text is left out";
    // These three checks fix the element order. Each compares offsets of the first match, so iOS
    // comes before Android and the units follow a set order within a platform.
    EXPECT_LT(xml.find("<iOS>"), xml.find("<Android>"));
    EXPECT_LT(xml.find("<AdMob"), xml.find("<Chartboost"));
    EXPECT_LT(xml.find("<Moxel"), xml.find("<AdColony"));

    Ref<AdConfig> read = ostrac::New<AdConfig>();
    read->Init(ScriptString(xml));
    EXPECT_EQ(2, read->iOS->AdMob->priority);
    EXPECT_EQ("unit & <id>", ostrac::Utf8(read->iOS->AdMob->AdUnit.Get()));
    EXPECT_FALSE(read->iOS->AdColony->ZoneId);
    // After Init the code is the decimal hash of the text that was read, not of a fresh
    // serialization. The store tests rely on this to tell a touched record from an untouched one.
    EXPECT_EQ(std::to_string(PirogObject::HashText(ScriptString(xml).Get())), ostrac::Utf8(read->GetCode().Get()));
}

TEST_F(ConfigRecordsTest, SocialConfigListsItsShareObjects)
{
    Ref<SocialConfig> social = ostrac::New<SocialConfig>();
    social->PublishPermission = true;
    social->GiftDelay = 3600;
    for (const char* id : {"default", "score"})
    {
        Ref<SocialObject> share = ostrac::New<SocialObject>();
        share->Id = String::Create(id);
        share->Name = String::Create("Bookshop");
        // The list exists as soon as the record is constructed, so shares can be added without
        // creating it.
        social->Objects->Add(share.Get());
    }
    const std::string xml = ostrac::Utf8(social->GetXML().Get());
    EXPECT_NE(std::string::npos, xml.find("<PublishPermission>true</PublishPermission>")) << xml;
    EXPECT_NE(std::string::npos, xml.find("<GiftDelay>3600</GiftDelay>")) << xml;
    EXPECT_NE(std::string::npos, xml.find("<SocialObject Id=\"score\">")) << xml;
    // The invite message and the pictures were left null, so neither element may appear.
    EXPECT_EQ(std::string::npos, xml.find("InviteMessage"));
    EXPECT_EQ(std::string::npos, xml.find("<Picture"));

    Ref<SocialConfig> read = ostrac::New<SocialConfig>();
    read->Init(ScriptString(xml));
    ASSERT_EQ(2, read->Objects->Count());
    EXPECT_EQ("score", ostrac::Utf8((*read->Objects)[1]->Id.Get()));
    EXPECT_EQ("Bookshop", ostrac::Utf8((*read->Objects)[0]->Name.Get()));
    EXPECT_TRUE(read->PublishPermission);
    EXPECT_EQ(3600, read->GiftDelay);
    // Equal text means an equal change code, so a record that was read from written text and left
    // alone does not count as touched.
    EXPECT_EQ(xml, ostrac::Utf8(read->GetXML().Get())) << "a round trip gives the same text";
}

TEST_F(ConfigRecordsTest, TheReaderAcceptsOtherWhitespaceAndNamespaceOrder)
{
    // Differs from the writer's form in several ways at once: no encoding, CRLF mixed with LF, a
    // line break between attributes, xsd ahead of xsi, and tabs and spaces around elements.
    const std::string text =
        std::string("<?xml version=\"1.0\"?>\r\n<PushConfig xmlns:xsd=\"x\"\n   xmlns:xsi=\"y\">") +
        "\r\n  <GCMProjectId>  123  </GCMProjectId>\n\t<AppId>push-app</AppId>\n</PushConfig>";
    Ref<PushConfig> push = ostrac::New<PushConfig>();
    push->Init(ScriptString(text));
    EXPECT_EQ("push-app", ostrac::Utf8(push->AppId.Get()));
    EXPECT_EQ("  123  ", ostrac::Utf8(push->GCMProjectId.Get())) << "text is kept as written";
}

TEST_F(ConfigRecordsTest, TextThatDoesNotReadRaisesAndLeavesTheRecordWhole)
{
    struct Case
    {
        const char* text;
        // The start of the expected message; where the place is left out, just the wording is
        // checked. The fourth case pins it: the bad GiftDelay opens the third line, and column 2
        // is the first letter of its name, after the bracket.
        const char* message;
    } cases[] = {
        {"", "There is an error in XML document (0, 0)."},
        {"<SocialConfig><GiftDelay>12", "There is an error in XML document"},
        {"<CloudConfig><DotNetKey>k</DotNetKey></CloudConfig>", "There is an error in XML document (1, "},
        {"<SocialConfig>\n<InviteMessage>new</InviteMessage>\n<GiftDelay>soon</GiftDelay></SocialConfig>",
         "There is an error in XML document (3, 2)."},
        {"<SocialConfig><GiftDelay>99999999999</GiftDelay></SocialConfig>", "There is an error in XML document"},
        {"<SocialConfig><PublishPermission>yes</PublishPermission></SocialConfig>",
         "There is an error in XML document"},
        {"<SocialConfig><Objects><SocialObject><Name>a</Name></SocialObject></Objects><GiftDelay>-</GiftDelay>"
         "</SocialConfig>",
         "There is an error in XML document"},
    };
    // The inputs fail at different depths: no text, a cut-off element, a wrong root, a number that
    // is no number or is too large for 32 bits, and a boolean that is not one. In the last, a
    // share object has already been read when the lone minus sign fails.
    for (const Case& c : cases)
    {
        Ref<SocialConfig> social = ostrac::New<SocialConfig>();
        // Values the failing texts would replace. The fourth text holds a good InviteMessage
        // before its bad number, so "kept" survives only if nothing is copied over until the whole
        // text has been read.
        social->InviteMessage = String::Create("kept");
        social->GiftDelay = 7;
        // The code must survive as well; if it moved while the fields stayed, the record would no
        // longer match what was last read or written.
        const std::string codeBefore = ostrac::Utf8(social->GetCode().Get());
        try
        {
            social->Init(ScriptString(c.text));
            // Reached only when Init returns normally, which makes a text that unexpectedly reads
            // a failure.
            ADD_FAILURE() << c.text;
        }
        catch (const ostrac::ThrownException& thrown)
        {
            EXPECT_EQ(0u, ostrac::Utf8(thrown.exception->GetMessage()).find(c.message))
                << c.text << " gave " << ostrac::Utf8(thrown.exception->GetMessage());
        }
        EXPECT_EQ("kept", ostrac::Utf8(social->InviteMessage.Get())) << c.text;
        EXPECT_EQ(7, social->GiftDelay) << c.text;
        EXPECT_EQ(0, social->Objects->Count()) << c.text;
        EXPECT_EQ(codeBefore, ostrac::Utf8(social->GetCode().Get())) << c.text;
    }
}

TEST_F(ConfigRecordsTest, MissingElementsKeepTheConstructorsValues)
{
    Ref<CloudConfig> cloud = ostrac::New<CloudConfig>();
    cloud->ApplicationID = String::Create("old");
    // The text leaves out ApplicationID and adds an element the record does not know. The first
    // falls back to the constructor's value and the second is skipped without an error.
    cloud->Init(String::Create("<CloudConfig><DotNetKey>k</DotNetKey><Unknown>x</Unknown></CloudConfig>"));
    EXPECT_EQ("", ostrac::Utf8(cloud->ApplicationID.Get())) << "a fresh record's value, not the old one";
    EXPECT_EQ("k", ostrac::Utf8(cloud->DotNetKey.Get()));
}
}  // namespace
