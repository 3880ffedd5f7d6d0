// Property tables built from type trees, binding by hash and the reads and
// writes of bound values.
#include "Runtime/Animation/GenericAnimationBindingCache.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Animation/BoundCurve.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/TempString.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingClassMapping.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Serialization/ScriptManagedAccess.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTypeTree.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// Set in a type tree offset when the field lives in the script's managed object. An offset of -1
// has this bit set too, so -1 has to be ruled out before the bit is tested.
constexpr uint32_t kManagedOffsetBit = 0x80000000u;
constexpr int kNoReferencedClass = -1;
constexpr int kObjectClassID = 0;

// The one instance, set by CreatePropertyBindingCache and null before it and after
// DestroyPropertyBindingCache.
PropertyBindingCache* g_Cache = nullptr;

using PropertyEntry = PropertyBindingCache::PropertyEntry;
using PropertyTable = PropertyBindingCache::PropertyTable;

// Null both for an ID that finds no object and for one that finds something other than a script.
MonoScript* ResolveScript(int32_t scriptInstanceID)
{
    return DynamicObjectCast<MonoScript>(Object::IDToPointer(scriptInstanceID));
}

// The first script component whose class is the script's or derives from it.
MonoBehaviour* FindBehaviour(Moxel::GameObject& gameObject, int32_t scriptInstanceID)
{
    // A script that is missing or has no class matches no component, so its binding fails instead
    // of falling on some other script.
    MonoScript* script = ResolveScript(scriptInstanceID);
    ScriptingClassPtr scriptClass = script != nullptr ? script->GetClass() : nullptr;
    if (scriptClass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        auto* behaviour = DynamicObjectCast<MonoBehaviour>(gameObject.GetComponentPtrAtIndex(i));
        if (behaviour == nullptr)
            continue;
        ScriptingClassPtr klass = behaviour->GetClass();
        if (klass != nullptr && (klass == scriptClass || ScriptingClassIsSubclassOf(klass, scriptClass)))
            return behaviour;
    }
    return nullptr;
}

// All script components share one class ID, so that ID can't tell them apart; they are matched by
// the script named in the binding instead. Other components are found by engine class, derived
// classes included.
Object* FindTarget(const GenericBinding& binding, Moxel::GameObject& gameObject)
{
    if (binding.classID == AnimationBindingClass::kMonoBehaviour)
        return FindBehaviour(gameObject, binding.script);
    return gameObject.QueryComponentDerivedFrom(binding.classID);
}

// Decides whether a node can be animated and how its bytes are read. Everything but floats and
// bools, plain integers among them, comes back unbound and gets no table entry.
uint32_t ClassifyNode(const TypeTreeNode& node, const char* type)
{
    // Tested before the type, so a float carrying this flag stays out of the table as well.
    if ((node.m_MetaFlag & static_cast<uint32_t>(kMetaNotAnimatable)) != 0)
        return kBoundPropertyUnbound;
    if (std::strcmp(type, "float") == 0)
        return kBoundPropertyFloat;
    if (std::strcmp(type, "bool") == 0)
        return kBoundPropertyBool;
    // A native bool can appear in the tree as a UInt8; only the boolean flag separates it from a
    // real byte value, which is not animated.
    if (std::strcmp(type, "UInt8") == 0 && (node.m_MetaFlag & static_cast<uint32_t>(kMetaBoolean)) != 0)
        return kBoundPropertyBool;
    return kBoundPropertyUnbound;
}

// The engine class a script's reference field holds; -1 when it holds no
// engine object.
int ReferencedEngineClass(ScriptingClassPtr scriptClass, const char* fieldName, uint32_t& offset)
{
    ScriptingFieldPtr field = ScriptingClassGetFieldFromName(scriptClass, fieldName);
    if (field == nullptr || ScriptingTypeGetTypeCode(ScriptingFieldGetType(field)) != 18)
        return kNoReferencedClass;
    const int classID = ScriptingClassToClassID(ScriptingClassFromType(ScriptingFieldGetType(field)));
    // The generic object class and script classes are turned down along with unknown ones, so such
    // fields get no entry and can't be bound as references.
    if (classID < 0 || classID == kObjectClassID || classID == AnimationBindingClass::kMonoBehaviour)
        return kNoReferencedClass;
    // Written only on success; on the failing paths the caller's offset keeps its value.
    offset = static_cast<uint32_t>(ScriptingFieldGetOffset(field));
    return classID;
}

