// Produce, derive the hierarchy lists, encode and read each object.
#include "Tools/DataBuilder/ContentObjects.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Persistent/ObjectReadTarget.h"
#include "Runtime/Procedural/SubstanceArchive.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture3D.h"
#include "Tools/DataBuilder/AudioClipSource.h"
#include "Tools/DataBuilder/AudioMixerSource.h"
#include "Tools/DataBuilder/AvatarContent.h"
#include "Tools/DataBuilder/ContentKeyedObjects.h"
#include "Tools/DataBuilder/ContentLightProbes.h"
#include "Tools/DataBuilder/ContentNavMeshes.h"
#include "Tools/DataBuilder/ContentOcclusion.h"
#include "Tools/DataBuilder/ControllerContent.h"
#include "Tools/DataBuilder/FieldEncoder.h"
#include "Tools/DataBuilder/FontContent.h"
#include "Tools/DataBuilder/MeshContent.h"
#include "Tools/DataBuilder/ObjectStoredForm.h"
#include "Tools/DataBuilder/ProceduralPackageContent.h"
#include "Tools/DataBuilder/ShaderTextCheck.h"
#include "Tools/DataBuilder/SpriteContent.h"
#include "Tools/DataBuilder/StoredNames.h"
#include "Tools/DataBuilder/TerrainHeightsSource.h"
#include "Tools/DataBuilder/TextAssetSource.h"
#include "Tools/DataBuilder/TextDiagnostics.h"
#include "Tools/DataBuilder/TextureSourceImage.h"

namespace
{
// These keys of an object's text are never stored fields. ReadFields has the encoder skip them,
// and GivesFieldsOutside does not count them as a script's fields. A new source key has to be
// added here as well, or it is handed to the encoder as a field of the class. The mesh geometry
// key is absent because it is skipped for meshes only.
const std::set<std::string> kObjectKeys = {"id",
                                           "class",
                                           "components",
                                           kTextureImageKey,
                                           kCubemapFacesKey,
                                           kVolumeSlicesKey,
                                           kNavMeshBakeKey,
                                           kAudioClipSoundKey,
                                           kTextAssetTextKey,
                                           kAudioMixerDescriptionKey,
                                           kAvatarDescriptionKey,
                                           kControllerDescriptionKey,
                                           kLightProbesKey,
                                           kOcclusionDataKey,
                                           kSpriteDescriptionKey,
                                           kSpriteAtlasKey,
                                           kProceduralPackageKey,
                                           kFontFileKey,
                                           kTerrainHeightsKey};

// The key each texture class takes its pixels from.
struct TextureSourceKey
{
    const char* key;
    int classID;
};
// AcceptsTextureImage tests the target against this table and FillTextureImage casts by key, so
// the class paired with a key here must be the one FillTextureImage casts to for that key.
const TextureSourceKey kTextureSourceKeys[] = {{kTextureImageKey, Texture2D::kClassID},
                                               {kCubemapFacesKey, Cubemap::kClassID},
                                               {kVolumeSlicesKey, Texture3D::kClassID}};
// The script's class is checked as the binding's own refusal.
constexpr const char* kUncheckedReferenceType = "PPtr<$>";

// True for a positive decimal number that fits 64 bits. Signs, spaces and letters fail the digit
// test, so "-5" and "0x10" are refused. An empty scalar passes that test and fails in the decode,
// as does a number too large, and "0" fails the last comparison.
bool ReadLocalID(const YAML::Node& node, int64_t& id)
{
    return node.IsScalar() && node.Scalar().find_first_not_of("0123456789") == std::string::npos &&
           YAML::convert<int64_t>::decode(node, id) && id > 0;
}

// Builds the same {id: n} form a text can give, so a derived reference goes through Resolve like a
// written one and compares equal to it in CanonicalText.
YAML::Node LocalReference(int64_t id)
{
    YAML::Node reference(YAML::NodeType::Map);
    reference["id"] = id;
    return reference;
}

// Text of a node with the style and the key order taken out.
std::string CanonicalText(const YAML::Node& node)
{
    if (node.IsScalar())
        return node.Scalar();
    if (node.IsNull() || !node.IsDefined())
        return "null";
    // Nested values are written recursively, each item ending in a comma. {second: {id: 7}, first:
    // 4} becomes "{first:4,second:{id:7,},}", whichever of its keys came first.
    std::string text = node.IsSequence() ? "[" : "{";
    std::vector<std::string> items;
    for (const auto& entry : node)
        items.push_back(node.IsSequence() ? CanonicalText(entry) : entry.first.Scalar() + ":" + CanonicalText(entry.second));
    // Only a map's entries are sorted. The order of a sequence carries meaning and stays in the
    // text; SameItems sorts the outer items itself where order is not to count.
    if (node.IsMap())
        std::sort(items.begin(), items.end());
    for (const std::string& item : items)
        text += item + ",";
    return text + (node.IsSequence() ? "]" : "}");
}

// The class a reference type names: "PPtr<Transform>" and a script field's
// "PPtr<$Transform>" name Transform; "PPtr<$>" names none.
std::string ReferencedClassName(const char* fieldType)
{
    std::string_view type(fieldType);
    constexpr std::string_view kOpen = "PPtr<";
    // The prefix test comes first, so back() is never called on an empty view.
    if (type.substr(0, kOpen.size()) != kOpen || type.back() != '>')
        return std::string();
    // Cuts the prefix and the closing bracket: "PPtr<Transform>" has 15 characters, so 15 - 5 - 1
    // = 9 are kept from position 5, which is "Transform".
    type = type.substr(kOpen.size(), type.size() - kOpen.size() - 1);
    if (!type.empty() && type.front() == '$')
        type.remove_prefix(1);
    return std::string(type);
}

// A class the engine does not know is a script's: only a script component can be one.
bool IsOfReferencedClass(const std::string& objectClass, const std::string& expected)
{
    // A field that names no class takes an object of any class, which is how "PPtr<$>" switches
    // the check off.
    if (expected.empty())
        return true;
    const int objectClassID = Object::StringToClassID(objectClass.c_str());
    const int expectedClassID = Object::StringToClassID(expected.c_str());
    // A negative ID means the engine has no class of that name. The object then only has to be
    // some MonoBehaviour; whether it is of the very script class the field names is not compared
    // here.
    if (expectedClassID < 0)
        return Object::ClassDerivesFrom(objectClassID, MonoBehaviour::kClassID);
    return Object::ClassDerivesFrom(objectClassID, expectedClassID);
}

// Turns the references of the text into file ID and path ID pairs, checking each against the index
// of all content files. FindTarget does the lookup for both public methods: Resolve reports what
// goes wrong, while LocalTarget stays silent and gives 0.
class ContentReferences : public ReferenceResolver
{
public:
    ContentReferences(const ContentFile& content, const ContentIndex& index, BuiltFileReferences& references)
        : m_Content(content), m_Index(index), m_References(references)
    {
    }

