// The configuration tables through the real serializer: the documents'
// names and spellings, the zeroed sub-records, the ignored private lists,
// reading into a record that keeps its identity, the errors that leave it
// as it was, floats in the schema form, and the catalogue generation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Managed/Game/Data/ConfigTables.h"
#include "Managed/Game/Shop/ShopCatalogue.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/XmlSerializer.h"
#include "Tests/Support/ScriptStrings.h"

// Inside the game's namespace, so its names (and the script API it takes
// in) stay out of the other files compiled in the same batch.
namespace bookstore
{
namespace
{

// GetXML's output begins with exactly this text, newline included: the level config test below
// compares a whole document against it. Reading does not depend on it, since several documents in
// these tests start straight at their root element.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n";
// It starts with a space so that it can follow the root's name directly. The order, xsi before
// xsd, matters because the level config test compares it character for character.
constexpr char kNamespaces[] =
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";

// Puts StageConfig elements inside the root and the StageConfigs wrapper that the reader looks
// for. The argument is pasted in as raw XML with nothing escaped, so it has to be well formed
// already.
std::string Stages(const std::string& stages)
{
    return std::string(kDeclaration) + "<NpcStageConfig" + kNamespaces + "><StageConfigs>" + stages +
           "</StageConfigs></NpcStageConfig>";
}

// The message of the script exception the call raised; empty when none was.
template <class Call>
std::string RaisedMessage(Call&& call)
{
    // Only script exceptions are turned into text here. A C++ exception of another kind passes
    // through and fails the test that made the call. An exception whose message is empty would
    // look the same as no exception, so the checks for a non-empty result rely on the reader
    // giving its errors a message.
    try
    {
        call();
    }
    catch (const ostrac::ThrownException& thrown)
    {
        return ostrac::Utf8(thrown.exception->GetMessage());
    }
    return std::string();
}
}  // namespace

// The two stages differ in one attribute name. The first one's Maximum="4" is skipped without an
// error and leaves the field at 0, while the second one's Maxmimum="3.25" lands in the field
// Maximum. Changing the mapped name would make documents that use the present spelling read as 0.
TEST(ConfigTables, CreateTimeReadsMaximumOnlyUnderItsShippedSpelling)
{
    Ref<NpcStageConfig> stages = New<NpcStageConfig>();
    stages->Init(
        ScriptString(Stages("<StageConfig Level=\"1\"><CreateTime Minimum=\"1.5\" Maximum=\"4\" /></StageConfig>"
                            "<StageConfig Level=\"2\"><CreateTime Minimum=\"2\" Maxmimum=\"3.25\" /></StageConfig>")));
    ASSERT_EQ(2, stages->stageLevel->Count());
    EXPECT_FLOAT_EQ(1.5f, (*stages->stageLevel)[0]->createTime->Minimum);
    EXPECT_FLOAT_EQ(0.0f, (*stages->stageLevel)[0]->createTime->Maximum) << "\"Maximum\" is not read";
    EXPECT_FLOAT_EQ(2.0f, (*stages->stageLevel)[1]->createTime->Minimum);
    EXPECT_FLOAT_EQ(3.25f, (*stages->stageLevel)[1]->createTime->Maximum);
    // The writer uses the same spelling as the reader, so a written document can be read back
    // without losing the value. The search text also fixes the attribute order, Minimum first.
    EXPECT_NE(std::string::npos, ostrac::Utf8(stages->GetXML()).find("<CreateTime Minimum=\"2\" Maxmimum=\"3.25\" />"));
}

// The document gives this stage no Star and no normal customer counts, yet both records exist with
// zeros in them. Code that uses a stage can therefore go through these sub-records without a null
// check.
TEST(ConfigTables, AStageWithoutSubRecordsHasZeroedOnes)
{
    Ref<NpcStageConfig> stages = New<NpcStageConfig>();
    stages->Init(
        ScriptString(Stages("<StageConfig Level=\"7\"><GameTime>90</GameTime><MaximumNPC>4</MaximumNPC>"
                            "<Tutorial>Boy</Tutorial><StageTarget Money=\"300\" Happy=\"20\" /></StageConfig>")));
    ASSERT_EQ(1, stages->stageLevel->Count());
    const Ref<StageConfig> stage = (*stages->stageLevel)[0];
    EXPECT_EQ(7, stage->Level);
    EXPECT_FLOAT_EQ(90.0f, stage->GameTime);
    EXPECT_EQ("Boy", ostrac::Utf8(stage->Tutorial));
    ASSERT_TRUE(stage->Star);
    EXPECT_EQ(0, stage->Star->Level1 + stage->Star->Level2 + stage->Star->Level3);
    ASSERT_TRUE(stage->npcNormal);
    EXPECT_EQ(0, stage->npcNormal->UniGirl);
    EXPECT_EQ(300, stage->stageTarget->Money);
    EXPECT_EQ(20, stage->stageTarget->Happy);
    // No document is involved here: the four-argument constructor makes the five sub-records
    // itself, so they do not depend on the reader to fill them in.
    const Ref<StageConfig> made = New<StageConfig>(3, 60.0f, 2, ScriptString("Girl"));
    EXPECT_TRUE(made->createTime && made->Star && made->stageTarget && made->npcNormal && made->npcDisturb);
}

// The whole NextEvents subtree has to be skipped, not just its opening tag. The inner Name "Pay"
// must not replace the event's own "Browse", and reading must go on at the next sibling, which is
// why DoingAction stands after the list in this document.
TEST(ConfigTables, AnActionEventsNestedNextEventsAreIgnored)
{
    Ref<NpcEventConfig> events = New<NpcEventConfig>();
    events->Init(ScriptString(std::string(kDeclaration) +
                              "<NpcEventConfig><ActionEvents><ActionEvent Name=\"Browse\">"
                              "<MoveToObjectTag>Shelf</MoveToObjectTag><StandOnArriveTime>2.5</StandOnArriveTime>"
                              "<NextEvents><EventChance><Name>Pay</Name><Chance>0.5</Chance></EventChance></NextEvents>"
                              "<DoingAction>Read</DoingAction></ActionEvent></ActionEvents></NpcEventConfig>"));
    ASSERT_EQ(1, events->actionEventList->Count());
    const Ref<ActionEvent> event = (*events->actionEventList)[0];
    EXPECT_EQ("Browse", ostrac::Utf8(event->Name));
    EXPECT_EQ("Read", ostrac::Utf8(event->DoingAction)) << "elements after the ignored list are read";
    EXPECT_FLOAT_EQ(2.5f, event->StandOnArriveTime);
    // The list is left out on writing too, so reading a document and writing it again drops its
    // next events and their chances.
    EXPECT_EQ(std::string::npos, ostrac::Utf8(events->GetXML()).find("NextEvents"));
}

// Init fills a record that may already hold entries. With the same document read twice, a reader
// that appended to the old list would leave two lamps here; one lamp shows that each read starts
// its lists afresh.
TEST(ConfigTables, ReadingAgainReplacesTheListsInTheSameRecord)
{
    const std::string catalogue = std::string(kDeclaration) +
                                  "<ShopConfig><StoreAccessories><Accessory id=\"lamp\"><Price>30</Price>"
                                  "<JewelPrice>2</JewelPrice></Accessory></StoreAccessories></ShopConfig>";
    Ref<ShopConfig> shop = New<ShopConfig>();
    const ShopConfig* identity = shop.Get();
    shop->Init(ScriptString(catalogue));
    shop->Init(ScriptString(catalogue));
    EXPECT_EQ(identity, shop.Get());
    EXPECT_EQ(0, shop->shopItems->Count()) << "no \"ShopItems\" wrapper: an empty list";
    ASSERT_EQ(1, shop->shopAccessories->Count()) << "one copy of each entry after two reads";
    EXPECT_EQ("lamp", ostrac::Utf8((*shop->shopAccessories)[0]->id));
    EXPECT_EQ(30, (*shop->shopAccessories)[0]->Price);
}

// Two ways to have no text end alike: appSecret has no element at all, and serverURL has an
// element with nothing in it. Both give a string object of length zero. This differs from the
// Language of a player profile, which stays null when its element is missing.
TEST(ConfigTables, AppConfigKeepsEmptyTextsForWhatTheDocumentLacks)
{
    Ref<AppConfig> app = New<AppConfig>();
    app->Init(ScriptString(std::string(kDeclaration) + "<AppConfig><appKey>key</appKey><serverURL /></AppConfig>"));
    EXPECT_EQ("key", ostrac::Utf8(app->appKey));
    // The reference is checked apart from its text, because the point is that a string object
    // exists and not merely that it prints as nothing.
    ASSERT_TRUE(app->appSecret) << "the empty text, not an absent one";
    EXPECT_EQ("", ostrac::Utf8(app->appSecret));
    ASSERT_TRUE(app->serverURL);
    EXPECT_EQ("", ostrac::Utf8(app->serverURL)) << "an empty element gives the empty text";
}

// The record is built in memory and compared as a whole document, so this case fixes the layout as
// well as the mapping: two spaces for each depth, plain newlines, attributes in the order id, exp,
// ability, addition, and no newline after the closing root tag. The list can be added to straight
// after New, with no Init before it.
TEST(ConfigTables, ALevelConfigEntryIsOneElementWithFourAttributes)
{
    Ref<LevelConfig> levels = New<LevelConfig>();
    Ref<CharacterLevel> level = New<CharacterLevel>();
    level->id = 2;
    level->exp = 150;
    level->ability = ScriptString("Speed");
    level->addition = 1;
    levels->levels->Add(level.Get());
    EXPECT_EQ(std::string(kDeclaration) + "<LevelConfig" + kNamespaces +
                  ">\n  <levels>\n    <level id=\"2\" exp=\"150\" ability=\"Speed\" addition=\"1\" />\n  </levels>\n"
                  "</LevelConfig>",
              ostrac::Utf8(levels->GetXML()));
}

// Each text is read into a float and then written again, and the written form need not equal the
// text read. "1.5E2" is 1.5 times 100, so it reads as 150 and is written "150" without an
// exponent. A leading plus sign and surrounding spaces are accepted on reading and gone on
// writing.
TEST(ConfigTables, FloatsReadAndWriteInTheSchemaForm)
{
    struct Case
    {
        const char* text;
        float value;
        const char* written;
    };
    const Case cases[] = {
        {"INF", INFINITY, "INF"}, {"-INF", -INFINITY, "-INF"}, {"NaN", NAN, "NaN"},           {"1.5E2", 150.0f, "150"},
        {"+0.1", 0.1f, "0.1"},    {" 2 ", 2.0f, "2"},          {"-0.001", -0.001f, "-0.001"},
    };
    for (const Case& c : cases)
    {
        Ref<NpcEventConfig> events = New<NpcEventConfig>();
        events->Init(ScriptString(std::string("<NpcEventConfig><ActionEvents><ActionEvent><StandOnArriveTime>") +
                                  c.text + "</StandOnArriveTime></ActionEvent></ActionEvents></NpcEventConfig>"));
        const float read = (*events->actionEventList)[0]->StandOnArriveTime;
        // NaN compares unequal to everything, itself included, so an equality check would fail
        // even on a correct read.
        if (std::isnan(c.value))
        {
            EXPECT_TRUE(std::isnan(read)) << c.text;
        }
        else
        {
            // The comparison is exact on purpose: the text must give the same float as the C++
            // literal, with no tolerance for a parser that rounds differently.
            EXPECT_EQ(c.value, read) << c.text;
        }
        // The shortest text is expected. The float nearest to 0.1 is slightly above it, yet "0.1"
        // must be written and not a longer row of digits.
        EXPECT_NE(std::string::npos, ostrac::Utf8(events->GetXML())
                                         .find(std::string("<StandOnArriveTime>") + c.written + "</StandOnArriveTime>"))
            << c.text;
    }
}

// A read either succeeds as a whole or changes nothing. The numbers in a message are line and
// column, both counted from 1, and a value that does not convert is reported at the name of its
// element, not at the value. In the "fast" case the second line has 7 characters of Items tag and
// 6 of Item tag, so the Speed tag opens at column 14 and its name begins at 15.
TEST(ConfigTables, BadDocumentsRaiseTheirPlaceAndLeaveTheRecordAsItWas)
{
    const std::string good =
        std::string(kDeclaration) + "<ItemConfig><Items><Item id=\"hat\"><Speed>2</Speed></Item></Items></ItemConfig>";
    struct Case
    {
        const char* name;
        std::string text;
        const char* message;
    };
    // 2147483648 is one more than the largest 32-bit signed integer, so it must be an error and
    // not wrap to a negative speed. The text without XML has nine characters and is reported just
    // past its end, at column 10. The empty text has no position at all, hence (0, 0).
    const Case cases[] = {
        {"another root", "<DialogConfig />", "There is an error in XML document (1, 2)."},
        {"a number that does not convert", "<ItemConfig>\n<Items><Item><Speed>fast</Speed></Item></Items></ItemConfig>",
         "There is an error in XML document (2, 15)."},
        {"an integer past 32 bits", "<ItemConfig><Items><Item><Speed>2147483648</Speed></Item></Items></ItemConfig>",
         "There is an error in XML document (1, 27)."},
        {"no XML", "Speed = 2", "There is an error in XML document (1, 10)."},
        {"an empty text", "", "There is an error in XML document (0, 0)."},
    };
    for (const Case& c : cases)
    {
        Ref<ItemConfig> items = New<ItemConfig>();
        items->Init(ScriptString(good));
        // Holding a reference keeps the old list alive, so a list made by the failed read could
        // not turn up at the same address and pass the pointer comparison below.
        const Ref<List<Item*>> before = items->Items;
        EXPECT_EQ(c.message, RaisedMessage([&] { items->Init(ScriptString(c.text)); })) << c.name;
        EXPECT_EQ(before.Get(), items->Items.Get()) << c.name;
        // The same list could still have been changed in place, so its entry is checked as well:
        // the hat keeps the speed of 2 from the good document.
        EXPECT_EQ(2, (*items->Items)[0]->Speed) << c.name;
    }
    Ref<NpcEventConfig> events = New<NpcEventConfig>();
    // The largest float is about 3.4e38, so 1e39 has no finite value and must raise instead of
    // turning into an infinity. Only the presence of a message is checked in these two cases, not
    // its wording.
    EXPECT_FALSE(RaisedMessage([&] {
                     events->Init(ScriptString("<NpcEventConfig><ActionEvents><ActionEvent><StandOnArriveTime>1e39"
                                               "</StandOnArriveTime></ActionEvent></ActionEvents></NpcEventConfig>"));
                 }).empty())
        << "a float past its range";
    // The schema form spells infinity as INF, as in the float cases above; the longer word is
    // refused like any other text that is not a number.
    EXPECT_FALSE(RaisedMessage([&] {
                     events->Init(ScriptString("<NpcEventConfig><ActionEvents><ActionEvent><StandOnArriveTime>Infinity"
                                               "</StandOnArriveTime></ActionEvent></ActionEvents></NpcEventConfig>"));
                 }).empty())
        << "an infinity not in the schema form";
}

// The limits are checked from just beyond them. The root encloses kMaxXmlDepth nested elements,
// which makes the nesting one deeper than that constant.
TEST(ConfigTables, DocumentsFromOutsideAreBounded)
{
    std::string deep = "<ItemConfig>";
    for (int i = 0; i < ostrac::kMaxXmlDepth; ++i)
        deep += "<x>";
    for (int i = 0; i < ostrac::kMaxXmlDepth; ++i)
        deep += "</x>";
    deep += "</ItemConfig>";
    Ref<ItemConfig> items = New<ItemConfig>();
    EXPECT_FALSE(RaisedMessage([&] { items->Init(ScriptString(deep)); }).empty()) << "nested deeper than the limit";

    std::string many = "<ItemConfig><Items>";
    // The comparison is "less than or equal", so this writes kMaxXmlListItems + 1 entries, the
    // smallest count over the limit.
    for (int i = 0; i <= ostrac::kMaxXmlListItems; ++i)
        many += "<Item />";
    many += "</Items></ItemConfig>";
    EXPECT_FALSE(RaisedMessage([&] { items->Init(ScriptString(many)); }).empty()) << "more items than the limit";

    // A document type declaration alone does not make the read fail: the item arrives, but the
    // entity's replacement text does not show up in its id. Entities that expand could make a
    // short document grow enormously. What the id holds instead is left open here.
    const std::string entity = "<!DOCTYPE ItemConfig [<!ENTITY a \"aaaaaaaa\">]><ItemConfig><Items><Item id=\"&a;\" />"
                               "</Items></ItemConfig>";
    items->Init(ScriptString(entity));
    ASSERT_EQ(1, items->Items->Count());
    EXPECT_EQ(std::string::npos, ostrac::Utf8((*items->Items)[0]->id).find("aaaaaaaa"))
        << "no entity of the document expands";
}

// Generation appends one shop item for each entry, going through the heads, bodies, shoes,
// accessories and items in that order. The bodies are empty on purpose: the shoes must then follow
// the head directly, without a gap.
TEST(ConfigTables, GeneratedCatalogueTakesEveryListInOrderOrNone)
{
    // The entries' scene objects are left out here (no engine runs): their
    // ids read as absent, and the kinds and prices show the order.
    auto entry = [](auto made, int32_t price) {
        // The list types are distinct, so a generic lambda fills in the two prices they have in
        // common. The reference is passed by value but still points to the same object. The jewel
        // price comes from integer division: 80 gives 8.
        made->price = price;
        made->jewelPrice = price / 10;
        return made;
    };
    Ref<List<HeadList*>> heads = List<HeadList*>::Create();
    heads->Add(entry(New<HeadList>(), 100).Get());
    Ref<List<BodyList*>> bodies = List<BodyList*>::Create();
    Ref<List<ShoesList*>> shoes = List<ShoesList*>::Create();
    shoes->Add(entry(New<ShoesList>(), 50).Get());
    Ref<List<AccList*>> accessories = List<AccList*>::Create();
    accessories->Add(entry(New<AccList>(), 70).Get());
    accessories->Add(entry(New<AccList>(), 80).Get());
    Ref<List<ShopItemList*>> items = List<ShopItemList*>::Create();

    Ref<ShopConfig> shop = New<ShopConfig>();
    // The missing list is the last argument and the first one already has an entry. A count of
    // zero afterwards means that a failed call leaves no head behind, even though heads come
    // first.
    EXPECT_EQ("Value cannot be null.\nParameter name: itemShopList", RaisedMessage([&] {
                  shop->GenerateEquipmentXML(heads.Get(), bodies.Get(), shoes.Get(), accessories.Get(), nullptr);
              }));
    EXPECT_EQ(0, shop->shopItems->Count()) << "an absent list appends nothing";

    shop->GenerateEquipmentXML(heads.Get(), bodies.Get(), shoes.Get(), accessories.Get(), items.Get());
    const struct
    {
        const char* type;
        int32_t price;
    } expected[] = {{"Head", 100}, {"Shoes", 50}, {"Acc", 70}, {"Acc", 80}};
    // One head, no bodies, one pair of shoes, two accessories and no items make four. The record
    // is the one from the failed call, so anything left over from that would show up here too.
    ASSERT_EQ(4, shop->shopItems->Count()) << "the empty item list adds none";
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(expected[i].type, ostrac::Utf8((*shop->shopItems)[i]->Type)) << i;
        EXPECT_EQ(expected[i].price, (*shop->shopItems)[i]->Price) << i;
        EXPECT_FALSE((*shop->shopItems)[i]->id) << i;
    }
    EXPECT_EQ(80, (*shop->shopItems)[3]->Price);
    EXPECT_EQ(8, (*shop->shopItems)[3]->JewelPrice);
}
}  // namespace bookstore
