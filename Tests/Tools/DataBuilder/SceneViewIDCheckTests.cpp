// The scene IDs of a scene's network views at build time: distinct IDs above
// 0 pass, allocated IDs are not the builder's to check, and a view of scene
// ID 0 or two views of one scene ID fail with a report naming the objects.
// The game's content: its one network prefab as the network manager names it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Tests/Support/LogCapture.h"
#include "Tools/DataBuilder/ContentFile.h"
#include "Tools/DataBuilder/SceneViewIDCheck.h"

namespace
{
struct NetworkedObject
{
    const char* name;
    int viewID;
    int type;
};

// Game objects from ID 10 in steps of 10, each with a transform and a view.
std::string NetworkedScene(const std::vector<NetworkedObject>& objects)
{
    std::string text = "file: level9\nobjects:\n";
    int id = 10;
    for (const NetworkedObject& object : objects)
    {
        text += "  - id: " + std::to_string(id) + "\n    class: GameObject\n    m_Name: " + object.name +
                "\n    m_IsActive: true\n    components:\n";
        text += "      - {id: " + std::to_string(id + 1) + ", class: Transform, m_Father: null}\n";
        text += "      - {id: " + std::to_string(id + 2) +
                ", class: NetworkView, m_Enabled: 1, m_Observed: {id: " + std::to_string(id + 1) +
                "}, m_ViewID: {m_ID: " + std::to_string(object.viewID) + ", m_Type: " + std::to_string(object.type) +
                "}}\n";
        id += 10;
    }
    return text;
}

bool CheckScene(const std::vector<NetworkedObject>& objects)
{
    std::map<std::string, ContentFile> files;
    EXPECT_TRUE(AddContentPart("Scenes/Networked.yaml", NetworkedScene(objects), files));
    bool kept = true;
    for (const auto& [name, file] : files)
        kept = CheckSceneViewIDs(file) && kept;
    return kept;
}
}  // namespace

TEST(SceneViewIDCheck, DistinctSceneIDsAndAllocatedIDsPass)
{
    LogCapture log;
    EXPECT_TRUE(CheckScene({{"Crate", 1, 1}, {"Cart", 2, 1}, {"Spawned", 0, 0}, {"Spawned Too", 0, 0}}));
    EXPECT_TRUE(log.Messages().empty());
}

TEST(SceneViewIDCheck, AZeroOrADoubledSceneIDFailsNamingTheObjects)
{
    struct Case
    {
        const char* what;
        std::vector<NetworkedObject> objects;
        const char* reported;
    };
    const Case cases[] = {
        {"scene ID 0",
         {{"Crate", 1, 1}, {"Cart", 0, 1}},
         "level9: the network view of 'Cart' holds scene ID 0, which names no view"},
        {"a doubled scene ID",
         {{"Crate", 3, 1}, {"Cart", 3, 1}},
         "level9: the network views of 'Crate' and 'Cart' both hold scene ID 3"},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.what);
        LogCapture log;
        EXPECT_FALSE(CheckScene(each.objects));
        EXPECT_TRUE(log.Contains(each.reported)) << log.Text();
    }
}

// The network manager's prefab map names the delivery crate, a game object
// of the shared assets whose network view observes its own transform.
TEST(NetworkContent, TheNetworkManagersPrefabIsTheDeliveryCrateWithItsView)
{
    std::map<std::string, ContentFile> content;
    ASSERT_TRUE(LoadContentFolder(MOXEL_CONTENT_FOLDER, content));
    const auto byID = [&](const std::string& file, int64_t id) -> const ContentObject* {
        for (const ContentObject& object : content[file].objects)
            if (object.id == id)
                return &object;
        return nullptr;
    };
    const ContentObject* manager = byID("mainData", 20);
    ASSERT_TRUE(manager != nullptr && manager->className == "NetworkManager");
    const YAML::Node prefabs = manager->node["m_AssetToPrefab"];
    ASSERT_TRUE(prefabs.IsSequence());
    ASSERT_EQ(1u, prefabs.size());
    const YAML::Node prefab = prefabs[0]["second"];
    const std::string file = prefab["file"].as<std::string>();
    const ContentObject* crate = byID(file, prefab["id"].as<int64_t>());
    ASSERT_TRUE(crate != nullptr && crate->className == "GameObject");
    EXPECT_EQ("DeliveryCrate", crate->node["m_Name"].as<std::string>());
    int64_t transform = 0;
    const ContentObject* view = nullptr;
    for (const ContentObject& component : content[file].objects)
    {
        if (component.ownerID != crate->id)
            continue;
        transform = component.className == "Transform" ? component.id : transform;
        view = component.className == "NetworkView" ? &component : view;
    }
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(transform, view->node["m_Observed"]["id"].as<int64_t>());
    EXPECT_EQ(0, view->node["m_ViewID"]["m_Type"].as<int>()) << "a prefab's view takes an allocated ID";
}