    // Only the address is kept, so the string must outlive the calls that follow. It has to be set
    // before Resolve, which dereferences it for every refusal; LocalTarget does not use it.
    void SetPart(const std::string& part) { m_Part = &part; }

    // The local ID of a reference within this file to an object of the
    // class, else 0; the reference's own refusal is Resolve's.
    int64_t LocalTarget(const YAML::Node& reference, const char* className) const
    {
        // A reference with a 'file' gives 0 even when it names this very file.
        if (!IsReferenceForm(reference) || reference["file"].IsDefined())
            return 0;
        const std::string expected(className);
        std::string problem;
        YAML::Mark where;
        int64_t id = 0;
        // The problem is dropped here because the same node is resolved again when its field is
        // encoded. A reference by id comes back whatever class the object has, so the hierarchy
        // pass also asks HasField whether the target holds the list in question.
        return FindTarget(reference, expected, m_Content.name, id, problem, where) ? id : 0;
    }

    bool Resolve(const YAML::Node& reference, const char* fieldName, const char* fieldType,
                 LocalIdentifier& stored) override
    {
        // Reset first, so that a null reference, which is accepted, and a refused one both leave
        // an empty identifier and not the caller's earlier value.
        stored = LocalIdentifier{};
        if (reference.IsNull())
            return true;
        if (!IsReferenceForm(reference))
            return Refuse(reference, "a reference is null, {id: n} or {name: text}, either with a 'file'");
        const std::string file = reference["file"].IsDefined() ? reference["file"].Scalar() : m_Content.name;
        const std::string expected = ReferencedClassName(fieldType);
        std::string problem;
        YAML::Mark where;
        int64_t id = 0;
        if (!FindTarget(reference, expected, file, id, problem, where))
        {
            ReportTextError(*m_Part, where, problem);
            return false;
        }
        // FindTarget succeeded, so both the file and the id are in the index and neither lookup
        // can miss.
        const auto object = m_Index.objects.at(file).find(id);
        // The class is tested here for all references: FindTarget does not test it for an id, and
        // for a name it may hand back the named object itself. {name: Cube} in a field taking a
        // Rigidbody, where Cube has none, is refused here as being a GameObject.
        if (!IsOfReferencedClass(object->second, expected))
            return Refuse(reference, FormatString("'%s' (%s) takes a %s, but object %lld of '%s' is a %s", fieldName,
                                                  fieldType, expected.c_str(), static_cast<long long>(id), file.c_str(),
                                                  object->second.c_str()));
        stored.m_PathID = id;
        // File ID 0 stands for the file being built, also when the text spells out its name.
        // ExternalFileID is asked last, so a refused reference does not enter its file into the
        // externals.
        stored.m_FileID = file == m_Content.name ? 0 : m_References.ExternalFileID(file);
        return true;
    }

private:
    bool Refuse(const YAML::Node& at, const std::string& message)
    {
        ReportTextError(*m_Part, at.Mark(), message);
        return false;
    }

