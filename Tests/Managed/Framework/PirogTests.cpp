// The keyed-object store: keys, enumeration, change codes, and where records
// are read from and written to on each platform family.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Managed/Framework/ConfigRecords.h"
#include "Managed/Framework/FrameworkAssembly.h"
#include "Managed/Framework/Local.h"
#include "Managed/Framework/Pirog.h"
#include "Managed/Framework/Platform.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Tests/Managed/Framework/FrameworkStandIns.h"
#include "Tests/Support/LogCapture.h"

namespace StoreKeyTest
{
// Record classes outside the framework's namespace: their keys, and that no
// framework store takes them.
class Dotted : public Tollfen::MarlConfig
{
};
class Bare : public Tollfen::MarlConfig
{
};
}  // namespace StoreKeyTest

// The script name is Tollfen.Extra.Dotted, whatever the C++ namespace; keys are made from this
// name.
OSTRAC_CLASS(StoreKeyTest::Dotted, Tollfen::MarlConfig, "Tollfen.dll", "Tollfen.Extra", "Dotted") {}
// An empty script namespace, so the full name is just "Bare" and has no first part to drop.
OSTRAC_CLASS(StoreKeyTest::Bare, Tollfen::MarlConfig, "Tollfen.dll", "", "Bare") {}

namespace
{
using ostrac::ClassOf;
using ostrac::Ref;
using ostrac::String;
using namespace Tollfen;
using MoxelEngine::RuntimePlatform;

// A resource path is the store's resource folder, a slash and the record's key.
constexpr char kCloudResource[] = "Pirog/CloudConfig";

// The cloud record as another tool wrote it: other spacing and attribute order.
constexpr char kHandWrittenCloud[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CloudConfig xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n\t<ApplicationID>shipped-id</ApplicationID>"
    "<DotNetKey>shipped-key</DotNetKey>\n</CloudConfig>\n";

// The text the store itself writes for a cloud record with these values.
std::string ProducedCloud(const char* id, const char* key)
{
    // Goes through the record's own GetXML, so comparisons with stored text are exact to the
    // character.
    Ref<CloudConfig> record = ostrac::New<CloudConfig>();
    record->ApplicationID = String::Create(id);
    record->DotNetKey = String::Create(key);
    return ostrac::Utf8(record->GetXML());
}

// Every configuration resource, as the store writes it.
void ShipAllConfigs(FrameworkDevice& device)
{
    // Load stops with an exception at the first missing resource, so a test that wants a complete
    // load needs all four.
    device.resources["Pirog/AdConfig"] = ostrac::Utf8(ostrac::New<AdConfig>()->GetXML());
    device.resources[kCloudResource] = ProducedCloud("shipped-id", "shipped-key");
    device.resources["Pirog/PushConfig"] = ostrac::Utf8(ostrac::New<PushConfig>()->GetXML());
    device.resources["Pirog/SocialConfig"] = ostrac::Utf8(ostrac::New<SocialConfig>()->GetXML());
}

class PirogTest : public testing::Test, protected FrameworkTestBase
{
protected:
    Ref<CloudConfig> Cloud(const Pirog<MarlConfig>& store)
    {
        // The store hands records out as MarlConfig; the cast gives access to the cloud fields.
        // The result refers to the store's own record, so changes made through it are what Save
        // sees.
        return ostrac::CastTo<CloudConfig>(store.Get(ClassOf<CloudConfig>()));
    }
};

TEST_F(PirogTest, TheKeyIsTheFullClassNameLessItsFirstPart)
{
    EXPECT_EQ("CloudConfig", PirogStore::StoreKey(ClassOf<CloudConfig>()));
    // Only the part up to the first dot goes: Tollfen.Extra.Dotted becomes Extra.Dotted, and Bare,
    // with no dot, stays whole.
    EXPECT_EQ("Extra.Dotted", PirogStore::StoreKey(ClassOf<StoreKeyTest::Dotted>()));
    EXPECT_EQ("Bare", PirogStore::StoreKey(ClassOf<StoreKeyTest::Bare>()));
}

TEST_F(PirogTest, TheConfigurationStoreHoldsTheFourRecordsInDeclarationOrder)
{
    Pirog<MarlConfig> store;
    Ref<ostrac::List<MarlConfig*>> objects = store.Objects();
    // Dotted and Bare also derive from MarlConfig and name the same assembly, yet the store holds
    // just the framework's four.
    ASSERT_EQ(4, store.ObjectCount());
    const char* expected[] = {"AdConfig", "CloudConfig", "PushConfig", "SocialConfig"};
    // The order matters beyond display, because loading follows it and stops at the first failure.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_STREQ(expected[i], (*objects)[i]->GetClass()->GetName()) << i;
    EXPECT_EQ("/documents/PirogData", store.dataPath());
    EXPECT_EQ("Pirog", store.resourcePath());
}

TEST_F(PirogTest, GetFindsByFullNameAndObjectsIsACopy)
{
    Pirog<MarlConfig> store;
    EXPECT_TRUE(store.Get(ClassOf<SocialConfig>()));
    // A class the store does not hold gives an empty reference and no exception. AdPlatform is a
    // part of AdConfig, not a record in its own right.
    EXPECT_FALSE(store.Get(ClassOf<StoreKeyTest::Dotted>()));
    EXPECT_FALSE(store.Get(ClassOf<AdPlatform>()));
    Ref<ostrac::List<MarlConfig*>> copy = store.Objects();
    copy->Clear();
    EXPECT_EQ(4, store.ObjectCount());
    EXPECT_EQ(4, store.Objects()->Count());
}

TEST_F(PirogTest, ADeviceReadsTheResourceUntilAPreferenceIsSaved)
{
    ShipAllConfigs(device);
    Pirog<MarlConfig> store;
    store.Load();
    EXPECT_EQ("shipped-id", ostrac::Utf8(Cloud(store)->ApplicationID));

    // The change makes the record's text differ from the text it was read from; without it Write
    // would find nothing to save.
    Cloud(store)->ApplicationID = String::Create("saved-id");
    store.Write(Cloud(store).Get());
    ASSERT_EQ(1u, device.preferences.count("CloudConfig"));
    // Changed after the save, so the second store would show "changed-resource" if it still read
    // the resource.
    device.resources[kCloudResource] = ProducedCloud("changed-resource", "");

    Pirog<MarlConfig> later;
    later.Load();
    EXPECT_EQ("saved-id", ostrac::Utf8(Cloud(later)->ApplicationID));
}

// Reading sets the change code to the hash of the text read. Saving serializes the record again,
// gets the same text and the same code, and so writes nothing.
TEST_F(PirogTest, AWriteRightAfterReadingProducedTextWritesAndLogsNothing)
{
    ShipAllConfigs(device);
    Pirog<MarlConfig> store;
    store.Load();
    // Opened after the load, so it captures only what saving logs.
    LogCapture log;
    store.Save();
    EXPECT_EQ(0, device.preferenceWrites);
    EXPECT_FALSE(log.Contains("is touched"));
}

TEST_F(PirogTest, HandWrittenTextIsRewrittenOnceInTheSerializersForm)
{
    ShipAllConfigs(device);
    // Same values in another layout, so the code of the text read differs from the code of the
    // text the store would write. The first save sees a touched record and rewrites it, which
    // brings the code up to date; the second finds it unchanged. The other three records are in
    // the store's own form, hence one write in all.
    device.resources[kCloudResource] = kHandWrittenCloud;
    Pirog<MarlConfig> store;
    store.Load();
    LogCapture log;
    store.Save();
    store.Save();
    EXPECT_EQ(1, device.preferenceWrites);
    EXPECT_EQ(1u, log.Count("CloudConfig is touched, save"));
    EXPECT_EQ(ProducedCloud("shipped-id", "shipped-key"), device.preferences["CloudConfig"]);
}

TEST_F(PirogTest, ARefusedPreferenceLeavesTheChangeCodeSoTheNextSaveTriesAgain)
{
    ShipAllConfigs(device);
    Pirog<MarlConfig> store;
    store.Load();
    Cloud(store)->DotNetKey = String::Create("new-key");
    // Taken after the field was changed: setting a field does not move the code, only reading or
    // writing does.
    const std::string codeBefore = ostrac::Utf8(Cloud(store)->GetCode());
    device.refusePreferences = true;
    EXPECT_THROW(store.Write(Cloud(store).Get()), ostrac::ThrownException);
    // Had the failed write stored the new code, the next save would take the record as unchanged
    // and the new key would be lost.
    EXPECT_EQ(codeBefore, ostrac::Utf8(Cloud(store)->GetCode()));
    device.refusePreferences = false;
    store.Write(Cloud(store).Get());
    // The refused attempt is not counted, so the one write is the retry.
    EXPECT_EQ(1, device.preferenceWrites);
}

TEST_F(PirogTest, AMissingResourceAbandonsTheRestOfTheLoad)
{
    ShipAllConfigs(device);
    // CloudConfig is second in load order: AdConfig is read before the failure, PushConfig and
    // SocialConfig come after it.
    device.resources.erase(kCloudResource);
    // Carries an AppId, so the empty field checked below proves this text was never read.
    device.resources["Pirog/PushConfig"] =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><PushConfig><AppId>push</AppId></PushConfig>";
    Pirog<MarlConfig> store;
    LogCapture log;
    EXPECT_THROW(store.Load(), ostrac::ThrownException);
    EXPECT_TRUE(log.Contains("No text resource Pirog/CloudConfig"));
    Ref<PushConfig> push = ostrac::CastTo<PushConfig>(store.Get(ClassOf<PushConfig>()));
    EXPECT_FALSE(push->AppId) << "the records after the missing one stay unread";
}

TEST_F(PirogTest, WebPlayersReadTheResourceAndOtherPlatformsFailOnEmptyText)
{
    ShipAllConfigs(device);
    // Holds a different id, so a web player that looked at preferences would show "preference"
    // instead of "shipped-id".
    device.preferences["CloudConfig"] = ProducedCloud("preference", "");
    device.platform = RuntimePlatform::WindowsWebPlayer;
    Pirog<MarlConfig> web;
    web.Load();
    EXPECT_EQ("shipped-id", ostrac::Utf8(Cloud(web)->ApplicationID));

    // A platform in none of the four families: no source supplies any text, and reading empty text
    // as XML raises.
    device.platform = static_cast<RuntimePlatform>(13);
    Pirog<MarlConfig> other;
    EXPECT_THROW(other.Load(), ostrac::ThrownException);
}

TEST_F(PirogTest, TheEditorKeepsRecordsAsFilesInItsDataFolder)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "pirog-editor-test";
    // Clears what an interrupted earlier run may have left; an old record file would win over the
    // resource and spoil the first load.
    std::filesystem::remove_all(root);
    device.platform = RuntimePlatform::OSXEditor;
    device.dataPath = root.string();
    ShipAllConfigs(device);
    device.resources[kCloudResource] = kHandWrittenCloud;
    Pirog<MarlConfig> store;
    EXPECT_EQ((root / "PirogData").string(), store.dataPath());
    // No record files exist yet, so this load falls back to the resources. The hand-written cloud
    // text then counts as touched, so Save writes CloudConfig.xml, in a folder the test itself
    // never creates.
    store.Load();
    store.Save();
    std::ifstream file(root / "PirogData" / "CloudConfig.xml", std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    EXPECT_EQ(ProducedCloud("shipped-id", "shipped-key"), content.str());
    // In the editor the file takes the place of the preference, so none may be written.
    EXPECT_TRUE(device.preferences.empty());

    device.resources[kCloudResource] = ProducedCloud("resource", "");
    Pirog<MarlConfig> reread;
    // The untouched records have no files, so this load still needs their resources; CloudConfig
    // comes from its file.
    reread.Load();
    EXPECT_EQ("shipped-id", ostrac::Utf8(Cloud(reread)->ApplicationID)) << "the file wins over the resource";
    std::filesystem::remove_all(root);
}

TEST_F(PirogTest, PlatformFamilies)
{
    struct Case
    {
        int platform;
        // The families exclude one another, so no row has more than one true. Platform 13 has
        // none, which is the case the failing load above depends on.
        bool mobile, web, desktop, editor;
    } cases[] = {{0, false, false, false, true}, {1, false, false, true, false},  {2, false, false, true, false},
                 {3, false, true, false, false}, {5, false, true, false, false},  {7, false, false, false, true},
                 {8, true, false, false, false}, {11, true, false, false, false}, {13, false, false, false, false}};
    for (const Case& c : cases)
    {
        device.platform = static_cast<RuntimePlatform>(c.platform);
        EXPECT_EQ(c.mobile, Platform::isMobile()) << c.platform;
        EXPECT_EQ(c.web, Platform::isWeb()) << c.platform;
        EXPECT_EQ(c.desktop, Platform::isDesktop()) << c.platform;
        EXPECT_EQ(c.editor, Platform::isEditor()) << c.platform;
    }
}

TEST_F(PirogTest, LocalLoadsBothStoresAndRefusesUseBeforeInit)
{
    // Holds whatever test ran before, because the fixture resets Local after each one.
    EXPECT_THROW(Local::LoadConfig(), ostrac::ThrownException);
    ShipAllConfigs(device);
    Local::Init();
    EXPECT_EQ(4, Local::ConfigCount());
    // No profile records are registered here, so Init succeeds with just the four configuration
    // resources shipped.
    EXPECT_EQ(0, Local::ProfileCount());
    EXPECT_EQ("shipped-key",
              ostrac::Utf8(ostrac::CastTo<CloudConfig>(Local::GetConfig(ClassOf<CloudConfig>()))->DotNetKey));
    std::shared_ptr<Local::ProfileStore> replacement = std::make_shared<Local::ProfileStore>();
    Local::UpdateProfilePirog(replacement);
    // Compares the pointers, so the very same store must be handed back and not a copy.
    EXPECT_EQ(replacement, Local::GetProfilePirog());
}
}  // namespace
