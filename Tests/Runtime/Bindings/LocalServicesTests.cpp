// This machine's service fixtures: the social one turned on by the
// environment's "1" only, the ad networks' read from the ad folder's
// manifest, both from JSON text, where text that is no JSON object leaves
// its SDK without a fixture and says so.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>

#include "BindingTestFixture.h"
#include "Managed/AdNetworks/AdNetworkFixture.h"
#include "Managed/Framework/LocalServices.h"
#include "Platform/AdKit/AdKitInventory.h"
#include "Platform/AdKit/Bindings/LocalServicesBindings.h"

namespace
{
using Tollfen::LocalServices;

// The environment variable, the ad folder and the current fixture belong to the whole process, so
// the destructor puts all three back for the tests that follow.
class LocalServicesTest : public BindingTest
{
protected:
    ~LocalServicesTest() override
    {
        unsetenv(kLocalServicesVariable);
        // The folder is unset before it is deleted. Tests that never wrote a manifest have no
        // folder, and remove_all accepts that.
        AdKitSetFolder("");
        AdNetworks::AdNetworkFixture::ResetForTests();
        std::filesystem::remove_all(m_Folder);
    }

    // An ad folder whose manifest is the text.
    void SetAdManifest(const std::string& manifest)
    {
        std::filesystem::create_directories(m_Folder);
        // The temporary stream closes at the end of the statement, so the manifest is complete on
        // disk before the folder is set. A later call replaces the text.
        std::ofstream(m_Folder / kAdKitManifestName) << manifest;
        AdKitSetFolder(m_Folder.string());
    }

    // The process id keeps test programs that run at the same time out of each other's folder.
    const std::filesystem::path m_Folder =
        std::filesystem::path(::testing::TempDir()) / ("pellmora-ad-networks-" + std::to_string(getpid()));
};

// The ad networks answer what the ad folder configures, whether or not the
// social fixture is turned on; a manifest without a networks object
// configures none.
TEST_F(LocalServicesTest, TheAdNetworksAnswerTheAdFoldersNetworksEntry)
{
    const struct
    {
        const char* manifest;  // null: no ad folder
        bool fixture;
        bool chartboostVideo;
    } cases[] = {
        {nullptr, false, false},
        {R"({"interstitial": {"image": "a.png"}})", false, false},
        {R"({"networks": [true]})", false, false},
        {R"({"networks": {"chartboostVideo": true}})", true, true},
        {R"({"networks": {}})", true, false},
    };
    for (const auto& c : cases)
    {
        // Drops the previous case's fixture, which could otherwise answer for a case that should
        // have none.
        AdNetworks::AdNetworkFixture::ResetForTests();
        if (c.manifest != nullptr)
            SetAdManifest(c.manifest);
        else
            AdKitSetFolder("");
        LocalServices::ApplyFixtures();
        AdNetworks::AdNetworkFixture* fixture = AdNetworks::AdNetworkFixture::Current();
        EXPECT_EQ(c.fixture, fixture != nullptr) << (c.manifest != nullptr ? c.manifest : "(no folder)");
        if (fixture != nullptr)
        {
            EXPECT_EQ(c.chartboostVideo, fixture->chartboostVideo) << c.manifest;
        }
    }
    // Only the array [true] is reported. A manifest without "networks", or no folder at all, is an
    // ordinary setup and logs nothing.
    EXPECT_EQ(1u, m_Log.Count("\"networks\" is not a JSON object"));
}

TEST_F(LocalServicesTest, OnlyTheValueOneTurnsTheFixturesOn)
{
    // "11" shows that the whole value is compared and not just its first character, and the empty
    // text shows that being set is not enough.
    const struct
    {
        const char* value;  // null: unset
        bool enabled;
    } cases[] = {{nullptr, false}, {"1", true}, {"0", false}, {"yes", false}, {"", false}, {"11", false}};
    for (const auto& c : cases)
    {
        // The variable changes between calls in one process, so isEnabled has to read it anew each
        // time.
        if (c.value != nullptr)
            setenv(kLocalServicesVariable, c.value, 1);
        else
            unsetenv(kLocalServicesVariable);
        EXPECT_EQ(c.enabled, LocalServices::isEnabled()) << (c.value != nullptr ? c.value : "(unset)");
    }
}

TEST_F(LocalServicesTest, TextThatIsNoJsonObjectGivesNoFixture)
{
    // Nothing at all, JSON of three other kinds, and an object cut off in the middle of a value.
    for (const char* text : {"", "[true]", "\"chartboostVideo\"", "{\"chartboostVideo\": tru", "null"})
    {
        // The log collects over the whole loop, so each text is measured from the count before it:
        // one message from each of the two calls makes + 2.
        const size_t before = m_Log.Count("fixture is no JSON object");
        EXPECT_FALSE(LocalServices::AdsFixtureFrom(text)) << text;
        EXPECT_FALSE(LocalServices::SocialFixtureFrom(text)) << text;
        EXPECT_EQ(before + 2, m_Log.Count("fixture is no JSON object")) << text;
    }
}

TEST_F(LocalServicesTest, TheFixturesTakeTheirAnswersAndFlagsAndKeepTheRestAtTheirStartValues)
{
    // Mixes flags, a number, a text and a flag of the wrong kind. moxelSupported is left out on
    // purpose, to read its start value below.
    const auto ads = LocalServices::AdsFixtureFrom(
        R"({"chartboostVideo": true, "moxelResult": 1, "adColonyShown": false, "admobInterstitial": "yes",
            "chartboostMoreApps": "https://apps.example/more"})");
    // Ends the test here when there is no fixture, since the lines below dereference it.
    ASSERT_TRUE(ads);
    EXPECT_TRUE(ads->chartboostVideo);
    EXPECT_EQ("https://apps.example/more", ads->chartboostMoreApps);
    EXPECT_EQ(1, ads->moxelResult);
    EXPECT_FALSE(ads->adColonyShown);
    EXPECT_FALSE(ads->admobInterstitial) << "a flag that is no boolean keeps its start value";
    EXPECT_TRUE(ads->moxelSupported);

    // An answer takes three forms here: an object with "error" fails with that text, a string
    // succeeds with it, and the number 5 is neither.
    const auto social = LocalServices::SocialFixtureFrom(
        R"({"userId": "u1", "login": {"error": "refused"}, "graph": {"/me": "{}", "/x": {"error": "down"}}, "feed": 5})");
    ASSERT_TRUE(social);
    EXPECT_EQ("u1", social->userId);
    EXPECT_EQ("refused", social->login.error);
    // Checked before the lookups, because operator[] on a map would add a missing path and hide
    // its absence.
    ASSERT_EQ(2u, social->graph.size());
    EXPECT_EQ("{}", social->graph["/me"].text);
    EXPECT_EQ("down", social->graph["/x"].error);
    EXPECT_EQ("", social->feed.error) << "an answer of another kind is an empty success";
    EXPECT_EQ("", social->feed.text);
}
}  // namespace