    static bool IsReferenceForm(const YAML::Node& reference)
    {
        // Tested before the lookups below, since yaml-cpp throws when a scalar is indexed by a
        // key.
        if (!reference.IsMap())
            return false;
        const YAML::Node file = reference["file"];
        const YAML::Node name = reference["name"];
        int64_t id = 0;
        const bool byID = reference["id"].IsDefined() && ReadLocalID(reference["id"], id);
        const bool byName = name.IsDefined() && name.IsScalar() && !name.Scalar().empty();
        // Exactly one of id and name has to be usable, and the size leaves no room for other keys.
        // {id: 4} has size 1 and {id: 4, file: a} has size 2; {id: 4, name: Cube} fails the first
        // test, and {id: 4, note: x} has size 2 without a file and fails the last.
        return byID != byName && (!file.IsDefined() || file.IsScalar()) &&
               reference.size() == (file.IsDefined() ? 2u : 1u);
    }

    // The local ID in file of the object the reference names; false with
    // the problem and its place otherwise. A name names the one
    // object of the file that gives it as its m_Name, or, for a field
    // that takes a component, that game object's one component of the
    // class.
    bool FindTarget(const YAML::Node& reference, const std::string& expected, const std::string& file, int64_t& id,
                    std::string& problem, YAML::Mark& where) const
    {
        // The index holds the files being built, so a reference into any other file ends here,
        // reported at its 'file' value.
        const auto target = m_Index.objects.find(file);
        if (target == m_Index.objects.end())
        {
            where = reference["file"].Mark();
            problem = FormatString("no data file '%s' is built", file.c_str());
            return false;
        }
        // Both callers have passed IsReferenceForm, so exactly one of the two keys is given.
        const YAML::Node given = reference["id"].IsDefined() ? reference["id"] : reference["name"];
        where = given.Mark();
        if (reference["id"].IsDefined())
        {
            // ReadLocalID also fills the caller's id. No class is compared on this path; that is
            // left to Resolve.
            if (!ReadLocalID(given, id) || target->second.count(id) == 0)
            {
                problem = FormatString("'%s' has no object %s", file.c_str(), given.Scalar().c_str());
                return false;
            }
            return true;
        }
        const std::string& name = given.Scalar();
        const std::vector<ContentNamedObject>* named = FindNamedObjects(m_Index, file, name);
        if (named == nullptr)
        {
            problem = FormatString("'%s' has no object named '%s'", file.c_str(), name.c_str());
            return false;
        }
        // A name given twice still names the one of them of the class taken.
        std::vector<const ContentNamedObject*> candidates;
        // An object counts as a candidate only when it is itself of the class taken. A game object
        // that merely has a component of that class does not.
        for (const ContentNamedObject& object : *named)
        {
            if (IsOfReferencedClass(target->second.at(object.id), expected))
                candidates.push_back(&object);
        }
        // A name used once passes whatever its class. With a game object and a Material both named
        // "Cube", a field taking a Material has one candidate and succeeds, but a field taking a
        // Transform has none and is refused, even if the game object has a Transform.
        if (named->size() > 1 && candidates.size() != 1)
        {
            // With several candidates the message points at two of them; with none it points at
            // the first two objects of that name, so the places shown are the ones in conflict.
            const ContentNamedObject& first = candidates.size() > 1 ? *candidates[0] : (*named)[0];
            const ContentNamedObject& second = candidates.size() > 1 ? *candidates[1] : (*named)[1];
            problem =
                FormatString("'%s' names more than one object of '%s': %s and %s", name.c_str(), file.c_str(),
                             TextPlace(first.part, first.mark).c_str(), TextPlace(second.part, second.mark).c_str());
            return false;
        }
        // For a name used once the object is taken although its class may not fit, because
        // FindComponent needs it as the owner to search from.
        id = named->size() > 1 ? candidates.front()->id : named->front().id;
        if (IsOfReferencedClass(target->second.at(id), expected))
            return true;
        return FindComponent(file, name, expected, id, problem);
    }

    // The one component of the game object id that is of the class, in
    // place of id; false, with the problem, when there is more than one.
    bool FindComponent(const std::string& file, const std::string& name, const std::string& expected, int64_t& id,
                       std::string& problem) const
    {
        // A file without owned components leaves id as it is and still returns true; the class
        // check in Resolve then refuses the object if it does not fit.
        const auto owners = m_Index.owners.find(file);
        if (owners == m_Index.owners.end())
            return true;
        const std::map<int64_t, std::string>& classes = m_Index.objects.at(file);
        // Zero can mark "none yet" because local IDs are positive.
        int64_t found = 0;
        for (const auto& [component, owner] : owners->second)
        {
            // Derived classes count as matches, so a field taking a Collider on a game object with
            // a BoxCollider and a SphereCollider finds two and is refused, while a field taking a
            // BoxCollider finds one.
            if (owner != id || !IsOfReferencedClass(classes.at(component), expected))
                continue;
            if (found != 0)
            {
                problem = FormatString("'%s' has more than one %s", name.c_str(), expected.c_str());
                return false;
            }
            found = component;
        }
        // Without one, the class check names what the name found.
        if (found != 0)
            id = found;
        return true;
    }