// Adds one float entry per transform field. The offset slot carries the field number tagged with
// kTransformFieldHandle rather than a byte offset; field 2, for example, is stored as the tag with
// 2 in the low bits, and IsTransformField and TransformFieldOf take it apart again.
void AddTransformFields(std::vector<PropertyEntry>& entries)
{
    for (uint32_t field = 0; field < BoundCurve::kTransformFieldCount; ++field)
        entries.push_back({ComputeBindingHash(GetTransformFieldName(field)),
                           PropertyBindingCache::kTransformFieldHandle | field, kBoundPropertyFloat,
                           kNoReferencedClass});
}

// Sorts the entries by hash and packs them behind their header, which is what the binary search in
// ResolveEntry relies on.
PropertyTable* MakeTable(std::vector<PropertyEntry>& entries, ScriptingClassPtr scriptClass, int classID)
{
    // The sort is stable so that of entries with equal hashes the one added first stays in front.
    // Hashes 7, 3, 7 become 3, 7, 7 with the first 7 still leading, and the lower-bound search
    // finds that one.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PropertyEntry& a, const PropertyEntry& b) { return a.hash < b.hash; });
    // Header and entries share one block, so a single free releases both. The entries are copied
    // in as bytes and freed without being destroyed one by one, so PropertyEntry has to stay
    // trivially copyable.
    void* block = LabelAlloc(sizeof(PropertyTable) + entries.size() * sizeof(PropertyEntry), alignof(PropertyTable),
                             kMemAnimationId);
    auto* table = new (block) PropertyTable{scriptClass, classID, static_cast<uint32_t>(entries.size())};
    if (!entries.empty())
        std::memcpy(table + 1, entries.data(), entries.size() * sizeof(PropertyEntry));
    return table;
}

void FreeTable(PropertyTable* table)
{
    if (table != nullptr)
        LabelFree(table, kMemAnimationId);
}

// Every animatable field of the target's type tree. Script tables hold the
// managed fields only, native tables the native ones; a Transform's own
// values enter by name, as they have no place in the object.
PropertyTable* BuildTable(Object& target, MonoBehaviour* behaviour)
{
    // The tree is needed only while the table is built; the entries keep hashes and offsets, not
    // names or nodes.
    TypeTree tree;
    if (behaviour != nullptr)
        GenerateScriptTypeTree(*behaviour, tree);
    else
        GenerateTypeTree(target, tree, kNoTransferInstructionFlags);
    ScriptingClassPtr scriptClass = behaviour != nullptr ? behaviour->GetClass() : nullptr;

    std::vector<PropertyEntry> entries;
    // Holds the path hash of the current ancestor at each level, with 0 for the root. The root's
    // name is therefore never part of a property's hash.
    std::vector<uint32_t> hashAtLevel(1, 0);
    // Starts at 1 to skip the root node.
    for (size_t index = 1; index < tree.GetNodeCount(); ++index)
    {
        const TypeTreeIterator node(&tree, index);
        const TypeTreeNode& data = node.GetNode();
        const size_t level = data.m_Level;
        // A second node at level 0 would begin another root, so the walk ends; it also keeps the
        // level - 1 lookup below in range.
        if (level == 0)
            break;
        // Nodes come parent first. Going from level 3 back to level 1 drops the hashes of the
        // branch just left, while going one deeper keeps the parent's hash for the next line to
        // extend.
        hashAtLevel.resize(level + 1);
        hashAtLevel[level] = AppendPropertyHash(hashAtLevel[level - 1], level > 1, node.Name());
        const uint32_t hash = hashAtLevel[level];
        const uint32_t kind = ClassifyNode(data, node.Type());
        const int32_t offset = node.ByteOffset();
        // Offset 0x80000018 means byte 0x18 of the managed object. The test for -1 comes first
        // because 0xFFFFFFFF would otherwise pass as managed.
        const bool managed = offset != -1 && (static_cast<uint32_t>(offset) & kManagedOffsetBit) != 0;
        if (behaviour == nullptr)
        {
            // Native tables are read relative to the object itself, so nodes without an offset and
            // managed ones are left out.
            if (offset != -1 && !managed && kind != kBoundPropertyUnbound)
                entries.push_back({hash, static_cast<uint32_t>(offset), kind, kNoReferencedClass});
            continue;
        }
        if (managed && kind != kBoundPropertyUnbound)
            entries.push_back({hash, static_cast<uint32_t>(offset) & ~kManagedOffsetBit, kind, kNoReferencedClass});
        // A reference's node describes a temporary, so it has no offset;
        // the managed field of the name gives it.
        else if (level == 1 && (managed || offset == -1) && scriptClass != nullptr)
        {
            uint32_t fieldOffset = 0;
            // Only fields directly in the script, at level 1, are looked up, since the lookup is
            // by plain name in the script's own class. A reference nested in a struct gets no
            // entry.
            const int classID = ReferencedEngineClass(scriptClass, node.Name(), fieldOffset);
            if (classID != kNoReferencedClass)
                entries.push_back({hash, fieldOffset, kBoundPropertyScriptReference, classID});
        }
    }
    // These come after the tree's own fields, so if two hashes were equal the stable sort would
    // put the tree's field first.
    if (behaviour == nullptr && target.IsDerivedFrom(AnimationBindingClass::kTransform))
        AddTransformFields(entries);
    return MakeTable(entries, scriptClass,
                     behaviour != nullptr ? AnimationBindingClass::kMonoBehaviour : target.GetClassIDVirtual());
}

