// The scene IDs of a scene's network views at build time: distinct IDs above
// 0 pass, allocated IDs are not the builder's to check, and a view of scene
// ID 0 or two views of one scene ID fail with a report naming the objects.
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
