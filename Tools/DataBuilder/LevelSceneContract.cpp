/*
 * Checks that a scene's text holds what the level scripts look up. SceneTree first turns the flat
 * list of objects into game objects with names, tags, parents and scripts. The check then asks it
 * for the manager, and a file without one passes untouched. Otherwise required names, tagged
 * stations, queue places, shelf stand points and skill buttons are tested in turn. Findings go
 * through one shared callback that reports and marks the scene as failed, so a single run lists
 * the problems of every group.
 */
#include "Tools/DataBuilder/LevelSceneContract.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Runtime/Core/StringFormat.h"
#include "Tools/DataBuilder/TextDiagnostics.h"

namespace
{
// The first is matched against an object's name and the second against a script's class; that the
// two are spelled alike means nothing to the code.
constexpr const char* kManagerName = "GameManager";
constexpr const char* kManagerScript = "GameManager";
constexpr const char* kStandPointScript = "NpcStandPoint";
constexpr const char* kFreeShelfPointsField = "iShelfStandPoint";
constexpr const char* kShelfTag = "Shelf";
constexpr const char* kStandPointChild = "StandPoint";
// Places are numbered from 1, so this asks for NPCStandPoint1 to NPCStandPoint5.
constexpr int kQueuePlaces = 5;
constexpr const char* kHudName = "UI_Game_Root";
constexpr const char* kHudScript = "GuiGameControl";
constexpr const char* kSkillButtonsField = "skill";
// The HUD greys a skill out through its button's first child, which is also
// the icon it knows by this name.
constexpr const char* kSkillIconChild = "Background";

// Looked up by name alone, and one match is enough. "DeliveryPoint" is also a tag below; the name
// and the tag are tested separately.
const char* const kRequiredObjects[] = {"GameManager", "UI_Game_Root",  "AchievementListener",
                                        "Sensor",      "Main Camera",   "Zidi",
                                        "ShopEnd",     "DeliveryPoint", "LeaveDeliveryPoint"};
const char* const kSingleTags[] = {"Counter", "AskInfo", "DeliveryPoint", "ShopDoor", "ShopDoorOut"};
// The stations whose queue places are looked up below them.
const char* const kQueueStationTags[] = {"Counter", "AskInfo"};

// An entry can be created by a component before, or without, its game object. The text pointer
// stays null until the GameObject itself is met, and the lookups by name, tag, path or reference
// skip entries where it is null. The pointers lead into the ContentFile, which must outlive the
// tree.
struct SceneObject
{
    const ContentObject* text = nullptr;
    std::string name;
    std::string tag;
    int64_t parent = 0;  // the parent game object; 0 at the root
    size_t textOrder = 0;  // where the object stands in the scene's text
    // Each script component's class and text.
    std::vector<std::pair<std::string, const ContentObject*>> scripts;
};

// The scene's game objects with their names, tags, parents and scripts.
class SceneTree
{
public:
    SceneTree(const ContentFile& content, const ContentIndex& index) : m_File(content.name)
    {
        // Parents are written as transforms while the tree links game objects. These two maps,
        // transform to owner and owner to its transform's node, are filled first because a father
        // may stand later in the text than its child.
        std::map<int64_t, int64_t> transformOwner;
        std::map<int64_t, const YAML::Node*> fathers;
        for (size_t at = 0; at < content.objects.size(); ++at)
        {
            const ContentObject& object = content.objects[at];
            if (object.className == "GameObject")
            {
                // Subscripting reuses an entry that a script component listed earlier has already
                // made, so its scripts are kept.
                SceneObject& entry = m_Objects[object.id];
                entry.text = &object;
                entry.textOrder = at;
                entry.name = Scalar(object.node["m_Name"]);
                entry.tag = Scalar(object.node["m_Tag"]);
            }
            else if (object.className == "Transform" || object.className == "RectTransform")
            {
                transformOwner[object.id] = object.ownerID;
                fathers[object.ownerID] = &object.node;
            }
            else if (object.className == "MonoBehaviour")
                m_Objects[object.ownerID].scripts.emplace_back(ScriptName(object.node["m_Script"], index), &object);
        }
        for (const auto& [owner, node] : fathers)
        {
            const YAML::Node father = (*node)["m_Father"];
            if (!father.IsDefined() || !father.IsMap())
                continue;
            if (father["id"].IsDefined())
            {
                // Translates the father's transform ID into its game object. If transform 9
                // belongs to object 8, a child whose father is {id: 9} gets parent 8. An ID that
                // is no transform in this file leaves the child at the root.
                const auto found = transformOwner.find(father["id"].as<int64_t>());
                m_Objects[owner].parent = found == transformOwner.end() ? 0 : found->second;
            }
            else if (father["name"].IsDefined())
                m_Objects[owner].parent = FindNamed(Scalar(father["name"]));
        }
    }