    const ContentFile& m_Content;
    const ContentIndex& m_Index;
    BuiltFileReferences& m_References;
    const std::string* m_Part = nullptr;
};

// Fills one file in stages: make all objects, derive the hierarchy lists into the text, bind
// scripts, read fields, then fill the constants that need other objects. Most refusals only clear
// m_Passed and let the work go on, so one run reports as many problems as it can. The content's
// objects, m_File.objects and m_Trees are used with one shared index, which holds only if m_File
// starts without objects.
class ContentFileFiller
{
public:
    ContentFileFiller(const ContentFile& content, const ContentIndex& index, BuiltFile& file)
        : m_Content(content), m_Index(index), m_File(file), m_Resolver(content, index, file.references), m_Names(index)
    {
    }

    bool Fill()
    {
        m_File.version = m_Content.version;
        m_File.typeTrees = m_Content.typeTrees;
        for (const ContentObject& object : m_Content.objects)
            Produce(object);
        // An object that could not be made has no entry in m_File.objects or m_Trees, so the
        // indices no longer match those of the content. Stopping after the loop reports every such
        // class first and keeps the steps below from pairing an object with another's tree.
        if (!m_Passed)
            return false;
        // Needs the type trees of all objects for HasField, and has to run before ReadFields,
        // which encodes the lists written into the nodes here.
        DeriveHierarchyLists();
        // Every script is bound before any field is read, so that a script
        // field naming a script component later in the file reaches it;
        // without its script bound every script field would be refused too.
        // Both passes go in path ID order: a reference enters its file into
        // the externals when first read.
        const std::vector<size_t> order = PathIDOrder(m_File);
        // Indexed by content position, like m_Trees, although both loops visit the objects in path
        // ID order.
        std::vector<bool> bound(m_Content.objects.size());
        for (size_t i : order)
            bound[i] = BindScript(m_Content.objects[i], *m_File.objects[i].object, *m_Trees[i]);
        for (size_t i : order)
        {
            if (bound[i])
                ReadFields(m_Content.objects[i], *m_File.objects[i].object, *m_Trees[i]);
        }
        // A mixer's compiled constant comes from its description.
        if (!ForEachKeyedObject<AudioMixer>(
                m_Content, m_File, kAudioMixerDescriptionKey,
                [](const ContentObject& object, const YAML::Node& description, AudioMixer& mixer) {
                    return FillAudioMixerFromDescription(object.part, description, mixer);
                }))
            m_Passed = false;
        // An avatar's constant comes from the transforms below its root.
        if (!ForEachKeyedObject<Avatar>(
                m_Content, m_File, kAvatarDescriptionKey,
                [this](const ContentObject& object, const YAML::Node& description, Avatar& avatar) {
                    return FillAvatarFromHierarchy(object.part, description, m_File, avatar);
                }))
            m_Passed = false;
        // A controller's constant is compiled from its text.
        if (!ForEachKeyedObject<AnimatorController>(
                m_Content, m_File, kControllerDescriptionKey,
                [this](const ContentObject& object, const YAML::Node& text, AnimatorController& controller) {
                    return FillControllerFromText(object.part, text, m_File, controller);
                }))
            m_Passed = false;
        // Atlases take their pixels from the sprites that name them, and
        // sprites their place from the atlas.
        if (m_Passed && !FillSpritesFromContent(m_Content, m_File))
            m_Passed = false;
        return m_Passed;
    }

private:
    void Produce(const ContentObject& object)
    {
        const int classID = Object::StringToClassID(object.className.c_str());
        Object* made = Object::Produce(classID, 0, kMemBaseObjectId, kCreateAndRegister);
        if (made == nullptr)
        {
            Refuse(object.part, object.node["class"],
                   FormatString("the class '%s' cannot be made", object.className.c_str()));
            return;
        }
        // Runs before the fields are read, so the values of the text are written over what Reset
        // sets and not the other way round.
        made->Reset();
        m_File.objects.push_back(BuiltObject{object.id, made});
        // The path ID is tied to the instance here, for all objects before the first reference is
        // resolved, so that an object can refer to one that comes later in the file.
        m_File.references.AddLocal(object.id, made->GetInstanceID());
        auto tree = std::make_unique<TypeTree>();
        // This is the tree of the class alone. For a script component BindScript generates it
        // again once the script's class is set.
        ObjectReadTarget(*made).GenerateTypeTree(*tree, kNoTransferInstructionFlags);
        m_Trees.push_back(std::move(tree));
        // Taken after the push, so the position is that of the tree just added, and also that of
        // the object in m_File.objects.
        m_Positions[object.id] = m_Trees.size() - 1;
    }