// Fills `bound` from the entry for the binding's attribute.
int ResolveEntry(const PropertyTable& table, const GenericBinding& binding, Object& target, uint32_t handleBits,
                 BoundProperty& bound)
{
    // Binary search over the hash order made by MakeTable. The search returns the first entry not
    // below the attribute, so a hash that isn't in the table lands on a neighbour or the end and
    // must be compared again.
    const PropertyEntry* begin = table.Entries();
    const PropertyEntry* end = begin + table.count;
    const PropertyEntry* entry = std::lower_bound(begin, end, binding.attribute,
                                                  [](const PropertyEntry& e, uint32_t hash) { return e.hash < hash; });
    if (entry == end || entry->hash != binding.attribute)
    {
        bound = BoundProperty();
        return kAnimationBindingFailed;
    }
    // The curve's kind has to agree with the field's: a float curve binds to bools and floats, a
    // reference curve only to script references. On success the return value is the value kind for
    // the former and the referenced engine class ID for the latter.
    int result = kAnimationBindingFailed;
    if (!binding.isPPtrCurve && entry->kind == kBoundPropertyBool)
        result = kAnimatedBoolValueKind;
    else if (!binding.isPPtrCurve && entry->kind == kBoundPropertyFloat)
        result = kAnimatedFloatValueKind;
    else if (binding.isPPtrCurve && entry->kind == kBoundPropertyScriptReference)
        result = entry->referencedClassID;
    if (result == kAnimationBindingFailed)
    {
        // A failed bind leaves an empty property behind, so an earlier target can't be read or
        // written by mistake.
        bound = BoundProperty();
        return kAnimationBindingFailed;
    }
    const bool transformField = (entry->offset & PropertyBindingCache::kTransformFieldHandle) != 0 && handleBits == 0 &&
                                target.IsDerivedFrom(AnimationBindingClass::kTransform);
    // The script bit goes into the handle so that FieldAddress can tell later, without the table,
    // whether to start from the managed instance or the native object.
    bound.valueHandle = transformField ? entry->offset : (entry->offset | handleBits);
    bound.bindType = static_cast<int>(entry->kind);
    bound.customBinding = nullptr;
    // A plain pointer: the bound property is usable only as long as this object exists.
    bound.targetObject = &target;
    bound.referencedClassID = entry->referencedClassID;
    return result;
}

// The address of a bound field, looked up anew: a script's instance can be
// replaced, and only the object itself stays put.
char* FieldAddress(const BoundProperty& bound)
{
    if ((bound.valueHandle & PropertyBindingCache::kScriptFieldHandle) != 0)
    {
        // Null when the script has no instance at the moment. Callers have to test for it; reads
        // then give zero and writes do nothing.
        ScriptingObjectPtr instance = static_cast<MonoBehaviour*>(bound.targetObject)->GetInstance();
        if (instance == nullptr)
            return nullptr;
        return reinterpret_cast<char*>(instance) + (bound.valueHandle & ~PropertyBindingCache::kScriptFieldHandle);
    }
    return reinterpret_cast<char*>(bound.targetObject) + bound.valueHandle;
}

// The script bit is tested first because the rest of a script handle is a byte offset, not a tag.
// Only float properties need this check, as AddTransformFields makes nothing but float entries.
bool IsTransformField(const BoundProperty& bound)
{
    return (bound.valueHandle & PropertyBindingCache::kScriptFieldHandle) == 0 &&
           (bound.valueHandle & PropertyBindingCache::kTransformFieldHandle) != 0;
}

