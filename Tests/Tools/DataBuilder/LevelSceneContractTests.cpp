// The level scene's contract at build time: a small scene holding every
// station passes, and each object the level scripts look up without a guard,
// taken away or doubled, fails with a report naming the scene's text and
// the object; the HUD's skill buttons must have their icon first.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Tests/Support/LogCapture.h"
#include "Tools/DataBuilder/ContentFile.h"
#include "Tools/DataBuilder/LevelSceneContract.h"

namespace
{
constexpr const char* kPart = "Scenes/LevelFixture.yaml";

struct FixtureObject
{
    std::string name;
    std::string tag;
    std::string father;  // the parent's name; empty at the root
    std::string script;  // a MonoBehaviour's script name; empty for none
};

// A scene with every looked-up object: two shelves, the counter and the desk
// with their five places each.
std::vector<FixtureObject> CompleteScene()
{
    std::vector<FixtureObject> objects = {
        {"UI_Game_Root", "", "", ""},
        {"AchievementListener", "", "", ""},
        {"Sensor", "", "", ""},
        {"Main Camera", "", "", ""},
        {"Zidi", "", "", ""},
        {"ShopEnd", "", "", ""},
        {"DeliveryPoint", "DeliveryPoint", "", ""},
        {"LeaveDeliveryPoint", "", "", ""},
        {"ShopDoor", "ShopDoor", "", ""},
        {"ShopDoorOut", "ShopDoorOut", "", ""},
        {"Shelf 1", "Shelf", "", ""},
        {"Shelf 2", "Shelf", "", ""},
    };
    for (const char* station : {"Counter", "Desk"})
    {
        objects.push_back({station, station == std::string("Counter") ? "Counter" : "AskInfo", "", ""});
        objects.push_back({std::string(station) + " Checker", "", station, ""});
        for (int place = 1; place <= 5; ++place)
            objects.push_back({"NPCStandPoint" + std::to_string(place), "", std::string(station) + " Checker", ""});
    }
    return objects;
}

// The text: game objects get IDs from 10 in steps of 10, their transforms
// one above; a "<station> Checker" is stored as "CounterChecker"; each
// shelf gets its "StandPoint" with the stand-point script, and the
// manager lists `freePoints` (shelf numbers from 1; 0 lists an ID nobody has).
std::string SceneText(const std::vector<FixtureObject>& objects, const std::vector<int>& freePoints)
{
    std::map<std::string, int> transforms;
    std::string text = "file: level9\nobjects:\n";
    int id = 10;
    std::vector<int> standPoints;
    auto add = [&](const FixtureObject& object) {
        const std::string storedName =
            object.name.size() > 8 && object.name.substr(object.name.size() - 8) == " Checker" ? "CounterChecker"
                                                                                               : object.name;
        text += "  - id: " + std::to_string(id) + "\n    class: GameObject\n    m_Name: " + storedName + "\n";
        if (!object.tag.empty())
            text += "    m_Tag: " + object.tag + "\n";
        text += "    components:\n      - {id: " + std::to_string(id + 1) + ", class: Transform, m_Father: ";
        text += object.father.empty() ? "null" : "{id: " + std::to_string(transforms.at(object.father)) + "}";
        text += "}\n";
        if (!object.script.empty())
            text += "      - {id: " + std::to_string(id + 2) +
                    ", class: MonoBehaviour, m_Script: {name: " + object.script + "}}\n";
        transforms[object.name] = id + 1;
        id += 10;
    };
    for (const FixtureObject& object : objects)
    {
        add(object);
        if (object.tag == "Shelf")
        {
            standPoints.push_back(id);
            add({"StandPoint", "", object.name, "NpcStandPoint"});
        }
    }
    text += "  - id: 9000\n    class: GameObject\n    m_Name: GameManager\n    components:\n";
    text += "      - {id: 9001, class: Transform, m_Father: null}\n";
    text += "      - id: 9002\n        class: MonoBehaviour\n        m_Script: {name: GameManager}\n";
    text += "        iShelfStandPoint: [";
    for (size_t i = 0; i < freePoints.size(); ++i)
    {
        const int point = freePoints[i] == 0 ? 1 : standPoints.at(freePoints[i] - 1);
        text += (i == 0 ? "{id: " : ", {id: ") + std::to_string(point) + "}";
    }
    text += "]\n";
    return text;
}

bool Check(const std::string& text)
{
    std::map<std::string, ContentFile> files;
    EXPECT_TRUE(AddContentPart(kPart, text, files));
    const ContentIndex index = IndexContent(files);
    bool kept = true;
    for (const auto& [name, file] : files)
        kept = CheckLevelSceneContract(file, index) && kept;
    return kept;
}

TEST(LevelSceneContract, ASceneHoldingEveryStationPasses)
{
    LogCapture log;
    EXPECT_TRUE(Check(SceneText(CompleteScene(), {1, 2})));
    EXPECT_EQ("", log.Text());
}

TEST(LevelSceneContract, ASceneWithoutTheManagerScriptIsNoLevelScene)
{
    std::string text = SceneText({}, {});
    text.replace(text.find("name: GameManager}"), 18, "name: Shelf}");
    LogCapture log;
    EXPECT_TRUE(Check(text));
    EXPECT_EQ("", log.Text());
}

TEST(LevelSceneContract, EachMissingOrDoubledStationFailsNamingTheSceneAndTheObject)
{
    const struct
    {
        const char* change;
        // The object left out (below that parent when one is given); null for none.
        const char* removed;
        const char* removedBelow;
        FixtureObject added;
        std::vector<int> freePoints;
        const char* report;
    } cases[] = {
        {"no camera", "Main Camera", nullptr, {}, {1, 2}, "has no object 'Main Camera'"},
        {"no street end", "ShopEnd", nullptr, {}, {1, 2}, "has no object 'ShopEnd'"},
        {"no HUD", "UI_Game_Root", nullptr, {}, {1, 2}, "has no object 'UI_Game_Root'"},
        {"no door outside", "ShopDoorOut", nullptr, {}, {1, 2}, "has 0 objects tagged 'ShopDoorOut', not one"},
        {"two counters",
         nullptr,
         nullptr,
         {"Second Counter", "Counter", "", ""},
         {1, 2},
         "has 2 objects tagged 'Counter'"},
        {"a desk place missing",
         "NPCStandPoint3",
         "Desk Checker",
         {},
         {1, 2},
         "has no 'CounterChecker/NPCStandPoint3' below 'Desk', tagged 'AskInfo'"},
        {"a free point missing",
         nullptr,
         nullptr,
         {},
         {1},
         "lists 1 free shelf points in 'iShelfStandPoint', which must be its 2 shelves' stand points"},
        {"a free point that is no stand point",
         nullptr,
         nullptr,
         {},
         {1, 0},
         "lists 2 free shelf points in 'iShelfStandPoint', which must be its 2 shelves' stand points"},
    };
    for (const auto& c : cases)
    {
        std::vector<FixtureObject> objects;
        for (const FixtureObject& object : CompleteScene())
        {
            const bool removed = c.removed != nullptr && object.name == c.removed &&
                                 (c.removedBelow == nullptr || object.father == c.removedBelow);
            if (!removed)
                objects.push_back(object);
        }
        if (!c.added.name.empty())
            objects.push_back(c.added);
        LogCapture log;
        EXPECT_FALSE(Check(SceneText(objects, c.freePoints))) << c.change;
        EXPECT_TRUE(log.Contains(std::string(kPart) + ":")) << c.change << "\n" << log.Text();
        EXPECT_TRUE(log.Contains(std::string("the level scene ") + c.report)) << c.change << "\n" << log.Text();
    }
}

TEST(LevelSceneContract, AShelfWithoutItsStandPointScriptFails)
{
    std::string text = SceneText(CompleteScene(), {1, 2});
    text.replace(text.find("name: NpcStandPoint}"), 20, "name: Shelf}");
    LogCapture log;
    EXPECT_FALSE(Check(text));
    EXPECT_TRUE(log.Contains("has no 'StandPoint' with an NpcStandPoint below the shelf 'Shelf 1'")) << log.Text();
}

// The complete scene with a HUD listing one skill button, by name or by ID,
// whose children are named in text order; their IDs fall along the text, so
// that only the text's order says which child is first.
std::string SceneWithSkillButton(const std::vector<std::string>& children, bool byName)
{
    std::vector<FixtureObject> objects = CompleteScene();
    objects.erase(objects.begin());  // "UI_Game_Root", which the HUD text below brings
    std::string text = SceneText(objects, {1, 2});
    text += "  - id: 8000\n    class: GameObject\n    m_Name: UI_Game_Root\n    components:\n";
    text += "      - {id: 8001, class: Transform, m_Father: null}\n";
    text += "      - id: 8002\n        class: MonoBehaviour\n        m_Script: {name: GuiGameControl}\n";
    text += std::string("        skill: [") + (byName ? "{name: Skill Button}" : "{id: 8010}") + ", null]\n";
    text += "  - id: 8010\n    class: GameObject\n    m_Name: Skill Button\n    components:\n";
    text += "      - {id: 8011, class: Transform, m_Father: {id: 8001}}\n";
    int id = 8090;
    for (const std::string& child : children)
    {
        text +=
            "  - id: " + std::to_string(id) + "\n    class: GameObject\n    m_Name: " + child + "\n    components:\n";
        text += "      - {id: " + std::to_string(id + 1) + ", class: Transform, m_Father: {id: 8011}}\n";
        id -= 10;
    }
    return text;
}

TEST(LevelSceneContract, ASkillButtonNeedsItsIconAsItsFirstChild)
{
    const struct
    {
        const char* change;
        std::vector<std::string> children;
        bool byName;
        bool kept;
    } cases[] = {
        {"the icon first, named", {"Background", "Count"}, true, true},
        {"the icon first, by ID", {"Background"}, false, true},
        {"the icon second", {"Count", "Background"}, true, false},
        {"no children", {}, false, false},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(c.kept, Check(SceneWithSkillButton(c.children, c.byName))) << c.change << "\n" << log.Text();
        EXPECT_EQ(!c.kept, log.Contains("the level scene has the skill button 'Skill Button' without 'Background' as "
                                        "its first child"))
            << c.change << "\n"
            << log.Text();
    }
}
}  // namespace