    // False also for an id that is not in this file, so callers need no separate test for that.
    bool HasField(int64_t id, const char* field) const
    {
        const auto found = m_Positions.find(id);
        return found != m_Positions.end() && !FindTypeTreeChildByPath(m_Trees[found->second]->Root(), field).IsNull();
    }

    // Components name their game object and children their father; the opposite lists are gathered
    // from those references. All objects are visited before a list is given out, because an owner
    // may stand before or after the objects that name it.
    void DeriveHierarchyLists()
    {
        std::map<int64_t, YAML::Node> components;
        std::map<int64_t, YAML::Node> children;
        for (const ContentObject& object : m_Content.objects)
        {
            // A YAML::Node copy is a handle on the same tree. What is assigned through it changes
            // the content's own node, and that is how the derived fields reach ReadFields.
            YAML::Node node = object.node;
            if (object.ownerID != 0)
            {
                const YAML::Node given = node["m_GameObject"];
                // A component nested under a game object may still give 'm_GameObject', by id or
                // by name, as long as it leads to that owner. Any other value is reported and then
                // replaced.
                if (given.IsDefined() && m_Resolver.LocalTarget(given, "GameObject") != object.ownerID)
                    Refuse(object.part, given, "a component listed under a game object belongs to it");
                node["m_GameObject"] = LocalReference(object.ownerID);
            }
            // Covers nested components, whose reference was just written, as well as objects
            // listed on their own that give 'm_GameObject' themselves.
            const int64_t owner =
                node["m_GameObject"].IsDefined() ? m_Resolver.LocalTarget(node["m_GameObject"], "GameObject") : 0;
            if (owner != 0 && HasField(owner, "m_Component"))
            {
                YAML::Node pair(YAML::NodeType::Map);
                pair["first"] = Object::StringToClassID(object.className.c_str());
                pair["second"] = LocalReference(object.id);
                // A new map entry is a null node, which yaml-cpp turns into a sequence on the
                // first push_back. Items therefore follow content order.
                components[owner].push_back(pair);
            }
            const int64_t father =
                node["m_Father"].IsDefined() ? m_Resolver.LocalTarget(node["m_Father"], "Transform") : 0;
            if (father != 0 && HasField(father, "m_Children"))
                children[father].push_back(LocalReference(object.id));
        }
        for (const ContentObject& object : m_Content.objects)
        {
            GiveDerivedList(object, "m_Component", components);
            GiveDerivedList(object, "m_Children", children);
        }
    }

    // A list the text gives names the same objects as the derived one, in an
    // order of its own: a dumped file keeps an order that is not its
    // objects' (a child added later drawn before older siblings).
    static bool SameItems(const YAML::Node& given, const YAML::Node& derived)
    {
        // A derived list is always a sequence by now, so an explicit null compares as "null"
        // against "[]" and does not agree, even when nothing names the object.
        if (!given.IsSequence())
            return CanonicalText(given) == CanonicalText(derived);
        std::vector<std::string> givenItems, derivedItems;
        for (const auto& entry : given)
            givenItems.push_back(CanonicalText(entry));
        for (const auto& entry : derived)
            derivedItems.push_back(CanonicalText(entry));
        std::sort(givenItems.begin(), givenItems.end());
        std::sort(derivedItems.begin(), derivedItems.end());
        // Sorted copies are compared, so repeats count: an object listed twice in the text does
        // not match one derived entry. Items are compared as text, so a given reference matches
        // only in the {id: n} form that LocalReference writes.
        return givenItems == derivedItems;
    }

    void GiveDerivedList(const ContentObject& object, const char* field, std::map<int64_t, YAML::Node>& derived)
    {
        if (!HasField(object.id, field))
            return;
        YAML::Node list = derived[object.id];
        // An object that nothing names gets an empty sequence, so the field is encoded as an empty
        // list.
        if (!list.IsDefined() || list.IsNull())
            list = YAML::Node(YAML::NodeType::Sequence);
        YAML::Node node = object.node;
        const YAML::Node given = node[field];
        // A missing list takes the derived one, in content order. A given list that agrees stays
        // untouched and keeps its own order.
        if (!given.IsDefined())
            node[field] = list;
        else if (!SameItems(given, list))
            Refuse(object.part, given,
                   FormatString("'%s' does not agree with the objects that name this one: %s", field,
                                CanonicalText(list).c_str()));
    }

