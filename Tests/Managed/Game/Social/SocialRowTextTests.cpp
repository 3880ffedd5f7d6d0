// What the social screens make of other players' text: the inbox's
// two-line names, the boards' cut names, a gift's delay, the graph's
// picture answers, and the share addresses' encoding.
#include <gtest/gtest.h>

#include <string>

#include "Managed/Game/Social/ProfilePictureAnswer.h"
#include "Managed/Game/Social/SocialAddresses.h"
#include "Managed/Game/Social/SocialRowText.h"
#include "Tests/Runtime/Bindings/BindingTestFixture.h"

namespace
{
using bookstore::ProfilePictureAnswer;
using ostrac::Ref;
using ostrac::String;

using SocialRowText = BindingTest;

std::string Lines(const char* name) { return ostrac::Utf8(bookstore::TwoLineName(String::Create(name))); }

TEST_F(SocialRowText, TheInboxSplitsAndCutsASendersName)
{
    // A part that is cut keeps seven letters and gains two dots, as Cornelius becomes Corneli...
    // with its own dots counted as two. Length alone does not decide: Rosenthal is cut at nine
    // characters, while Catherina-Wu keeps all twelve after the short Bo. The fifteen letters of
    // Evangelinamarie leave the second line empty, but the line break stays.
    const struct
    {
        const char* name;
        const char* shown;
    } cases[] = {
        {"Anna Smith", "Anna\nSmith"},
        {"Cornelius Baker", "Corneli..\nBaker"},
        {"Maximiliane Rosenthal", "Maximil..\nRosenth.."},
        {"Ann Bartholomew-Smith", "Ann\nBarthol.."},
        {"Bo Catherina-Wu", "Bo\nCatherina-Wu"},
        {"Evangelinamarie Li", "Evangel..\n"},
        {"Plato", "Plato\n"},
        {"", "\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, Lines(c.name)) << c.name;
    // A null name reads the same as an empty one.
    EXPECT_EQ("\n", ostrac::Utf8(bookstore::TwoLineName(nullptr)));
}

TEST_F(SocialRowText, ABoardNameIsCutToWhatARowShows)
{
    // The blank between the names stays even when the last name is empty.
    EXPECT_EQ("Ann ", ostrac::Utf8(bookstore::BoardRowName(String::Create("Ann"), String::Create(""))));
    EXPECT_EQ("Fay Tolliver", ostrac::Utf8(bookstore::BoardRowName(String::Create("Fay"), String::Create("Tolliver"))));
    // The joined name has 29 characters; 20 are kept, 11 for Bartholomew, the blank and 8 more,
    // and the two dots come on top.
    const std::string cut =
        ostrac::Utf8(bookstore::BoardRowName(String::Create("Bartholomew"), String::Create("Featherstonehaugh")));
    EXPECT_EQ(std::string("Bartholomew Feathers") + "..", cut);
    // A cut that would fall between the halves of a surrogate pair keeps the
    // pair out whole.
    const std::u16string wide = u"Nineteen-letters-x \U0001F600\U0001F600";
    // The text before the first emoji is 19 units long, so a cut at 20 would take just the first
    // half of its pair. The expected result stops at 19 and adds the dots.
    const Ref<String> named = String::CreateUtf16(wide.data(), static_cast<int32_t>(wide.size()));
    const Ref<String> shown = bookstore::BoardRowName(named, String::Create(""));
    const std::u16string units(shown->GetChars(), static_cast<size_t>(shown->GetLength()));
    EXPECT_EQ(u"Nineteen-letters-x ..", units);
}

TEST_F(SocialRowText, AGiftsDelayShowsAsMinutesAndSeconds)
{
    // Minutes are not folded into hours: 86399 seconds are 1439 minutes, or 86340 seconds, and 59
    // more. A negative delay shows as zero.
    const struct
    {
        int32_t seconds;
        const char* shown;
    } cases[] = {{75, "01:15"}, {0, "00:00"}, {59, "00:59"}, {3600, "60:00"}, {86399, "1439:59"}, {-4, "00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, bookstore::DelayText(c.seconds)) << c.seconds;
}

TEST_F(SocialRowText, OnlyAJsonFalseSilhouetteLeadsToTheDownload)
{
    // Only a real JSON boolean at data.is_silhouette counts. The text "false", the number 0, a
    // missing or misplaced key, an array in place of an object and a document cut short are all
    // unreadable, not taken as false.
    const struct
    {
        const char* answer;
        ProfilePictureAnswer read;
    } cases[] = {
        {R"({"data": {"is_silhouette": false, "url": "x"}})", ProfilePictureAnswer::OwnPicture},
        {R"({"data": {"is_silhouette": true}})", ProfilePictureAnswer::Silhouette},
        {R"({"data": {"is_silhouette": "false"}})", ProfilePictureAnswer::Unreadable},
        {R"({"data": {"is_silhouette": 0}})", ProfilePictureAnswer::Unreadable},
        {R"({"data": {}})", ProfilePictureAnswer::Unreadable},
        {R"({"data": [false]})", ProfilePictureAnswer::Unreadable},
        {R"({"is_silhouette": false})", ProfilePictureAnswer::Unreadable},
        {R"([{"data": {"is_silhouette": false}}])", ProfilePictureAnswer::Unreadable},
        {"<html>Not found</html>", ProfilePictureAnswer::Unreadable},
        {R"({"data": {"is_silhouette": false})", ProfilePictureAnswer::Unreadable},
        {"", ProfilePictureAnswer::Unreadable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.read, bookstore::ReadProfilePictureAnswer(c.answer)) << c.answer;
}

TEST_F(SocialRowText, QueryValuesArePercentEncodedAndTheFixedPartsKept)
{
    EXPECT_EQ("AZaz09-._~", bookstore::PercentEncoded("AZaz09-._~"));
    // A blank becomes %20 rather than a plus, and a real plus and percent sign are encoded too, so
    // the value can be read back without doubt.
    EXPECT_EQ("a%20b%26c%23d%3De%2Bf%25%3F%2F", bookstore::PercentEncoded("a b&c#d=e+f%?/"));
    // Encoding goes byte by byte over the UTF-8 text, so the one letter é gives two escapes.
    EXPECT_EQ("caf%C3%A9", bookstore::PercentEncoded("caf\xC3\xA9"));
    EXPECT_EQ(
        "https://share.test/share?text=Hi%20%26%20bye&hashtags=Pellmora",
        bookstore::AddressWithQuery("https://share.test/share", {{"text", "Hi & bye"}, {"hashtags", "Pellmora"}}));
    // With no pairs the address comes back as it was, without a question mark.
    EXPECT_EQ("https://share.test/", bookstore::AddressWithQuery("https://share.test/", {}));
}

TEST_F(SocialRowText, OnlyWebAddressesWithoutBlanksAreOpened)
{
    // Every case is a refusal, by scheme, by a blank or line break, or for being empty, so the
    // test expects no address to be opened.
    const struct
    {
        const char* address;
        bool opened;
    } cases[] = {
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://share.test/a b", false},
        {"https://share.test/a\nb", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        // Cleared for each case, so the message found below belongs to this address and not to an
        // earlier one.
        m_Log.Clear();
        EXPECT_EQ(c.opened, bookstore::OpenCheckedAddress(c.address, "Share")) << c.address;
        EXPECT_TRUE(m_Log.Contains("Share: the address")) << c.address;
    }
}
}  // namespace
