// This machine's service fixtures: turned on by the environment's "1" only,
// and read from JSON text, where text that is no JSON object leaves its SDK
// without a fixture and says so.
#include <gtest/gtest.h>

#include <cstdlib>

#include "BindingTestFixture.h"
#include "Managed/Framework/LocalServices.h"
#include "Runtime/Bindings/BindingGroups.h"

namespace
{
using Tollfen::LocalServices;

class LocalServicesTest : public BindingTest
{
protected:
    ~LocalServicesTest() override { unsetenv(kLocalServicesVariable); }
};

TEST_F(LocalServicesTest, OnlyTheValueOneTurnsTheFixturesOn)
{
    const struct
    {
        const char* value;  // null: unset
        bool enabled;
    } cases[] = {{nullptr, false}, {"1", true}, {"0", false}, {"yes", false}, {"", false}, {"11", false}};
    for (const auto& c : cases)
    {
        if (c.value != nullptr)
            setenv(kLocalServicesVariable, c.value, 1);
        else
            unsetenv(kLocalServicesVariable);
        EXPECT_EQ(c.enabled, LocalServices::isEnabled()) << (c.value != nullptr ? c.value : "(unset)");
    }
}

TEST_F(LocalServicesTest, TextThatIsNoJsonObjectGivesNoFixture)
{
    for (const char* text : {"", "[true]", "\"chartboostVideo\"", "{\"chartboostVideo\": tru", "null"})
    {
        const size_t before = m_Log.Count("fixture is no JSON object");
        EXPECT_FALSE(LocalServices::AdsFixtureFrom(text)) << text;
        EXPECT_FALSE(LocalServices::SocialFixtureFrom(text)) << text;
        EXPECT_EQ(before + 2, m_Log.Count("fixture is no JSON object")) << text;
    }
}

TEST_F(LocalServicesTest, TheFixturesTakeTheirAnswersAndFlagsAndKeepTheRestAtTheirStartValues)
{
    const auto ads = LocalServices::AdsFixtureFrom(
        R"({"chartboostVideo": true, "moxelResult": 1, "adColonyShown": false, "admobInterstitial": "yes"})");
    ASSERT_TRUE(ads);
    EXPECT_TRUE(ads->chartboostVideo);
    EXPECT_EQ(1, ads->moxelResult);
    EXPECT_FALSE(ads->adColonyShown);
    EXPECT_FALSE(ads->admobInterstitial) << "a flag that is no boolean keeps its start value";
    EXPECT_TRUE(ads->moxelSupported);

    const auto social = LocalServices::SocialFixtureFrom(
        R"({"userId": "u1", "login": {"error": "refused"}, "graph": {"/me": "{}", "/x": {"error": "down"}}, "feed": 5})");
    ASSERT_TRUE(social);
    EXPECT_EQ("u1", social->userId);
    EXPECT_EQ("refused", social->login.error);
    ASSERT_EQ(2u, social->graph.size());
    EXPECT_EQ("{}", social->graph["/me"].text);
    EXPECT_EQ("down", social->graph["/x"].error);
    EXPECT_EQ("", social->feed.error) << "an answer of another kind is an empty success";
    EXPECT_EQ("", social->feed.text);
}
}  // namespace
