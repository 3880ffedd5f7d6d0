// The configuration records the builder writes from the settings assets:
// the game's content gives records the store reads back byte for byte with
// only the social settings left to ship, and an asset the records cannot be
// built from fails the build naming the asset and what it lacks, leaving
// the content as it was.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Managed/Framework/ConfigRecords.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Tests/Support/LogCapture.h"
#include "Tools/DataBuilder/ContentFile.h"
#include "Tools/DataBuilder/SettingRecords.h"

namespace
{
using Content = std::map<std::string, ContentFile>;

// Returns null when no object has the ID, which is how the test sees that an asset was dropped.
// The pointer refers into content, so look it up after the build has changed the objects, not
// before. A content without resources.assets makes at() throw.
const ContentObject* Find(const Content& content, int64_t id)
{
    for (const ContentObject& object : content.at("resources.assets").objects)
    {
        if (object.id == id)
            return &object;
    }
    return nullptr;
}

std::string RecordText(const Content& content, const char* name)
{
    for (const ContentObject& object : content.at("resources.assets").objects)
    {
        if (object.className == "TextAsset" && object.node["m_Name"].as<std::string>() == name)
            return object.node["m_Script"].as<std::string>();
    }
    return "<none>";
}

// Sends the text through the record class and back: a managed string of the given length, Init,
// then GetXML as UTF-8. The std::string is made before the temporary that c_str() points into is
// destroyed.
template <class Record> std::string ReadBack(const std::string& text)
{
    ostrac::Ref<Record> record = ostrac::New<Record>();
    record->Init(ostrac::String::Create(text.c_str(), text.size()));
    return ostrac::StringToUtf8(record->GetXML().Get()).c_str();
}

TEST(SettingRecordsTest, TheGamesAssetsGiveRecordsTheStoreReadsBackByteForByte)
{
    Content content;
    ASSERT_TRUE(LoadContentFolder(MOXEL_CONTENT_FOLDER, content));
    ASSERT_TRUE(BuildSettingRecords(content));

    const std::string ads = RecordText(content, "AdConfig");
    EXPECT_EQ(ads, ReadBack<Tollfen::AdConfig>(ads));
    EXPECT_NE(std::string::npos, ads.find("<AdColony priority=\"4\">")) << ads;
    const std::string cloud = RecordText(content, "CloudConfig");
    EXPECT_EQ(cloud, ReadBack<Tollfen::CloudConfig>(cloud));
    EXPECT_NE(std::string::npos, cloud.find("<ApplicationID>local-placeholder</ApplicationID>")) << cloud;
    const std::string push = RecordText(content, "PushConfig");
    EXPECT_EQ(push, ReadBack<Tollfen::PushConfig>(push));
    const std::string social = RecordText(content, "SocialConfig");
    EXPECT_EQ(social, ReadBack<Tollfen::SocialConfig>(social));
    EXPECT_NE(std::string::npos, social.find("<SocialObject Id=\"score\">")) << social;

    EXPECT_NE(nullptr, Find(content, 41000)) << "the social settings ship";
    // These IDs must be gone from the built content, while 41000 above must remain.
    for (int64_t editorOnly : {41005, 41006, 41007})
        EXPECT_EQ(nullptr, Find(content, editorOnly)) << editorOnly;
}

TEST(SettingRecordsTest, AnAssetTheRecordCannotBeBuiltFromFailsTheBuild)
{
    // The captions set how many labels are needed. With captions a and b and a single description,
    // index 1 is the first description missing; with three of each and no IDs, _idLabels[0] is.
    // The other cases give a known field a bad value or name an unknown field.
    struct Case
    {
        const char* fields;
        const char* message;
    } cases[] = {
        {"_captionLabels: [a, b, c]\n    _descriptionLabels: [a, b, c]", "lacks the share labels _idLabels[0]"},
        {"_captionLabels: [a, b]\n    _descriptionLabels: [a]", "lacks the share labels _descriptionLabels[1]"},
        {"_sendGiftDelay: soon", "cannot set the field '_sendGiftDelay'"},
        {"_publishAction: 2", "cannot set the field '_publishAction'"},
        {"_unknown: 1", "cannot set the field '_unknown'"},
    };
    for (const Case& c : cases)
    {
        // Object 3 finds its class through script 1, and object 2 is the empty record to be
        // filled. The fields land at the indent of object 3, which is why a case with two fields
        // carries its own line break and four spaces.
        const std::string text =
            std::string("file: resources.assets\nobjects:\n") +
            "  - {id: 1, class: MonoScript, m_Name: SocialSetting, m_ClassName: SocialSetting, "
            "m_Namespace: Tollfen, m_AssemblyName: Tollfen.dll}\n" +
            "  - {id: 2, class: TextAsset, m_Name: SocialConfig, m_Script: \"\"}\n" +
            "  - id: 3\n    class: MonoBehaviour\n    m_Name: Social\n    m_Script: {id: 1}\n    " + c.fields + "\n";
        Content content;
        ASSERT_TRUE(AddContentPart("Settings.yaml", text, content)) << text;
        LogCapture log;
        EXPECT_FALSE(BuildSettingRecords(content)) << c.message;
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        EXPECT_TRUE(log.Contains("Settings.yaml: the settings asset 3 (SocialSetting)")) << c.message;
        // The empty text from the content above must still be there, since a failed build may not
        // write half a record.
        EXPECT_EQ("", RecordText(content, "SocialConfig")) << "no record is written: " << c.message;
    }
}
}  // namespace