uint32_t TransformFieldOf(const BoundProperty& bound)
{
    return bound.valueHandle & ~PropertyBindingCache::kTransformFieldHandle;
}

// Runs before the scripting domain unloads. Script tables are keyed by class pointers and hold
// field offsets of that domain, so they must not outlive it; the next bind builds them again.
void PurgeScriptTablesHook()
{
    if (g_Cache != nullptr)
        g_Cache->PurgeScriptTables();
}
}  // namespace

// Hashed once here, since BindFloat compares it with the attribute of each GameObject binding.
PropertyBindingCache::PropertyBindingCache() : m_IsActiveHash(ComputeBindingHash("m_IsActive")) {}

PropertyBindingCache::~PropertyBindingCache()
{
    PurgeScriptTables();
    // Native tables last as long as the cache; purging the script tables doesn't touch them.
    for (PropertyTable*& table : m_NativeTables)
    {
        FreeTable(table);
        table = nullptr;
    }
}

// A later registration for the same type replaces the earlier one. The class ID serves only the
// error message. The binder is not deleted by the cache, so it has to outlive the cache and the
// properties bound through it.
void PropertyBindingCache::RegisterCustomBinding(int classID, int customType, IAnimationBinding* binder)
{
    if (customType < 0 || customType >= kCustomBindingSlotCount)
    {
        LogError(FormatTempString("Custom animation binding type %d of class %d is not supported", customType, classID)
                     .c_str());
        return;
    }
    m_CustomBindings[customType] = binder;
}

IAnimationBinding* PropertyBindingCache::GetCustomBinding(int customType) const
{
    // An out-of-range type gives null, which BindCustom turns into a failed bind.
    if (customType < 0 || customType >= kCustomBindingSlotCount)
        return nullptr;
    return m_CustomBindings[customType];
}

const PropertyTable* PropertyBindingCache::GetNativeTable(int classID) const
{
    if (classID < 0 || classID >= kNativeTableCount)
        return nullptr;
    return m_NativeTables[classID];
}

// Properties already bound keep no pointer into these tables, because ResolveEntry copies out what
// they need.
void PropertyBindingCache::PurgeScriptTables()
{
    for (PropertyTable* table : m_ScriptTables)
        FreeTable(table);
    m_ScriptTables.clear();
}

// Picks the route for a float curve. The range check comes first because the class ID later
// indexes the native tables; a custom type then takes precedence over the class. The result is the
// kind of value to animate, or kAnimationBindingFailed.
int PropertyBindingCache::BindFloat(const GenericBinding& binding, Transform& transform, BoundProperty& bound)
{
    // Class IDs come from clip data: those past the native tables bind nothing.
    if (binding.classID >= kNativeTableCount)
        return kAnimationBindingFailed;
    if (binding.customType != 0)
        return BindCustom(binding, transform, bound);
    switch (binding.classID)
    {
    case AnimationBindingClass::kMonoBehaviour:
        return BindScriptProperty(binding, transform, bound);
    // Succeeds without filling the bound property, so callers must recognise this class and not
    // read or write through it.
    case AnimationBindingClass::kAnimator:
        // Routed to the Animator's parameters, not to an object.
        return kAnimatedFloatValueKind;
    case AnimationBindingClass::kGameObject:
        // The active flag is the only GameObject property that binds, and never on the root object
        // itself.
        if (binding.attribute != m_IsActiveHash || binding.path == kRootPathHash)
            return kAnimationBindingFailed;
        // The handle is unused for this kind: reads and writes go through the GameObject's own
        // active state rather than an address, hence the GameObject as target.
        bound.valueHandle = 0;
        bound.bindType = kBoundPropertyGameObjectActive;
        bound.targetObject = transform.GetGameObjectPtr();
        return kAnimatedBoolValueKind;
    default:
        return BindNativeProperty(binding, transform, bound);
    }
}

// Apart from custom binders, only script fields can hold an animated reference; other native
// classes fail here.
int PropertyBindingCache::BindReference(const GenericBinding& binding, Transform& transform, BoundProperty& bound)
{
    if (binding.classID >= kNativeTableCount)
        return kAnimationBindingFailed;
    if (binding.customType != 0)
        return BindCustom(binding, transform, bound);
    if (binding.classID == AnimationBindingClass::kMonoBehaviour)
        return BindScriptProperty(binding, transform, bound);
    return kAnimationBindingFailed;
}

