// The service framework's bootstrap on the engine: the service objects
// under their root, a start that fails part-way and its retry reusing what
// it made, a second start doing nothing, and the application-opened event
// in the backend's local store.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "BindingTestFixture.h"
#include "Managed/AdNetworks/AdColony.h"
#include "Managed/AdNetworks/Chartboost.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Facebook/FB.h"
#include "Managed/Framework/Ad.h"
#include "Managed/Framework/ConfigRecords.h"
#include "Managed/Framework/FacebookSocial.h"
#include "Managed/Framework/Local.h"
#include "Managed/Framework/PrivateSocial.h"
#include "Managed/Framework/Push.h"
#include "Managed/Framework/ServiceComponents.h"
#include "Managed/Framework/SocialSetting.h"
#include "Managed/Framework/TF.h"
#include "Managed/Parse/ParseClient.h"
#include "Managed/PushService/PushService.h"
#include "Platform/Backend/BackendClient.h"
#include "Platform/Backend/Bindings/ParseBindings.h"
#include "Platform/Host/PluginMessageQueue.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/FileSystem/StandardFolders.h"
#include "Runtime/Player/LoadedSceneRecord.h"
#include "Tests/Platform/Host/TemporaryPrefsStore.h"
#include "Tests/Support/BackendEventRows.h"
#include "Tests/Support/ScriptStrings.h"

namespace
{
using MoxelEngine::GameObject;
using ostrac::Ref;
using ostrac::String;

// An upper bound for the wait on the event's row. The loop ends as soon as the row appears, so a
// passing run seldom takes this long.
constexpr auto kEventBound = std::chrono::seconds(10);

// Gives an empty reference when no such object exists, which the tests use as a yes-or-no answer.
Ref<GameObject> Named(const char* name) { return GameObject::Find(String::Create(name)); }

// A start leaves named objects and static state behind, so the fixture gives each test its own
// preferences and documents folder and afterwards takes apart what the start made.
class FrameworkBootstrapTest : public BindingTest
{
protected:
    FrameworkBootstrapTest()
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        documents = std::filesystem::path(testing::TempDir()) / ("tollfen-documents-" + std::to_string(getpid()));
        SetDocumentsFolderPath(documents.c_str());
    }
    ~FrameworkBootstrapTest() override
    {
        // The root outlives scene loads, so the fixture removes it itself.
        for (const char* name : {"Tollfen", "TollfenObject", "ParseObject", "Chartboost", "AdColony",
                                 "FacebookGameObject", PushNotifications::PushServiceReceiver::kGameObjectName})
        {
            // Destroyed at once and not at the end of a frame, so a later lookup by name cannot
            // find it. The root takes its children with it; the other names catch objects that a
            // start left outside the root.
            if (Ref<GameObject> left = Named(name))
                MoxelEngine::Object::DestroyImmediate(left);
        }
        // The start asks the push service for the player id, which comes as
        // a plugin message: a later test's frame would deliver it, and the
        // push tests would find an id nobody asked them for.
        GetPluginMessageQueue().Clear();
        Tollfen::Push::ResetForTests();
        PushNotifications::PushService::ResetForTests();
        // The start hands the ad networks their delegates: a later ad test
        // would hear every video close twice.
        Tollfen::Ad::ResetForTests();
        ChartboostSDK::Chartboost::ResetForTests();
        AdColony::ResetForTests();
        Tollfen::Local::ResetForTests();
        Tollfen::SocialSetting::ResetForTests();
        Tollfen::Social::ResetForTests();
        Facebook::FB::ResetForTests();
        // The client closes before the folder is unset and deleted, so it is no longer at work
        // when its files may disappear.
        CloseParseClient();
        SetDocumentsFolderPath(nullptr);
        std::filesystem::remove_all(documents);
    }

    // The four configuration records saved as preferences, as a device that ran before has them.
    void SaveConfigPreferences()
    {
        Ref<Tollfen::CloudConfig> cloud = ostrac::New<Tollfen::CloudConfig>();
        // The one value set by hand. The test later looks for it on the Parse initializer, which
        // proves that the saved record was read and passed on.
        cloud->ApplicationID = String::Create("local-placeholder");
        MoxelEngine::PlayerPrefs::SetString(String::Create("CloudConfig"), cloud->GetXML());
        MoxelEngine::PlayerPrefs::SetString(String::Create("AdConfig"), ostrac::New<Tollfen::AdConfig>()->GetXML());
        MoxelEngine::PlayerPrefs::SetString(String::Create("PushConfig"), ostrac::New<Tollfen::PushConfig>()->GetXML());
        MoxelEngine::PlayerPrefs::SetString(String::Create("SocialConfig"),
                                            ostrac::New<Tollfen::SocialConfig>()->GetXML());
        // And a record of every profile class the program registers, at its start values.
        Tollfen::Local::ProfileStore profiles;
        Ref<ostrac::List<Tollfen::MarlProfile*>> records = profiles.Objects();
        for (int32_t i = 0; i < records->Count(); ++i)
            MoxelEngine::PlayerPrefs::SetString(
                String::Create(Tollfen::PirogStore::StoreKey((*records)[i]->GetClass()).c_str()),
                (*records)[i]->GetXML());
    }