    // A script component is bound to its script's class before its fields
    // are encoded, so that its class tree holds the script's fields. False,
    // reported, when the script cannot be bound.
    bool BindScript(const ContentObject& object, Object& target, TypeTree& classTree)
    {
        auto* behaviour = DynamicObjectCast<MonoBehaviour>(&target);
        const YAML::Node script = object.node["m_Script"];
        // The cast decides first: 'm_Script' is a script reference on a behaviour only, and on a
        // shader it is where the text is reported. A behaviour without a script has nothing to
        // bind, and its fields are read with the tree of its class.
        if (behaviour == nullptr || !script.IsDefined() || script.IsNull())
            return true;
        m_Resolver.SetPart(object.part);
        LocalIdentifier stored;
        // The unchecked type accepts any object, so one that is not a script gets the refusal
        // below. It also means every object of a given name is a candidate, so a name used twice
        // in the file is refused here even when only one of them is a script.
        if (!m_Resolver.Resolve(script, "m_Script", kUncheckedReferenceType, stored))
        {
            m_Passed = false;
            return false;
        }
        const std::string file = script["file"].IsDefined() ? script["file"].Scalar() : m_Content.name;
        // Keyed by file name as well as path ID, because the script may lie in another content
        // file and path IDs repeat between files.
        const auto found = m_Index.scripts.find({file, stored.m_PathID});
        if (found == m_Index.scripts.end())
        {
            Refuse(object.part, script, "'m_Script' names no MonoScript");
            return false;
        }
        const ContentScript& names = found->second;
        ScriptingClassPtr klass = GetScriptingClassByName(names.assemblyName.c_str(), names.nameSpace.c_str(),
                                                          names.className.c_str());
        if (klass == nullptr)
        {
            // Stored without its class the component keeps its script;
            // only fields of the script cannot be given.
            if (!GivesFieldsOutside(object, classTree))
                return true;
            Refuse(object.part, script,
                   FormatString("no assembly holds the class '%s' of the script, so its fields cannot be given",
                                names.className.c_str()));
            return false;
        }
        behaviour->SetClass(klass);
        // Named after the binding: the read keeps a behaviour bound to the
        // script it names.
        behaviour->SetScriptInstanceID(m_File.references.LocalIdentifierToInstanceID(stored.m_FileID, stored.m_PathID));
        // Generated after SetClass, since only then does the tree include the script's fields. It
        // goes into the object's entry in m_Trees, which ReadFields encodes from.
        ObjectReadTarget(target).GenerateTypeTree(classTree, kNoTransferInstructionFlags);
        return true;
    }

    static bool GivesFieldsOutside(const ContentObject& object, const TypeTree& classTree)
    {
        for (const auto& entry : object.node)
        {
            const std::string key = entry.first.Scalar();
            // Called before the tree is generated with a script class, so a key missing from it is
            // neither a field of the component's own class nor one of the builder's keys.
            if (kObjectKeys.count(key) == 0 && FindTypeTreeChildByPath(classTree.Root(), key.c_str()).IsNull())
                return true;
        }
        return false;
    }

    void ReadFields(const ContentObject& object, Object& target, const TypeTree& classTree)
    {
        CheckResourcePaths(object);
        // The first refused source key ends the reading of this object. These checks must stay
        // ahead of the fills below, whose casts rest on the class having been matched here.
        if (!AcceptsTextureImage(object, target) ||
            !AcceptsSourceKey(object, target, kAudioClipSoundKey, AudioClip::kClassID, &IsFieldOfAudioClipSound,
                              "the clip's sound") ||
            !AcceptsSourceKey(object, target, kProceduralPackageKey, SubstanceArchive::kClassID,
                              &IsFieldOfProceduralPackage, "the package's graphs") ||
            !AcceptsSourceKey(object, target, kFontFileKey, Font::kClassID, &IsFieldOfFontFile,
                              "the font's family file") ||
            !AcceptsSourceKey(object, target, kTextAssetTextKey, TextAsset::kClassID, &IsFieldOfTextAssetText,
                              "the asset's text source") ||
            !AcceptsSourceKey(object, target, kTerrainHeightsKey, TerrainData::kClassID, &IsFieldOfTerrainHeights,
                              "the terrain's heights"))
            return;
        // The resolver is shared by all objects, and binding has left it on the part of some other
        // object.
        m_Resolver.SetPart(object.part);
        FieldEncoder encoder(object.part, m_Resolver, &m_Names);
        TypeTree partial;
        DynamicArray<uint8_t> bytes(kMemSerializationId);
        auto* mesh = DynamicObjectCast<Mesh>(&target);
        std::set<std::string> skipped = kObjectKeys;
        // On any other class the geometry key is not skipped and goes to the encoder like a field.
        if (mesh != nullptr)
            skipped.insert(kMeshGeometryKey);
        if (!encoder.EncodeObject(classTree, object.node, skipped, partial, bytes))
        {
            m_Passed = false;
            return;
        }
        // The partial tree describes just what was encoded, and the bytes are laid out by it, so
        // the two must be passed on as a pair. The fills follow this read because they complete an
        // object whose other fields are already in place.
        if (!ReadObjectStoredForm(target, partial, bytes))
        {
            Refuse(object.part, object.node["id"], "the object's fields cannot be read from their encoding");
            return;
        }
        if (mesh != nullptr && object.node[kMeshGeometryKey].IsDefined() &&
            !FillMeshGeometry(object.part, object.node[kMeshGeometryKey], *mesh))
            m_Passed = false;
        // The shader's text is taken from the object and not from the node, so this has to wait
        // until the fields are read.
        CheckShader(object, target);
        FillTextureImage(object, target);
        FillSoundSource(object, target);
        FillTextSource(object, target);
        FillTerrainHeights(object, target);
        FillProceduralPackage(object, target);
        FillFont(object, target);
    }

