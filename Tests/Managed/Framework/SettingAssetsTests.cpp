// The settings assets: their start values, the setters that keep an equal
// value, and the configuration records their create operations write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Managed/Framework/SettingAssets.h"
#include "Managed/Framework/SocialSetting.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Tests/Managed/Framework/FrameworkStandIns.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/PlantedFiles.h"

namespace
{
using ostrac::Ref;
using ostrac::String;
using namespace Tollfen;

// Gives null its own text, so that a null label and an empty one compare as different. The
// character pointer is copied into the result within the same expression, while the temporary
// string behind it is still alive.
std::string TextOrNull(const String* text) { return text ? ostrac::StringToUtf8(text).c_str() : "<null>"; }

SettingTexts Labels(const std::vector<const char*>& texts)
{
    // The array is exactly as long as the list, so an empty list gives an array of length 0 and
    // not null. The tests for short arrays depend on that.
    SettingTexts labels = SettingTexts::Create(static_cast<int32_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i)
        labels[static_cast<int32_t>(i)] = String::Create(texts[i]);
    return labels;
}

std::string ReadFile(const std::filesystem::path& path)
{
    // Opened as binary so the bytes arrive as written, including any byte-order mark. A file that
    // cannot be opened reads as an empty string.
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

// The settings are cached in static instances, so they are forgotten both before and after a test.
// Otherwise labels set in one test, or by an earlier user of the assets, would show up in the
// next.
class SettingAssetsTest : public testing::Test, protected FrameworkTestBase
{
protected:
    SettingAssetsTest() { ForgetAssets(); }
    ~SettingAssetsTest() override { ForgetAssets(); }

    static void ForgetAssets()
    {
        SocialSetting::ResetForTests();
        AdSetting::ResetForTests();
        CloudSetting::ResetForTests();
        PushSetting::ResetForTests();
    }

    // A data folder holding "Resources/Pirog", named to the device.
    std::filesystem::path MakeRecordFolder()
    {
        const std::filesystem::path data = MakeFreshFolder("setting-assets");
        // The create operations do not make this folder themselves, so a test that expects files
        // must prepare it.
        std::filesystem::create_directories(data / "Resources" / "Pirog");
        // Writes go below the device's data path, which keeps the records inside the test's own
        // folder.
        device.dataPath = data.string();
        return data / "Resources" / "Pirog";
    }
};

TEST_F(SettingAssetsTest, ANewSocialSettingSharesDefaultRecommendAndScore)
{
    // The device has no resources here, so the asset is built from its start values; the next line
    // checks that a second request gives the same object.
    Ref<SocialSetting> setting = SocialSetting::Instance();
    EXPECT_EQ(setting.Get(), SocialSetting::Instance().Get()) << "cached for the run";
    EXPECT_TRUE(SocialSetting::IsUseSocial()) << "no \"Marl/Social\" means social is used";
    EXPECT_TRUE(SocialSetting::publish_actions());
    EXPECT_EQ(3600, SocialSetting::sendGiftDelay());
    EXPECT_EQ("Come play this great game!", TextOrNull(SocialSetting::inviteMessage().Get()));

    Ref<SocialConfig> record = setting->BuildShareConfig();
    EXPECT_TRUE(record->PublishPermission);
    EXPECT_EQ(3600, record->GiftDelay);
    EXPECT_EQ("Come play this great game!", TextOrNull(record->InviteMessage.Get()));
    // One default object plus one for each caption; a new asset has two captions.
    ASSERT_EQ(3, record->Objects->Count());
    const Ref<SocialObject> fallback = (*record->Objects)[0];
    EXPECT_EQ("default", TextOrNull(fallback->Id.Get()));
    // Empty but present, unlike the null caption and description below; the two differ in the XML,
    // where null text is left out.
    EXPECT_EQ("", TextOrNull(fallback->Picture.Get()));
    EXPECT_FALSE(fallback->Caption) << "the default object carries no caption";
    EXPECT_FALSE(fallback->Description);
    const char* ids[] = {"recommend", "score"};
    for (int32_t i = 1; i < 3; ++i)
    {
        const Ref<SocialObject> share = (*record->Objects)[i];
        // Object 0 is the default, so share i takes the name at i - 1.
        EXPECT_EQ(ids[i - 1], TextOrNull(share->Id.Get()));
        EXPECT_EQ("Caption", TextOrNull(share->Caption.Get()));
        EXPECT_EQ("Description", TextOrNull(share->Description.Get()));
        EXPECT_FALSE(share->Picture) << "a post takes the picture from \"default\"";
        EXPECT_FALSE(share->Name);
    }
}

// The first two captions have the fixed ids "recommend" and "score". From the third on, caption i
// takes id label i - 2, so c2 is "level" and c3 is "gift".
TEST_F(SettingAssetsTest, CaptionsPastTheSecondTakeTheirIdsFromTheIdLabels)
{
    Ref<SocialSetting> setting = SocialSetting::WithStartValues();
    setting->SetcaptionLabels(Labels({"c0", "c1", "c2", "c3"}));
    // One description and one id more than four captions need. The captions decide how many shares
    // there are, so the extras are ignored.
    setting->SetdescriptionLabels(Labels({"d0", "d1", "d2", "d3", "unused"}));
    setting->SetidLabels(Labels({"level", "gift", "unused"}));
    setting->SetpictureLabel(String::Create("http://pictures/shop.png"));
    setting->SetnameLabel(String::Create("Bookshop"));
    setting->_publishAction = false;
    // An empty result means that each caption has its description and, past the second, its id.
    EXPECT_EQ("", setting->MissingShareLabels());

    Ref<SocialConfig> record = setting->BuildShareConfig();
    // The default object and four captions make five.
    ASSERT_EQ(5, record->Objects->Count());
    EXPECT_EQ("http://pictures/shop.png", TextOrNull((*record->Objects)[0]->Picture.Get()));
    EXPECT_EQ("Bookshop", TextOrNull((*record->Objects)[0]->Name.Get()));
    const char* ids[] = {"recommend", "score", "level", "gift"};
    for (int32_t i = 0; i < 4; ++i)
    {
        const Ref<SocialObject> share = (*record->Objects)[i + 1];
        EXPECT_EQ(ids[i], TextOrNull(share->Id.Get()));
        EXPECT_EQ("c" + std::to_string(i), TextOrNull(share->Caption.Get()));
        EXPECT_EQ("d" + std::to_string(i), TextOrNull(share->Description.Get()));
    }
    EXPECT_FALSE(record->PublishPermission);
}

TEST_F(SettingAssetsTest, ShortLabelArraysAreAnIndexErrorBeforeAnythingIsWritten)
{
    struct Case
    {
        std::vector<const char*> captions;
        std::vector<const char*> descriptions;
        std::vector<const char*> ids;
        // Names each missing entry, descriptions before ids. In the third case four captions need
        // descriptions 0 to 3 and ids 0 and 1; with two descriptions and one id, the entries at 2,
        // 3 and 1 are missing.
        const char* missing;
    } cases[] = {
        {{"c0", "c1"}, {"d0"}, {}, "_descriptionLabels[1]"},
        {{"c0", "c1", "c2"}, {"d0", "d1", "d2"}, {}, "_idLabels[0]"},
        {{"c0", "c1", "c2", "c3"}, {"d0", "d1"}, {"id"}, "_descriptionLabels[2], _descriptionLabels[3], _idLabels[1]"},
    };
    // The folder exists, so a missing file below is due to the label check and not to a failed
    // write.
    const std::filesystem::path folder = MakeRecordFolder();
    for (const Case& c : cases)
    {
        Ref<SocialSetting> setting = SocialSetting::WithStartValues();
        setting->_captionLabels = Labels(c.captions);
        setting->_descriptionLabels = Labels(c.descriptions);
        setting->_idLabels = Labels(c.ids);
        EXPECT_EQ(c.missing, setting->MissingShareLabels());
        LogCapture log;
        EXPECT_THROW(setting->CreateShareConfig(), ostrac::ThrownException) << c.missing;
        // The labels are checked before the file is opened, so a failure leaves no partial record
        // behind. The log must not announce one either.
        EXPECT_FALSE(std::filesystem::exists(folder / "SocialConfig.xml")) << c.missing;
        EXPECT_FALSE(log.Contains("SocialConfig was created")) << c.missing;
    }
}

TEST_F(SettingAssetsTest, ANewAdSettingRanksAdMobChartboostMoxelAdColony)
{
    Ref<AdSetting> setting = AdSetting::Instance();
    setting->SetAdmobAndroidPublisherID(String::Create("admob-android"));
    setting->SetAdmobIosPublisherID(String::Create("admob-ios"));
    setting->SetMoxelAndroidAppID(String::Create("moxel-android"));
    setting->SetMoxelIosAppID(String::Create("moxel-ios"));
    setting->SetAdColonyAndroidAppID(String::Create("colony-android"));
    setting->SetAdColonyAndroidZoneID(String::Create("zone-android"));
    setting->SetAdColonyIosAppID(String::Create("colony-ios"));
    setting->SetAdColonyIosZoneID(String::Create("zone-ios"));
    Ref<AdConfig> record = setting->BuildAdConfig();
    struct Section
    {
        const AdPlatform* platform;
        std::string name;
    } sections[] = {{record->Android.Get(), "android"}, {record->iOS.Get(), "ios"}};
    // Each id was given a text ending in its platform's name, so a value that landed in the wrong
    // section would fail by name.
    for (const Section& section : sections)
    {
        const AdPlatform* units = section.platform;
        EXPECT_EQ(1, units->AdMob->priority) << section.name;
        EXPECT_EQ(2, units->Chartboost->priority) << section.name;
        EXPECT_EQ(3, units->Moxel->priority) << section.name;
        EXPECT_EQ(4, units->AdColony->priority) << section.name;
        EXPECT_EQ("admob-" + section.name, TextOrNull(units->AdMob->AdUnit.Get()));
        EXPECT_EQ("moxel-" + section.name, TextOrNull(units->Moxel->AppId.Get()));
        EXPECT_EQ("colony-" + section.name, TextOrNull(units->AdColony->AppId.Get()));
        EXPECT_EQ("zone-" + section.name, TextOrNull(units->AdColony->ZoneId.Get()));
    }
    setting->SetChartboostPriority(7);
    // Each build reads the priorities as they stand at that moment, so the new value appears
    // without any further step.
    EXPECT_EQ(7, setting->BuildAdConfig()->Android->Chartboost->priority);
    EXPECT_EQ(7, setting->BuildAdConfig()->iOS->Chartboost->priority) << "both sections share the priorities";
}

TEST_F(SettingAssetsTest, SettersKeepAnEqualValueAndLabelIndexesAreChecked)
{
    Ref<CloudSetting> cloud = CloudSetting::Instance();
    // Two separate strings with the same text are used on purpose: comparing the objects
    // afterwards shows whether the setter assigned the second one.
    Ref<String> first = String::Create("app-id");
    cloud->SetApplicationIDLabel(first);
    cloud->SetApplicationIDLabel(String::Create("app-id"));
    EXPECT_EQ(first.Get(), cloud->ApplicationIDLabel().Get()) << "an equal text is not assigned";
    // The static accessor reads the cached instance, so it returns the same string object that was
    // set on it.
    EXPECT_EQ(first.Get(), CloudSetting::ParseApplicationID().Get());
    cloud->SetApplicationIDLabel(String::Create("other"));
    EXPECT_EQ("other", TextOrNull(CloudSetting::ParseApplicationID().Get()));

    Ref<SocialSetting> social = SocialSetting::WithStartValues();
    Ref<String> caption = social->_captionLabels[1];
    // Equal to the start value but another object, so the entry must still hold the original
    // string.
    social->SetCaptionLabel(1, String::Create("Caption"));
    EXPECT_EQ(caption.Get(), social->_captionLabels[1].Get());
    social->SetDescriptionLabel(0, String::Create("Read this"));
    EXPECT_EQ("Read this", TextOrNull(social->_descriptionLabels[0].Get()));
    // A new asset has two captions, so 2 is the first index past the end. The next line covers a
    // negative index, and the last an array of length 0, where even index 0 is out of range.
    EXPECT_THROW(social->SetCaptionLabel(2, String::Create("x")), ostrac::ThrownException);
    EXPECT_THROW(social->SetDescriptionLabel(-1, String::Create("x")), ostrac::ThrownException);
    EXPECT_THROW(social->SetIdLabel(0, String::Create("x")), ostrac::ThrownException) << "a new asset has no ids";
}

TEST_F(SettingAssetsTest, CreateOperationsReplaceTheRecordFilesAndSayWhichWereCreated)
{
    const std::filesystem::path folder = MakeRecordFolder();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // record is created over it. Any of it left behind would break the comparison of the whole
    // content below.
    std::ofstream(folder / "CloudConfig.xml") << "an older, longer record that must go away entirely";
    Ref<CloudSetting> cloud = CloudSetting::Instance();
    cloud->SetApplicationIDLabel(String::Create("app"));
    cloud->SetDotnetKeyLabel(String::Create("key"));
    Ref<PushSetting> push = PushSetting::Instance();
    push->SetApplicationIDLabel(String::Create("push-app"));
    push->SetGCMProjectID(String::Create("1234"));

    LogCapture log;
    AdSetting::Instance()->CreateAdConfig();
    cloud->CreateRemoteConfig();
    push->CreatePushConfig();
    SocialSetting::Instance()->CreateShareConfig();

    EXPECT_EQ(1u, log.Count("CloudConfig was created"));
    EXPECT_EQ(1u, log.Count("PushConfig was created"));
    EXPECT_EQ(1u, log.Count("SocialConfig was created"));
    // Creating the ad record writes its file like the others but does not announce it, so its file
    // is checked below instead.
    EXPECT_FALSE(log.Contains("AdConfig was created"));
    struct Written
    {
        const char* file;
        // Built again from the same assets after the files were written. That works because
        // building only reads the settings and the same values give the same text.
        std::string xml;
    } written[] = {
        {"AdConfig.xml", TextOrNull(AdSetting::Instance()->BuildAdConfig()->GetXML().Get())},
        {"CloudConfig.xml", TextOrNull(cloud->BuildRemoteConfig()->GetXML().Get())},
        {"PushConfig.xml", TextOrNull(push->BuildPushConfig()->GetXML().Get())},
        {"SocialConfig.xml", TextOrNull(SocialSetting::Instance()->BuildShareConfig()->GetXML().Get())},
    };
    for (const Written& w : written)
    {
        const std::string content = ReadFile(folder / w.file);
        // Compares the whole file, so extra bytes at either end count as a failure.
        EXPECT_EQ(w.xml, content) << w.file;
        EXPECT_EQ(0u, content.find("<?xml version=\"1.0\" encoding=\"utf-8\"?>")) << w.file << ": no byte-order mark";
    }
    // Reads the file back through the record class, which shows that what the setting writes is a
    // form the record accepts.
    Ref<PushConfig> read = ostrac::New<PushConfig>();
    read->Init(String::Create(ReadFile(folder / "PushConfig.xml").c_str()));
    EXPECT_EQ("push-app", TextOrNull(read->AppId.Get()));
    EXPECT_EQ("1234", TextOrNull(read->GCMProjectId.Get()));
}

TEST_F(SettingAssetsTest, AMissingRecordFolderIsAFileSystemError)
{
    // A fresh folder without Resources/Pirog, so the file has nowhere to go.
    device.dataPath = MakeFreshFolder("setting-assets-no-folder");
    LogCapture log;
    // The failed write is logged and not thrown: the call returns normally, and the success
    // message must be missing.
    PushSetting::Instance()->CreatePushConfig();
    EXPECT_TRUE(log.Contains("Could not write")) << "the file system's error is reported";
    EXPECT_FALSE(log.Contains("PushConfig was created"));
    // The operation must not create the missing folders on its own.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(device.dataPath) / "Resources"));
}
}  // namespace