    // A member, so it is in place before the constructor body runs and goes away only after the
    // destructor body. The resets there still work on the temporary preferences and not on the
    // real ones.
    TemporaryPrefsStore prefs;
    std::filesystem::path documents;
};

TEST_F(FrameworkBootstrapTest, AFailedStartIsRetriedWithItsObjectsAndASecondStartMakesNothing)
{
    ASSERT_FALSE(Tollfen::TF::IsInit());
    // The temporary preferences hold no records yet, so the start raises at the configuration
    // load, after it has already made its first object.
    EXPECT_NE(kNothingRaised, RaisedBy([] { Tollfen::TF::Init(); })) << "no configuration record to load";
    EXPECT_FALSE(Tollfen::TF::IsInit());
    // Kept to compare with the object found after the retry: the same name alone would not show
    // that it was reused.
    Ref<GameObject> firstServices = Named("TollfenObject");
    ASSERT_TRUE(firstServices);
    EXPECT_FALSE(Named("ParseObject")) << "nothing after the configuration load ran";

    // Supplies what the first start lacked. Nothing is reset in between, so the second call has to
    // cope with what the failed one left.
    SaveConfigPreferences();
    EXPECT_EQ(kNothingRaised, RaisedBy([] { Tollfen::TF::Init(); }));
    ASSERT_TRUE(Tollfen::TF::IsInit());
    Ref<GameObject> root = Named("Tollfen");
    ASSERT_TRUE(root);
    // An assertion, because the loop below reads four children by index. A retry that made a
    // second services object would show up here as a fifth.
    ASSERT_EQ(4, root->transform()->childCount());
    const char* children[] = {"TollfenObject", "ParseObject", "Chartboost", "AdColony"};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(children[i], Utf8Text(root->transform()->GetChild(i)->gameObject()->name())) << i;
    EXPECT_EQ(firstServices.Get(), root->transform()->GetChild(0)->gameObject().Get()) << "the retry reused it";
    // The record lists objects by instance id, so the root is looked up by its id and not by its
    // name.
    const auto& kept = GetLoadedSceneRecord().m_DontDestroyOnLoad;
    EXPECT_NE(kept.end(), std::find(kept.begin(), kept.end(), root->GetInstanceID()))
        << "the root outlives scene loads";
    EXPECT_TRUE(firstServices->GetComponent<Tollfen::ParseCloud>());
    EXPECT_TRUE(firstServices->GetComponent<Tollfen::FacebookSocial>()) << "the social controllers";
    EXPECT_TRUE(firstServices->GetComponent<Tollfen::PrivateSocial>());
    Ref<Parse::ParseInitializeBehaviour> initializer =
        Named("ParseObject")->GetComponent<Parse::ParseInitializeBehaviour>();
    ASSERT_TRUE(initializer);
    EXPECT_EQ("local-placeholder", Utf8Text(initializer->applicationID));

    // A start after a successful one must neither add children nor make a second root.
    Tollfen::TF::Init();
    EXPECT_EQ(4, root->transform()->childCount());
    EXPECT_EQ(root.Get(), Named("Tollfen").Get());

    const std::filesystem::path database =
        std::filesystem::path(GetPersistentDataPath()) / BackendClient::kLocalDatabaseName;
    // The row may be written some time after the start returns, so the test polls every 10
    // milliseconds. The steady clock keeps the bound valid if the system time changes.
    const auto deadline = std::chrono::steady_clock::now() + kEventBound;
    while (CountEventRows(database, "AppOpened") < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Exactly one: this fails on a timeout, which leaves 0, and also when the failed start or the
    // repeated one has stored an event of its own by now.
    EXPECT_EQ(1, CountEventRows(database, "AppOpened"));
}
TEST_F(FrameworkBootstrapTest, WithoutItsSettingsAssetTheGameUsesSocialNetworking)
{
    // Drops settings kept from earlier use, so that the next call has to build them again.
    Tollfen::SocialSetting::ResetForTests();
    Ref<Tollfen::SocialSetting> settings = Tollfen::SocialSetting::Instance();
    ASSERT_TRUE(settings) << "made with the start values when the resources hold no \"Marl/Social\"";
    EXPECT_TRUE(Tollfen::SocialSetting::IsUseSocial());
    EXPECT_EQ(3600, settings->_sendGiftDelay);
    EXPECT_EQ("Come play this great game!", Utf8Text(settings->_inviteMessage));
    ASSERT_EQ(2, settings->_captionLabels.Length());
    EXPECT_EQ("Caption", Utf8Text(settings->_captionLabels[1]));
    Tollfen::SocialSetting::SetIsUseSocial(false);
    // The change below is read from this same kept object. An instance made anew on each call
    // would go back to its start value and report true again.
    EXPECT_EQ(settings.Get(), Tollfen::SocialSetting::Instance().Get()) << "kept for the run";
    EXPECT_FALSE(Tollfen::SocialSetting::IsUseSocial());
}
}  // namespace
