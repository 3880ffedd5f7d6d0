// Reading a scene's bake text, gathering its boxes in world space, baking
// and checking that the navigation manager takes the result.
#include "Tools/DataBuilder/ContentNavMeshes.h"

#include <recastnavigation/Recast.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include <yaml-cpp/yaml.h>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/NavigationManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Tools/DataBuilder/ContentKeyedObjects.h"
#include "Tools/DataBuilder/NavMeshBake.h"
#include "Tools/DataBuilder/TextDiagnostics.h"

namespace
{
// Bakes a navigation mesh for each NavMeshSettings object whose text asks for one and adds it to
// the built file as a new object. BakeContentNavMeshes indexes the file's objects by path ID once,
// then runs a SceneBake per settings object: Read takes the settings and collects box colliders,
// and Run bakes them, links the result to the settings and tries it on the navigation manager.
// ReadContentNavMeshBake stops after Read and leaves the file unchanged. A bake makes the file
// longer than the content, so whatever asserts equal object counts has to run before it.
const std::set<std::string> kBakeKeys = {"data",       "agentRadius", "agentHeight", "agentClimb",    "maxSlope",
                                         "cellSize",   "cellHeight",  "tileSize",    "minRegionArea", "mergeRegionArea",
                                         "heightMesh", "maxDrop",     "walkable",    "blocking",      "areas"};

// Walks up to the root and multiplies parent by local, so the local transform applies first. A
// child at x = 1 under an unrotated root at x = 10 with scale 2 ends up at x = 12.
Matrix4x4f LocalToWorld(const Transform& transform)
{
    Matrix4x4f local;
    local.SetTRS(transform.GetLocalPosition(), transform.GetLocalRotation(), transform.GetLocalScale());
    const Transform* parent = transform.GetParent();
    return parent == nullptr ? local : LocalToWorld(*parent) * local;
}

// Handles one settings object. It holds references to the content object, the file and the index,
// which must outlive it; the index is shared between bakes so that each sees the IDs taken before
// it.
class SceneBake
{
public:
    SceneBake(const ContentObject& object, BuiltFile& file, std::map<int64_t, Object*>& objects)
        : m_Object(object), m_File(file), m_Objects(objects), m_Text(object.node[kNavMeshBakeKey])
    {}

    // The settings and the boxes in world space; false, reported.
    bool Read(ContentNavMeshBake& bake)
    {
        if (!m_Text.IsMap())
            return Refuse(m_Text, "'bake' is a map of the bake's settings and objects");
        for (const auto& entry : m_Text)
        {
            // An unknown key is refused and not skipped, since a misspelt setting would otherwise
            // silently leave its default in force.
            if (kBakeKeys.count(entry.first.Scalar()) == 0)
                Refuse(entry.first, FormatString("'%s' is no bake setting", entry.first.Scalar().c_str()));
        }
        NavMeshBakeSettings& settings = bake.settings;
        RecastBakeSettings& recast = settings.recast;
        ReadPathID(bake.dataID);
        ReadPositive("agentRadius", recast.agentRadius);
        ReadPositive("agentHeight", recast.agentHeight);
        ReadPositive("agentClimb", recast.agentClimb);
        ReadPositive("maxSlope", recast.maxSlopeDegrees);
        ReadPositive("cellSize", recast.cellSize);
        ReadPositive("cellHeight", recast.cellHeight);
        ReadCount("tileSize", recast.tileCells);
        ReadCount("minRegionArea", recast.minRegionArea);
        ReadCount("mergeRegionArea", recast.mergeRegionArea);
        ReadPositive("maxDrop", settings.maxDrop);
        // Absent keys keep the defaults of the settings structs, here as in ReadPositive and
        // ReadCount.
        if (m_Text["heightMesh"].IsDefined() && !YAML::convert<bool>::decode(m_Text["heightMesh"], settings.heightMesh))
            Refuse(m_Text["heightMesh"], "'heightMesh' is true or false");
        std::map<int64_t, unsigned char> marks;
        // The marks have to be complete before the walkable objects are gathered, because each box
        // takes its mark when it is added.
        ReadAreas(marks);
        GatherListed("walkable", marks, RC_WALKABLE_AREA, bake.geometry);
        GatherListed("blocking", marks, RC_NULL_AREA, bake.geometry);
        return m_Passed;
    }