    void FillTerrainHeights(const ContentObject& object, Object& target)
    {
        const YAML::Node heights = object.node[kTerrainHeightsKey];
        if (heights.IsDefined() &&
            !FillTerrainFromHeightsSource(object.part, heights, m_Content.folder, static_cast<TerrainData&>(target)))
            m_Passed = false;
    }

    void FillTextSource(const ContentObject& object, Object& target)
    {
        const YAML::Node text = object.node[kTextAssetTextKey];
        if (text.IsDefined() &&
            !FillTextAssetFromTextSource(object.part, text, m_Content.folder, static_cast<TextAsset&>(target)))
            m_Passed = false;
    }

    // A clip's format and resource range come from the sound it names.
    void FillSoundSource(const ContentObject& object, Object& target)
    {
        // Each clip is handed the same m_File.resource, the one resource of the built file,
        // together with the file name derived from the content's name.
        const YAML::Node sound = object.node[kAudioClipSoundKey];
        if (sound.IsDefined() &&
            !FillAudioClipFromSoundSource(object.part, sound, m_Content.folder, BuiltResourceFileName(m_Content.name),
                                          m_File.resource, static_cast<AudioClip&>(target)))
            m_Passed = false;
    }

    void FillProceduralPackage(const ContentObject& object, Object& target)
    {
        const YAML::Node package = object.node[kProceduralPackageKey];
        if (package.IsDefined() &&
            !FillSubstanceArchiveFromPackage(object.part, package, static_cast<SubstanceArchive&>(target)))
            m_Passed = false;
    }

    // A source key belongs to objects of one class whose text leaves the
    // fields the source fills to it; false, reported, otherwise.
    bool AcceptsSourceKey(const ContentObject& object, const Object& target, const char* key, int classID,
                          bool (*isFieldOfSource)(const std::string&), const char* source)
    {
        const YAML::Node given = object.node[key];
        if (!given.IsDefined())
            return true;
        // The class has to match exactly, and a derived class is refused too. The fill functions
        // cast to this class without a further test.
        if (target.GetClassIDVirtual() != classID)
        {
            ReportKeyOfAnotherClass(object, given, Object::ClassIDToString(classID), key);
            m_Passed = false;
            return false;
        }
        return GivesNoFieldOfSource(object, isFieldOfSource, source);
    }

    // A font's data comes from the installed family it names; every font's
    // kerning is written in its lookup's order.
    void FillFont(const ContentObject& object, Object& target)
    {
        auto* font = DynamicObjectCast<Font>(&target);
        if (font == nullptr)
            return;
        const YAML::Node fontFile = object.node[kFontFileKey];
        if (fontFile.IsDefined() && !FillFontFromFamily(object.part, fontFile, *font))
            m_Passed = false;
        // Runs for every font, with or without a family file, and also after that file was
        // refused, so both problems show up in one build.
        if (!OrderFontKerning(object.part, object.node, *font))
            m_Passed = false;
    }

    // A texture's pixels come from the image source it names, after its
    // other fields, which the source's size and format do not touch.
    void FillTextureImage(const ContentObject& object, Object& target)
    {
        const YAML::Node image = object.node[kTextureImageKey];
        const YAML::Node faces = object.node[kCubemapFacesKey];
        const YAML::Node slices = object.node[kVolumeSlicesKey];
        // Stays true for a texture without a source, whose pixels are then whatever its fields
        // gave. AcceptsTextureImage lets through at most one of the three keys, so the order of
        // the branches decides nothing.
        bool filled = true;
        if (image.IsDefined())
            filled = FillTextureFromImageSource(object.part, image, m_Content.folder, static_cast<Texture2D&>(target));
        else if (faces.IsDefined())
            filled = FillCubemapFromFaceSources(object.part, faces, m_Content.folder, static_cast<Cubemap&>(target));
        else if (slices.IsDefined())
            filled = FillVolumeFromSliceSources(object.part, slices, m_Content.folder, static_cast<Texture3D&>(target));
        if (!filled)
            m_Passed = false;
    }