int PropertyBindingCache::BindCustom(const GenericBinding& binding, Transform& transform, BoundProperty& bound)
{
    IAnimationBinding* binder = GetCustomBinding(binding.customType);
    Moxel::GameObject* gameObject = transform.GetGameObjectPtr();
    // Looks for the target only once a binder is known, so a missing binder, GameObject or
    // component all end in the same failure.
    Object* target = binder != nullptr && gameObject != nullptr ? FindTarget(binding, *gameObject) : nullptr;
    if (target == nullptr)
        return kAnimationBindingFailed;
    // The binder works on a copy, so a binder that fails halfway leaves the caller's property as
    // it was.
    BoundProperty prepared;
    // Custom types share this field with the built-in kinds. A custom type has to differ from all
    // of those, or the reads and writes would take their built-in branch instead of calling the
    // binder.
    prepared.bindType = binding.customType;
    prepared.customBinding = binder;
    prepared.targetObject = target;
    const int result = binder->BindValue(*target, binding, prepared);
    if (result != kAnimationBindingFailed)
        bound = prepared;
    return result;
}

int PropertyBindingCache::BindScriptProperty(const GenericBinding& binding, Transform& transform, BoundProperty& bound)
{
    Moxel::GameObject* gameObject = transform.GetGameObjectPtr();
    MonoBehaviour* behaviour = gameObject != nullptr ? FindBehaviour(*gameObject, binding.script) : nullptr;
    // The instance is checked now since the bound field lies inside it, though FieldAddress still
    // fetches it again at each access.
    if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
    {
        bound = BoundProperty();
        return kAnimationBindingFailed;
    }
    ScriptingClassPtr klass = behaviour->GetClass();
    // Tables are shared by all behaviours of exactly the same class. A derived class gets its own,
    // as it can have more fields.
    auto found = std::find_if(m_ScriptTables.begin(), m_ScriptTables.end(),
                              [&](const PropertyTable* table) { return table->scriptClass == klass; });
    const PropertyTable* table = nullptr;
    if (found != m_ScriptTables.end())
        table = *found;
    else
    {
        // Built on the first bind of the class. The push may move the vector's storage, so the
        // table is taken from the back and not through the old iterator.
        m_ScriptTables.push_back(BuildTable(*behaviour, behaviour));
        table = m_ScriptTables.back();
    }
    return ResolveEntry(*table, binding, *behaviour, kScriptFieldHandle, bound);
}

int PropertyBindingCache::BindNativeProperty(const GenericBinding& binding, Transform& transform, BoundProperty& bound)
{
    Moxel::GameObject* gameObject = transform.GetGameObjectPtr();
    Object* target = gameObject != nullptr ? gameObject->QueryComponentDerivedFrom(binding.classID) : nullptr;
    if (target == nullptr)
        return kAnimationBindingFailed;
    // A reference to the slot, so the table built on the first bind is stored in place and found
    // by the next one.
    PropertyTable*& table = m_NativeTables[binding.classID];
    if (table == nullptr)
        table = BuildTable(*target, nullptr);
    return ResolveEntry(*table, binding, *target, 0, bound);
}

PropertyBindingCache* GetPropertyBindingCache() { return g_Cache; }

void CreatePropertyBindingCache()
{
    MOXEL_ASSERT_MSG(g_Cache == nullptr, "The property binding cache is created twice");
    g_Cache = LabelNewObject<PropertyBindingCache>(kMemAnimationId);
    // Paired with the unregistering in DestroyPropertyBindingCache.
    GetGlobalCallbacks().beforeDomainUnload.Register(&PurgeScriptTablesHook);
}

void DestroyPropertyBindingCache()
{
    // Unregistered before the cache is deleted, so that no domain unload can reach it while it is
    // going away.
    GetGlobalCallbacks().beforeDomainUnload.Unregister(&PurgeScriptTablesHook);
    LabelDeleteObject(g_Cache, kMemAnimationId);
    g_Cache = nullptr;
}