    bool Run()
    {
        ContentNavMeshBake bake;
        if (!Read(bake))
            return false;
        const int64_t dataID = bake.dataID;
        auto* data =
            static_cast<NavMeshData*>(Object::Produce(NavMeshData::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
        data->Reset();
        // The asset is named after the text file without folder or last extension:
        // "Scenes/Harbor.yaml" gives "Harbor".
        data->SetName(std::filesystem::path(m_Object.part).stem().string().c_str());
        // Appending during ForEachKeyedObject works because that loop indexes the vector anew and
        // stops at the content's count, so the new object is not visited.
        m_File.objects.push_back(BuiltObject{dataID, data});
        m_File.references.AddLocal(dataID, data->GetInstanceID());
        // Marks the path ID as taken: a second bake giving the same 'data' is refused in
        // ReadPathID. A failure after this point leaves the new object in both the file and the
        // index.
        m_Objects[dataID] = data;
        std::string failure;
        if (!BakeNavMesh(bake.geometry, bake.settings, *data, failure))
            return Refuse(m_Text, "the navigation mesh cannot be baked: " + failure);
        // The cast relies on ForEachKeyedObject having checked that the object is exactly a
        // NavMeshSettings.
        static_cast<NavMeshSettings*>(m_Objects.at(m_Object.id))
            ->SetNavMeshData(PPtr<NavMeshData>(data->GetInstanceID()));
        return CheckLoads(*data);
    }

private:
    // The manager refuses what the player would refuse; what it loads here
    // is unloaded again.
    bool CheckLoads(NavMeshData& data)
    {
        NavigationManager* manager = GetNavigationManager();
        // Without a manager, or when the bake gave no tiles, there is nothing to try and the bake
        // passes.
        if (manager == nullptr || data.GetNavMeshTiles().empty())
            return true;
        const uint32_t surface = manager->LoadData(data);
        if (surface == 0)
            return Refuse(m_Text, "the navigation manager refuses the baked navigation mesh");
        manager->UnloadData(surface);
        return true;
    }

    void ReadPathID(int64_t& id)
    {
        const YAML::Node node = m_Text["data"];
        if (!node.IsDefined() || !node.IsScalar() || !YAML::convert<int64_t>::decode(node, id) || id <= 0)
        {
            Refuse(node.IsDefined() ? node : m_Text, "'data' gives the baked asset's path ID, above 0");
            return;
        }
        // The index holds the content's objects and the assets baked so far, so a clash with
        // either is found here.
        if (m_Objects.count(id) != 0)
            Refuse(node, FormatString("the path ID %lld of the baked asset is taken", static_cast<long long>(id)));
    }

    void ReadPositive(const char* key, float& value)
    {
        const YAML::Node node = m_Text[key];
        if (!node.IsDefined())
            return;
        // The value is overwritten even when it is refused; that is harmless because Read then
        // returns false and nothing is baked. The finite check is needed since YAML can spell
        // infinity, which is above 0.
        if (!node.IsScalar() || !YAML::convert<float>::decode(node, value) || !std::isfinite(value) || value <= 0.0f)
            Refuse(node, FormatString("'%s' is a number above 0", key));
    }

    void ReadCount(const char* key, int& value)
    {
        const YAML::Node node = m_Text[key];
        if (!node.IsDefined())
            return;
        // Zero is refused too, so the way to get a default is to leave the key out. Text such as
        // 2.5 does not decode as an int.
        if (!node.IsScalar() || !YAML::convert<int>::decode(node, value) || value <= 0)
            Refuse(node, FormatString("'%s' is a whole number above 0", key));
    }

    // Area marks of walkable objects: {object: {id: n}, area: 0 to 31}.
    void ReadAreas(std::map<int64_t, unsigned char>& marks)
    {
        const YAML::Node areas = m_Text["areas"];
        if (!areas.IsDefined())
            return;
        if (!areas.IsSequence())
        {
            Refuse(areas, "'areas' lists {object: {id: n}, area: a}");
            return;
        }
        for (const YAML::Node& entry : areas)
        {
            int area = -1;
            // The object is looked up before the area is checked, so an entry with both wrong gets
            // both reports. The 0 of a refused object keeps it out of the marks below.
            const int64_t id = entry.IsMap() ? GameObjectID(entry["object"]) : 0;
            if (!entry.IsMap() || !entry["area"].IsScalar() || !YAML::convert<int>::decode(entry["area"], area) ||
                area < 0 || area >= MoxelNav::kNavAreaCount)
            {
                Refuse(entry, "an area mark is {object: {id: n}, area: a} with a from 0 to 31");
                continue;
            }
            // Recast's RC_NULL_AREA is 0, so storing area 0 as it stands would make the object
            // unwalkable; it becomes RC_WALKABLE_AREA instead, while area 5 stays 5. If an object
            // is marked twice, the last entry wins.
            if (id != 0)
                marks[id] = area == 0 ? RC_WALKABLE_AREA : static_cast<unsigned char>(area);
        }
    }

    // The local ID of the game object a reference names, else 0, reported.
    int64_t GameObjectID(const YAML::Node& reference)
    {
        int64_t id = 0;
        if (!reference.IsMap() || reference.size() != 1 || !reference["id"].IsScalar() ||
            !YAML::convert<int64_t>::decode(reference["id"], id))
        {
            Refuse(reference.IsDefined() ? reference : m_Text, "a bake object is {id: n} of this file");
            return 0;
        }
        // The class check here is what lets GatherListed cast the found object to a GameObject
        // without testing it again.
        const auto found = m_Objects.find(id);
        if (found == m_Objects.end() || DynamicObjectCast<Moxel::GameObject>(found->second) == nullptr)
        {
            Refuse(reference, FormatString("object %lld is no game object of this file", static_cast<long long>(id)));
            return 0;
        }
        return id;
    }

    void GatherListed(const char* key, const std::map<int64_t, unsigned char>& marks, unsigned char mark,
                      NavMeshBakeGeometry& geometry)
    {
        const YAML::Node list = m_Text[key];
        if (!list.IsDefined())
            return;
        if (!list.IsSequence())
        {
            Refuse(list, FormatString("'%s' lists game objects as {id: n}", key));
            return;
        }
        for (const YAML::Node& reference : list)
        {
            const int64_t id = GameObjectID(reference);
            if (id == 0)
                continue;
            const auto marked = marks.find(id);
            // Area marks count only for the walkable list; a blocking object keeps RC_NULL_AREA
            // even if 'areas' names it. The lookup uses the listed object's ID, so a mark on a
            // child that is not listed itself has no effect.
            const unsigned char objectMark = mark == RC_WALKABLE_AREA && marked != marks.end() ? marked->second : mark;
            GatherBoxes(static_cast<Moxel::GameObject&>(*m_Objects.at(id)), objectMark, geometry);
        }
    }

    // The enabled solid box colliders of the object and its children.
    static void GatherBoxes(const Moxel::GameObject& object, unsigned char mark, NavMeshBakeGeometry& geometry)
    {
        const Transform* transform = object.QueryComponent<Transform>();
        // The hierarchy is reached through the transform, so without one neither the object nor
        // anything below it adds boxes.
        if (transform == nullptr)
            return;
        const Matrix4x4f localToWorld = LocalToWorld(*transform);
        for (int k = 0; k < object.GetComponentCount(); ++k)
        {
            const auto* box = DynamicObjectCast<BoxCollider>(object.GetComponentPtrAtIndex(k));
            // Centre and size are passed in the collider's local space; the matrix carries
            // position, rotation and scale, including those of the parents.
            if (box != nullptr && box->GetEnabled() && !box->GetIsTrigger())
                geometry.AddBox(localToWorld, box->GetCenter(), box->GetSize(), mark);
        }
        for (int k = 0; k < transform->GetChildrenCount(); ++k)
            GatherBoxes(transform->GetChild(k)->GetGameObject(), mark, geometry);
    }

    bool Refuse(const YAML::Node& at, const std::string& message)
    {
        ReportTextError(m_Object.part, at.IsDefined() ? at.Mark() : YAML::Mark::null_mark(), message);
        m_Passed = false;
        return false;
    }

    const ContentObject& m_Object;
    BuiltFile& m_File;
    std::map<int64_t, Object*>& m_Objects;
    const YAML::Node m_Text;
    bool m_Passed = true;
};

// Relies on the file still holding just the content's objects, so it has to run before a bake
// appends to it.
std::map<int64_t, Object*> ObjectsByPathID(const ContentFile& content, const BuiltFile& file)
{
    MOXEL_ASSERT(file.objects.size() == content.objects.size());
    std::map<int64_t, Object*> objects;
    for (const BuiltObject& built : file.objects)
        objects[built.pathID] = built.object;
    return objects;
}
}  // namespace

bool ReadContentNavMeshBake(const ContentFile& content, const ContentObject& settings, BuiltFile& file,
                            ContentNavMeshBake& bake)
{
    // A temporary index is enough here, as Read only looks objects up; the 'data' ID is still
    // checked against it.
    std::map<int64_t, Object*> objects = ObjectsByPathID(content, file);
    return SceneBake(settings, file, objects).Read(bake);
}

bool BakeContentNavMeshes(const ContentFile& content, BuiltFile& file)
{
    // Built once outside the loop and captured by reference, so IDs added by one Run are known to
    // the next.
    std::map<int64_t, Object*> objects = ObjectsByPathID(content, file);
    return ForEachKeyedObject<NavMeshSettings>(content, file, kNavMeshBakeKey,
                                               [&](const ContentObject& object, const YAML::Node&, NavMeshSettings&) {
                                                   return SceneBake(object, file, objects).Run();
                                               });
}
