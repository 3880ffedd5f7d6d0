// Game events and their provider: the backend's analytics gets the name and
// every dimension in order, none for no dimensions; the social network's
// app events drop the event while its SDK is not initialised.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Managed/Framework/Analytic.h"
#include "Tests/Managed/Framework/FrameworkStandIns.h"

namespace
{
using ostrac::Ref;
using ostrac::String;
using Tollfen::Analytic;
using Dimensions = std::vector<std::pair<std::string, std::string>>;

// Derives from the shared fixture, so each test starts with a fresh device and an empty list of
// tracked events.
class AnalyticTest : public testing::Test, protected FrameworkTestBase
{
protected:
    // The chosen provider is static and outlives a test, so it goes back to Facebook here. Without
    // this the default check below would see Parse if it ran after the first test.
    ~AnalyticTest() override { Analytic::SelectProvider(Analytic::Provider::Facebook); }
};

TEST_F(AnalyticTest, TheBackendProviderSendsTheNameAndEveryDimensionInOrder)
{
    Analytic::SelectProvider(Analytic::Provider::Parse);
    EXPECT_EQ(Analytic::Provider::Parse, Analytic::CurrentProvider());
    Ref<Analytic::Dimensions> dimensions = Analytic::Dimensions::Create();
    dimensions->set_Item(String::Create("shelf"), String::Create("poetry"));
    dimensions->set_Item(String::Create("price"), String::Create("12.5"));
    // Setting "shelf" a second time replaces "poetry" but keeps the key's first place, so the
    // expected order is shelf=novels, then price=12.5.
    dimensions->set_Item(String::Create("shelf"), String::Create("novels"));
    Analytic::LogEvent(String::Create("BookSold"), dimensions);
    Analytic::LogEvent(String::Create("ShopOpened"), nullptr);

    ASSERT_EQ(2u, device.trackedEvents.size());
    EXPECT_EQ("BookSold", device.trackedEvents[0].name);
    EXPECT_EQ((Dimensions{{"shelf", "novels"}, {"price", "12.5"}}), device.trackedEvents[0].dimensions);
    EXPECT_EQ("ShopOpened", device.trackedEvents[1].name);
    EXPECT_TRUE(device.trackedEvents[1].dimensions.empty()) << "no dimensions, no parameters";
}

TEST_F(AnalyticTest, TheSocialProviderIsTheDefaultAndDropsEventsBeforeItsSdkStarts)
{
    EXPECT_EQ(Analytic::Provider::Facebook, Analytic::CurrentProvider());
    Analytic::LogEvent(String::Create("BookSold"), Analytic::Dimensions::Create());
    // The cast gives a provider value other than the two used here. The event logged under it must
    // not reach the backend either.
    Analytic::SelectProvider(static_cast<Analytic::Provider>(7));
    Analytic::LogEvent(String::Create("BookSold"), nullptr);
    // The device records an event when the backend's tracking call runs, so an empty list shows
    // that neither event was sent there.
    EXPECT_TRUE(device.trackedEvents.empty());
}
}  // namespace