float ReadBoundFloat(const BoundProperty& bound)
{
    switch (bound.bindType)
    {
    case kBoundPropertyUnbound:
        return 0.0f;
    case kBoundPropertyFloat: {
        // Must come before FieldAddress: a transform handle is a tagged field number, and adding
        // it to the object's address would point at unrelated memory.
        if (IsTransformField(bound))
            return GetTransformField(*static_cast<Transform*>(bound.targetObject), TransformFieldOf(bound));
        const char* address = FieldAddress(bound);
        float value = 0.0f;
        // Copied as bytes, which needs neither an aligned address nor a real float object there.
        if (address != nullptr)
            std::memcpy(&value, address, sizeof(value));
        return value;
    }
    case kBoundPropertyBool: {
        const char* address = FieldAddress(bound);
        return address != nullptr && *address != 0 ? 1.0f : 0.0f;
    }
    case kBoundPropertyGameObjectActive:
        return static_cast<Moxel::GameObject*>(bound.targetObject)->IsSelfActive() ? 1.0f : 0.0f;
    // Custom types end up here. A script reference does too and reads as 0, since ResolveEntry
    // leaves its custom binder null.
    default:
        return bound.customBinding != nullptr ? bound.customBinding->GetFloatValue(bound) : 0.0f;
    }
}

// The result is true only when a stored field value is seen to change. Active state and custom
// bindings are passed on to their own setters and report false whatever happened.
bool WriteBoundFloatOutOfLine(const BoundProperty& bound, float value)
{
    switch (bound.bindType)
    {
    case kBoundPropertyUnbound:
        return false;
    case kBoundPropertyGameObjectActive:
        static_cast<Moxel::GameObject*>(bound.targetObject)->SetActive(IsAnimatedTrue(value));
        return false;
    case kBoundPropertyBool: {
        char* address = FieldAddress(bound);
        if (address == nullptr)
            return false;
        const char stored = IsAnimatedTrue(value) ? 1 : 0;
        // Compares bytes, not truth values: a field holding 2 that is set to true becomes 1 and
        // counts as changed.
        const bool changed = *address != stored;
        *address = stored;
        return changed;
    }
    case kBoundPropertyFloat: {
        if (IsTransformField(bound))
        {
            auto& transform = *static_cast<Transform*>(bound.targetObject);
            const uint32_t field = TransformFieldOf(bound);
            // Compared before the write, as afterwards the old value is gone.
            const bool changed = GetTransformField(transform, field) != value;
            SetTransformField(transform, field, value);
            return changed;
        }
        char* address = FieldAddress(bound);
        if (address == nullptr)
            return false;
        float before = 0.0f;
        std::memcpy(&before, address, sizeof(before));
        std::memcpy(address, &value, sizeof(value));
        // A float comparison, so writing NaN always counts as a change, and replacing 0 with -0
        // never does.
        return before != value;
    }
    default:
        if (bound.customBinding != nullptr)
            bound.customBinding->SetFloatValue(bound, value);
        return false;
    }
}

int32_t ReadBoundReference(const BoundProperty& bound)
{
    if (bound.bindType == kBoundPropertyScriptReference)
    {
        const char* address = FieldAddress(bound);
        // Gives the instance ID of the object the field refers to, or 0 when the script has no
        // instance.
        return address != nullptr ? GetScriptReferenceInstanceID(LoadScriptReference(address)) : 0;
    }
    if (bound.bindType == kBoundPropertyUnbound || bound.customBinding == nullptr)
        return 0;
    return bound.customBinding->GetPPtrValue(bound);
}

bool WriteBoundReference(const BoundProperty& bound, int32_t instanceID)
{
    if (bound.bindType != kBoundPropertyScriptReference)
    {
        if (bound.bindType != kBoundPropertyUnbound && bound.customBinding != nullptr)
            bound.customBinding->SetPPtrValue(bound, instanceID);
        return false;
    }
    char* address = FieldAddress(bound);
    if (address == nullptr)
        return false;
    // Both ID 0 and an ID that finds no object give null, which clears the field below.
    Object* object = instanceID != 0 ? Object::IDToPointer(instanceID) : nullptr;
    // The field is typed for one engine class: anything else would break
    // every script that reads it.
    if (object != nullptr && !object->IsDerivedFrom(bound.referencedClassID))
    {
        // An object of the wrong class clears the field rather than leaving the previous reference
        // in place.
        StoreScriptReference(address, nullptr);
        return false;
    }
    ScriptingObjectRef wrapper = object != nullptr ? InstanceIDToScriptingWrapper(instanceID) : ScriptingObjectRef();
    // Compares the managed wrappers themselves and has to run before the store overwrites the old
    // one.
    const bool changed = LoadScriptReference(address) != wrapper.Get();
    StoreScriptReference(address, wrapper.Get());
    return changed;
}
