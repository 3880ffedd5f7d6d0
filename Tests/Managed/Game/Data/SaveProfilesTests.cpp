// The save records through the real serializer: documents lacking a field
// or spelling a name otherwise, the wrapper and items that share a name,
// lists of several profiles and the elements an absent text leaves out.
#include <gtest/gtest.h>

#include <string>

#include "Managed/Game/Data/LocalizeData.h"
#include "Managed/Game/Data/SaveProfiles.h"
#include "Managed/Game/Shop/ShopCatalogue.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Tests/Support/ScriptStrings.h"

// Inside the game's namespace, so its names (and the script API it takes
// in) stay out of the other files compiled in the same batch.
namespace bookstore
{
// A missing element is not an error and does not disturb its neighbours: myJewel keeps its zero,
// and the special item that comes after the gap is still read with its attribute and its child
// element.
TEST(SaveProfiles, AShopProfileWithoutJewelsKeepsTheRest)
{
    Ref<ShopProfile> shop = New<ShopProfile>();
    shop->Init(ScriptString("<ShopProfile><myMoney>120</myMoney><myHappy>7</myHappy>"
                            "<SpecialItem><Special id=\"cake\"><HasTutorial>1</HasTutorial></Special></SpecialItem>"
                            "</ShopProfile>"));
    EXPECT_EQ(120, shop->myMoney);
    EXPECT_EQ(7, shop->myHappy);
    EXPECT_EQ(0, shop->myJewel);
    ASSERT_EQ(1, shop->specialItem->Count());
    EXPECT_EQ("cake", ostrac::Utf8((*shop->specialItem)[0]->id));
    EXPECT_EQ(1, (*shop->specialItem)[0]->HasTutorial);
}

// The name alone cannot tell the wrapper from an item, so the reader has to go by depth: the outer
// Equipment opens the list and the inner ones are its entries. Mixing them up would give a wrong
// count instead of two. The boots also lack Status and HasItem, which does not stop them from
// being read.
TEST(SaveProfiles, EquipmentItemsShareTheirWrappersNameBothWays)
{
    const std::string document = "<ShopProfile><Equipment><Equipment id=\"cap\"><Type>Head</Type><Status>1</Status>"
                                 "<HasItem>1</HasItem></Equipment><Equipment id=\"boots\"><Type>Shoes</Type>"
                                 "</Equipment></Equipment></ShopProfile>";
    Ref<ShopProfile> shop = New<ShopProfile>();
    shop->Init(ScriptString(document));
    ASSERT_EQ(2, shop->equipments->Count());
    EXPECT_EQ("boots", ostrac::Utf8((*shop->equipments)[1]->id));
    const std::string written = ostrac::Utf8(shop->GetXML());
    // The indentation in the search text shows the nesting: two spaces for the wrapper and four
    // for an item, with the id as an attribute and Type as the first child.
    EXPECT_NE(std::string::npos, written.find("  <Equipment>\n    <Equipment id=\"cap\">\n      <Type>Head</Type>"))
        << written;
    // The written text is read into a new record, so the values checked below can only come from
    // that text and not from the first read.
    Ref<ShopProfile> again = New<ShopProfile>();
    again->Init(ScriptString(written));
    ASSERT_EQ(2, again->equipments->Count());
    EXPECT_EQ(1, (*again->equipments)[0]->Status);
}

// Names must match in spelling and in case, and a mismatch is silent. With an unknown wrapper the
// list is simply empty. With "id" instead of "ID" the story still counts as an entry, but its id
// stays 0, so a misspelled save loads without an error and loses data.
TEST(SaveProfiles, StoriesReadOnlyUnderTheirExactNames)
{
    struct Case
    {
        const char* name;
        const char* document;
        int32_t stories;
        int32_t firstId;
    };
    const Case cases[] = {
        {"the shipped spelling",
         "<StoryProfile><Storys><Story ID=\"3\"><HasPass>1</HasPass></Story></Storys></StoryProfile>", 1, 3},
        {"the wrapper spelled otherwise", "<StoryProfile><Stories><Story ID=\"3\" /></Stories></StoryProfile>", 0, 0},
        {"the id in lower case", "<StoryProfile><Storys><Story id=\"3\" /></Storys></StoryProfile>", 1, 0},
    };
    for (const Case& c : cases)
    {
        Ref<StoryProfile> stories = New<StoryProfile>();
        stories->Init(ScriptString(c.document));
        ASSERT_EQ(c.stories, stories->storyList->Count()) << c.name;
        // The second case has no entry to look at, so its firstId is only a filler and is not
        // compared.
        if (c.stories > 0)
        {
            EXPECT_EQ(c.firstId, (*stories->storyList)[0]->id) << c.name;
        }
    }
}

// The second profile gives no Language, and the reference stays null; the first profile's "TH"
// does not carry over to it. Code that reads the language of a profile has to allow for null.
TEST(SaveProfiles, TwoProfilesAreKeptAndAnAbsentLanguageIsLeftOut)
{
    Ref<PlayerProfile> player = New<PlayerProfile>();
    player->Init(ScriptString("<PlayerProfile><Players><Profile><Level>4</Level><Language>TH</Language></Profile>"
                              "<Profile><Level>9</Level></Profile></Players></PlayerProfile>"));
    ASSERT_EQ(2, player->profile->Count());
    EXPECT_EQ(4, (*player->profile)[0]->Level);
    EXPECT_EQ("TH", ostrac::Utf8((*player->profile)[0]->Language));
    EXPECT_EQ(9, (*player->profile)[1]->Level);
    EXPECT_FALSE((*player->profile)[1]->Language);

    Ref<PlayerProfile> fresh = New<PlayerProfile>();
    // A new profile has zeros in its numbers and no language text. Zeros are written out as
    // elements, such as Sound with 0, but a null text gets no element at all, not even an empty
    // one.
    fresh->profile->Add(New<Profile>().Get());
    const std::string written = ostrac::Utf8(fresh->GetXML());
    EXPECT_EQ(std::string::npos, written.find("Language")) << written;
    EXPECT_LT(written.find("<Sound>0</Sound>"), written.find("<Speed>0</Speed>")) << "the 23 elements in order";
    EXPECT_LT(written.find("<ShowCheerLogin>0</ShowCheerLogin>"), written.find("<LevelMoney>0</LevelMoney>"));
}

// The constructor's arguments go to Name, Score, Star and Unlock in that order. Name is written as
// an attribute of Level and the other three as child elements, each indented two spaces deeper
// than the level itself. An achievement, in contrast, carries its id and its unlock state both as
// attributes.
TEST(SaveProfiles, LevelsAndAchievementsCarryTheirAttributes)
{
    Ref<LevelProfile> levels = New<LevelProfile>();
    levels->levelList->Add(New<Level>(2, 1500, 3, ScriptString("true")).Get());
    EXPECT_NE(std::string::npos, ostrac::Utf8(levels->GetXML())
                                     .find("<Level Name=\"2\">\n      <Score>1500</Score>\n"
                                           "      <Star>3</Star>\n      <Unlock>true</Unlock>"));
    Ref<AchievementProfile> achievements = New<AchievementProfile>();
    achievements->Init(ScriptString("<AchievementProfile><Achievements><Achievement id=\"first\" unlock=\"false\" />"
                                    "</Achievements></AchievementProfile>"));
    ASSERT_EQ(1, achievements->achievements->Count());
    // The unlock state is text and not a boolean: the string "false" is still a present string, so
    // code has to compare its contents and not just test whether it is there.
    EXPECT_EQ("false", ostrac::Utf8((*achievements->achievements)[0]->unlock));
}

// The heads and bodies have entries and the shoes are missing, so a version that appended while it
// checked would already have added two records before it raised. The five lists must all be there,
// though they may be empty, as the shoes and accessories are in the second call.
TEST(SaveProfiles, GeneratedEquipmentIsNotOwnedAndNeedsEveryList)
{
    Ref<List<HeadList*>> heads = List<HeadList*>::Create();
    heads->Add(New<HeadList>().Get());
    Ref<List<BodyList*>> bodies = List<BodyList*>::Create();
    bodies->Add(New<BodyList>().Get());
    Ref<List<ShoesList*>> shoes = List<ShoesList*>::Create();
    Ref<List<AccList*>> accessories = List<AccList*>::Create();
    Ref<List<ShopItemList*>> items = List<ShopItemList*>::Create();
    items->Add(New<ShopItemList>().Get());

    Ref<ShopProfile> shop = New<ShopProfile>();
    EXPECT_THROW(shop->GenerateEquipmentXML(heads.Get(), bodies.Get(), nullptr, accessories.Get(), items.Get()),
                 ostrac::ThrownException);
    EXPECT_EQ(0, shop->equipments->Count()) << "the lists before the absent one added nothing";
    shop->GenerateEquipmentXML(heads.Get(), bodies.Get(), shoes.Get(), accessories.Get(), items.Get());
    // One head, one body and one shop item make three, in the order of the arguments. The entry
    // from the item list gets the type "Shop".
    ASSERT_EQ(3, shop->equipments->Count());
    EXPECT_EQ("Head", ostrac::Utf8((*shop->equipments)[0]->Type));
    EXPECT_EQ("Body", ostrac::Utf8((*shop->equipments)[1]->Type));
    EXPECT_EQ("Shop", ostrac::Utf8((*shop->equipments)[2]->Type));
    EXPECT_EQ(0, (*shop->equipments)[2]->Status + (*shop->equipments)[2]->HasItem);
}

// A language without an element stays null in its entry while the other language is read, so a
// lookup must be ready for a missing translation.
TEST(SaveProfiles, ATextSheetEntryWithoutALanguageHasNoTextInIt)
{
    Ref<LocalizeData> sheet = New<LocalizeData>();
    sheet->Init(ScriptString("<LocalizeData><List><Text ID=\"Hello\"><TH>sawasdee</TH></Text></List></LocalizeData>"));
    ASSERT_EQ(1, sheet->textList->Count());
    EXPECT_FALSE((*sheet->textList)[0]->EN);
    EXPECT_EQ("sawasdee", ostrac::Utf8((*sheet->textList)[0]->TH));
    // The two forms of Init behave differently. The one without arguments adds a built-in sample
    // to whatever the list holds, so the entry read above stays at index 0 and the sample goes to
    // index 1.
    sheet->Init();
    ASSERT_EQ(2, sheet->textList->Count()) << "Init() appends the sample entry";
    EXPECT_EQ("welcome", ostrac::Utf8((*sheet->textList)[1]->ID));
    EXPECT_EQ("English", ostrac::Utf8((*sheet->textList)[1]->EN));
}
}  // namespace bookstore