    // Image sources belong to a texture of the class that takes them, whose
    // text leaves its size, format and pixels to them; false, reported,
    // otherwise.
    bool AcceptsTextureImage(const ContentObject& object, const Object& target)
    {
        const TextureSourceKey* given = nullptr;
        for (const TextureSourceKey& entry : kTextureSourceKeys)
        {
            const YAML::Node sources = object.node[entry.key];
            if (!sources.IsDefined())
                continue;
            // Each key in the table has a class of its own, so a second key already fails the
            // class test. The test of given would come into play if two keys shared one class.
            if (target.GetClassIDVirtual() != entry.classID || given != nullptr)
            {
                ReportKeyOfAnotherClass(object, sources, Object::ClassIDToString(entry.classID), entry.key);
                m_Passed = false;
                return false;
            }
            given = &entry;
        }
        // The ban on size, format and pixel fields holds only beside a source; a texture without
        // one may give them itself.
        return given == nullptr || GivesNoFieldOfSource(object, &IsFieldOfTextureImage, "the texture's image");
    }

    // False, reported, when the text gives a field that the object's source fills.
    bool GivesNoFieldOfSource(const ContentObject& object, bool (*isFieldOfSource)(const std::string&),
                              const char* source)
    {
        for (const auto& entry : object.node)
        {
            // The keys of the text are tested and not their values, so a field given with its
            // default value is refused as well. Only the first such field is reported.
            if (isFieldOfSource(entry.first.Scalar()))
            {
                Refuse(object.part, entry.first,
                       FormatString("'%s' comes from %s and cannot be given beside it", entry.first.Scalar().c_str(),
                                    source));
                return false;
            }
        }
        return true;
    }

    // A shader's text must parse and build, so a broken one never ships.
    void CheckShader(const ContentObject& object, Object& target)
    {
        const auto* shader = DynamicObjectCast<Shader>(&target);
        if (shader == nullptr || shader->GetText().empty())
            return;
        // Built from pointer and length, so the whole text is checked even if it holds a null
        // character.
        const std::string failure =
            CheckShaderText(std::string(shader->GetText().c_str(), shader->GetText().size())).failure;
        if (failure.empty())
            return;
        const std::string message = FormatString("shader '%s' does not build: %s", shader->GetName(), failure.c_str());
        // A text read from its own file is named by that file; its lines are the file's.
        if (object.sourceFile.empty())
            Refuse(object.part, object.node["m_Script"], message);
        else
            Refuse(object.sourceFile, YAML::Node(YAML::NodeType::Undefined), message);
    }

    // A resource path is looked up in lower case; a key with capitals could never be found.
    void CheckResourcePaths(const ContentObject& object)
    {
        const YAML::Node container = object.node["m_Container"];
        if (object.className != "ResourceManager" || !container.IsSequence())
            return;
        for (const YAML::Node& entry : container)
        {
            const YAML::Node path = entry.IsMap() ? entry["first"] : YAML::Node();
            // Going through unsigned char matters: std::isupper is undefined for negative values,
            // which the bytes of a UTF-8 path can be where char is signed. "Textures/Sky" is
            // refused and "textures/sky" passes; the loop goes on, so every such path is reported.
            if (path.IsDefined() && path.IsScalar() && std::any_of(path.Scalar().begin(), path.Scalar().end(),
                                               [](unsigned char c) { return std::isupper(c) != 0; }))
                Refuse(object.part, path,
                       FormatString("the resource path '%s' has capital letters", path.Scalar().c_str()));
        }
    }

    void Refuse(const std::string& part, const YAML::Node& at, const std::string& message)
    {
        // yaml-cpp throws when asked for the mark of a key that was not found, so an undefined
        // node is reported without a place.
        ReportTextError(part, at.IsDefined() ? at.Mark() : YAML::Mark::null_mark(), message);
        m_Passed = false;
    }

    const ContentFile& m_Content;
    const ContentIndex& m_Index;
    BuiltFile& m_File;
    ContentReferences m_Resolver;
    const StoredNames m_Names;
    std::vector<std::unique_ptr<TypeTree>> m_Trees;
    // Position of each path ID in m_Trees, filled by Produce and used by HasField to reach a type
    // tree from a reference.
    std::map<int64_t, size_t> m_Positions;
    // Only ever cleared. A step that reports through another class, such as the resolver or the
    // encoder, has to clear it itself, or Fill would return true after a reported error.
    bool m_Passed = true;
};
}  // namespace

bool FillFromContent(const ContentFile& content, const ContentIndex& index, BuiltFile& file)
{
    // As in reading the parts: a use of a node the checks missed is refused, not fatal.
    try
    {
        // The file is filled in place, so after a false result it may hold objects that are made
        // but only partly read, and the caller must not treat it as complete.
        return ContentFileFiller(content, index, file).Fill();
    }
    catch (const YAML::Exception& error)
    {
        // The part being worked on is not known here, so the error carries the name of the content
        // file together with the place yaml-cpp recorded.
        ReportTextError(content.name, error.mark, error.msg);
        return false;
    }
}