    const std::map<int64_t, SceneObject>& Objects() const { return m_Objects; }
    // Throws for an unknown ID, so pass only IDs a lookup returned, after testing them for 0.
    const SceneObject& At(int64_t id) const { return m_Objects.at(id); }

    int64_t FindNamed(const std::string& name) const
    {
        // The map runs in ID order, so of several objects with one name the lowest ID is returned.
        for (const auto& [id, object] : m_Objects)
            if (object.text != nullptr && object.name == name)
                return id;
        return 0;
    }
    std::vector<int64_t> Tagged(const std::string& tag) const
    {
        std::vector<int64_t> found;
        for (const auto& [id, object] : m_Objects)
            if (object.text != nullptr && object.tag == tag)
                found.push_back(id);
        return found;
    }
    // The object at the "/"-separated path below `parent`; 0 when none.
    int64_t FindChild(int64_t parent, const std::string& path) const
    {
        int64_t at = parent;
        size_t start = 0;
        // Each round goes one level down. "CounterChecker/NPCStandPoint1" finds its slash at 14,
        // looks up the first name, then starts again at 15 and takes the rest. A missing level
        // sets the position to 0, which ends the walk with "none".
        while (at != 0 && start <= path.size())
        {
            const size_t end = path.find('/', start);
            const std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
            int64_t next = 0;
            // The loop runs to its end, so among children of the same name the highest ID is
            // taken, unlike FindNamed.
            for (const auto& [id, object] : m_Objects)
                if (object.text != nullptr && object.parent == at && object.name == name)
                    next = id;
            at = next;
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return at;
    }
    // The child of `parent` that comes first in the scene's text; 0 when none.
    int64_t FirstChild(int64_t parent) const
    {
        int64_t first = 0;
        // The map is ordered by ID, which says nothing about the text, so positions are compared.
        // Child 7 at position 12 wins over child 3 at position 20.
        for (const auto& [id, object] : m_Objects)
            if (object.text != nullptr && object.parent == parent &&
                (first == 0 || object.textOrder < m_Objects.at(first).textOrder))
                first = id;
        return first;
    }
    // The game object a reference names, by its ID or its name; 0 when none.
    int64_t Referenced(const YAML::Node& reference) const
    {
        if (!reference.IsMap())
            return 0;
        if (reference["name"].IsDefined())
            return FindNamed(Scalar(reference["name"]));
        if (!reference["id"].IsDefined())
            return 0;
        // Here the ID is that of the game object itself, not of its transform as in m_Father. An
        // ID known only through a component counts as none.
        const auto found = m_Objects.find(reference["id"].as<int64_t>());
        return found == m_Objects.end() || found->second.text == nullptr ? 0 : found->first;
    }

private:
    static std::string Scalar(const YAML::Node& node)
    {
        // Missing and non-scalar nodes become an empty string, so callers need no guard of their
        // own.
        return node.IsDefined() && node.IsScalar() ? node.Scalar() : std::string();
    }

    // A script given by name, or by its asset's file and ID.
    std::string ScriptName(const YAML::Node& script, const ContentIndex& index) const
    {
        if (!script.IsDefined() || !script.IsMap())
            return std::string();
        if (script["name"].IsDefined())
            return Scalar(script["name"]);
        if (!script["id"].IsDefined())
            return std::string();
        // Without a file the script is taken to be in this same file. The constructor's body
        // relies on m_File being set already, which its initializer list ensures.
        const std::string file = script["file"].IsDefined() ? Scalar(script["file"]) : m_File;
        const auto found = index.scripts.find({file, script["id"].as<int64_t>()});
        // An unknown script gets an empty class name, which matches none of the scripts asked for.
        return found == index.scripts.end() ? std::string() : found->second.className;
    }

    std::string m_File;
    std::map<int64_t, SceneObject> m_Objects;
};

// The object's script component of that class, or null.
const ContentObject* ScriptOf(const SceneObject& object, const std::string& script)
{
    for (const auto& [name, text] : object.scripts)
        if (name == script)
            return text;
    return nullptr;
}

// Each skill button the HUD lists must have its icon as its first child.
void CheckSkillButtons(const SceneTree& tree, const std::function<void(const std::string&)>& refuse)
{
    const int64_t hud = tree.FindNamed(kHudName);
    const ContentObject* hudScript = hud == 0 ? nullptr : ScriptOf(tree.At(hud), kHudScript);
    // Nothing is refused here: a missing HUD object is already reported with the required names,
    // and without its script there is no button list to read.
    if (hudScript == nullptr)
        return;
    const YAML::Node buttons = hudScript->node[kSkillButtonsField];
    if (!buttons.IsDefined() || !buttons.IsSequence())
        return;
    for (const YAML::Node& entry : buttons)
    {
        const int64_t button = tree.Referenced(entry);
        // An entry that names no game object of this scene has no children to look at and is
        // passed over.
        if (button == 0)
            continue;
        const int64_t first = tree.FirstChild(button);
        // A button with no child at all is refused along with one whose first child has another
        // name.
        if (first == 0 || tree.At(first).name != kSkillIconChild)
            refuse(FormatString("has the skill button '%s' without '%s' as its first child",
                                tree.At(button).name.c_str(), kSkillIconChild));
    }
}
}  // namespace

bool CheckLevelSceneContract(const ContentFile& content, const ContentIndex& index)
{
    const SceneTree tree(content, index);
    const int64_t manager = tree.FindNamed(kManagerName);
    const ContentObject* managerScript = manager == 0 ? nullptr : ScriptOf(tree.At(manager), kManagerScript);
    // The manager object with its script is what makes a file a level scene; anything else passes
    // without further checks.
    if (managerScript == nullptr)
        return true;
    const std::string& part = managerScript->part;
    const YAML::Mark mark = managerScript->node.Mark();
    bool kept = true;
    // A missing object has no place in the text, so each problem is reported at the manager's
    // script. The lambda captures kept by reference, so a refusal made inside CheckSkillButtons
    // also fails the scene.
    const auto refuse = [&](const std::string& what) {
        ReportTextError(part, mark, "the level scene " + what);
        kept = false;
    };
    for (const char* name : kRequiredObjects)
        if (tree.FindNamed(name) == 0)
            refuse(FormatString("has no object '%s'", name));
    // Holds only tags found exactly once. With none or two there is no single station to search
    // below, so the tag is reported and left out.
    std::map<std::string, int64_t> stations;
    for (const char* tag : kSingleTags)
    {
        const std::vector<int64_t> tagged = tree.Tagged(tag);
        if (tagged.size() != 1)
            refuse(FormatString("has %zu objects tagged '%s', not one", tagged.size(), tag));
        else
            stations[tag] = tagged.front();
    }
    for (const char* tag : kQueueStationTags)
    {
        const auto station = stations.find(tag);
        // The station's count was already refused above; searching for its queue places would only
        // add five more reports.
        if (station == stations.end())
            continue;
        for (int place = 1; place <= kQueuePlaces; ++place)
        {
            const std::string path = FormatString("CounterChecker/NPCStandPoint%d", place);
            if (tree.FindChild(station->second, path) == 0)
                refuse(FormatString("has no '%s' below '%s', tagged '%s'", path.c_str(),
                                    tree.At(station->second).name.c_str(), tag));
        }
    }
    // Collects the stand points of the shelves that have a proper one, for comparison with the
    // manager's list. A shelf without one is reported here and adds nothing to the set.
    std::set<int64_t> standPoints;
    for (const int64_t shelf : tree.Tagged(kShelfTag))
    {
        const int64_t point = tree.FindChild(shelf, kStandPointChild);
        if (point == 0 || ScriptOf(tree.At(point), kStandPointScript) == nullptr)
            refuse(FormatString("has no '%s' with an %s below the shelf '%s'", kStandPointChild, kStandPointScript,
                                tree.At(shelf).name.c_str()));
        else
            standPoints.insert(point);
    }
    std::set<int64_t> listed;
    const YAML::Node freePoints = managerScript->node[kFreeShelfPointsField];
    if (freePoints.IsDefined() && freePoints.IsSequence())
        for (const YAML::Node& entry : freePoints)
            if (entry.IsMap() && entry["id"].IsDefined())
                listed.insert(entry["id"].as<int64_t>());
    // As sets, order and repeats do not matter: stand points 10 and 20 match a list of 20, 10,
    // while a list of 10 alone is refused. A missing list is an empty set and passes only when no
    // shelf gave a stand point.
    if (listed != standPoints)
        refuse(FormatString("lists %zu free shelf points in '%s', which must be its %zu shelves' stand points",
                            listed.size(), kFreeShelfPointsField, standPoints.size()));
    CheckSkillButtons(tree, refuse);
    return kept;
}
