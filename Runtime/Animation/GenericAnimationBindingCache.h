// PropertyBindingCache: the one process-wide service that resolves a clip's
// GenericBinding on a live game object into a BoundProperty (a float or
// boolean field of a component, a float, boolean or object-reference field
// of a script, a game object's active state, or a value of a registered
// custom binder), and the reads and writes of one bound value.
//
// A bound field keeps its byte offset, never an address: native fields from
// the start of their component, script fields (kScriptFieldHandle) from the
// start of the behaviour's managed instance, looked up at every access; a
// Transform's position, rotation and scale (kTransformFieldHandle) are
// written through the transform, since they live in hierarchy arrays.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Mono/ScriptingTypes.h"

class Transform;

class PropertyBindingCache
{
public:
    static constexpr int kCustomBindingSlotCount = 25;
    static constexpr int kNativeTableCount = 303;
    static constexpr uint32_t kScriptFieldHandle = 0x80000000u;
    static constexpr uint32_t kTransformFieldHandle = 0x40000000u;

    struct PropertyEntry
    {
        uint32_t hash;
        uint32_t offset;
        uint32_t kind;
        int32_t referencedClassID;
    };
    // One allocation: this header, then `count` entries sorted by hash.
    struct PropertyTable
    {
        ScriptingClassPtr scriptClass;
        int32_t classID;
        uint32_t count;
        const PropertyEntry* Entries() const { return reinterpret_cast<const PropertyEntry*>(this + 1); }
    };

    PropertyBindingCache();
    ~PropertyBindingCache();
    PropertyBindingCache(const PropertyBindingCache&) = delete;
    PropertyBindingCache& operator=(const PropertyBindingCache&) = delete;

    // A custom type outside 0-24 is refused (logged).
    void RegisterCustomBinding(int classID, int customType, IAnimationBinding* binder);
    IAnimationBinding* GetCustomBinding(int customType) const;

    // Bind a float or an object-reference curve of `binding` on the game
    // object of `transform`, the transform its path resolved to. The result:
    // kAnimationBindingFailed, kAnimatedBoolValueKind, kAnimatedFloatValueKind
    // or the class ID of the objects a reference accepts. `bound` must be
    // cleared on entry and stays unbound on failure.
    int BindFloat(const GenericBinding& binding, Transform& transform, BoundProperty& bound);
    int BindReference(const GenericBinding& binding, Transform& transform, BoundProperty& bound);

    // Frees every script table; the next script binding builds its class's table again.
    void PurgeScriptTables();
    size_t GetScriptTableCount() const { return m_ScriptTables.size(); }
    // The table built for the native class; null until something of it was bound.
    const PropertyTable* GetNativeTable(int classID) const;

    uint32_t GetIsActiveHash() const { return m_IsActiveHash; }

private:
    int BindCustom(const GenericBinding& binding, Transform& transform, BoundProperty& bound);
    int BindScriptProperty(const GenericBinding& binding, Transform& transform, BoundProperty& bound);
    int BindNativeProperty(const GenericBinding& binding, Transform& transform, BoundProperty& bound);

    IAnimationBinding* m_CustomBindings[kCustomBindingSlotCount] = {};
    PropertyTable* m_NativeTables[kNativeTableCount] = {};
    std::vector<PropertyTable*> m_ScriptTables;
    uint32_t m_IsActiveHash = 0;
};

// Null before start-up created it and after shutdown.
PropertyBindingCache* GetPropertyBindingCache();
// Start-up and shutdown: the cache with the script-table purge hooked into
// the global callbacks' second list (beforeDomainUnload).
void CreatePropertyBindingCache();
void DestroyPropertyBindingCache();

// The current value; 0 for an unbound property.
float ReadBoundFloat(const BoundProperty& bound);
// Whether the stored value changed. A boolean takes true for a magnitude
// above 0.001; game object states and custom binders report no change.
bool WriteBoundFloatOutOfLine(const BoundProperty& bound, float value);
// Whether the property is a float field of a native object, stored at its
// offset from the bound object (valueHandle).
inline bool IsNativeFloatField(const BoundProperty& bound)
{
    constexpr uint32_t kHandleBits =
        PropertyBindingCache::kScriptFieldHandle | PropertyBindingCache::kTransformFieldHandle;
    return bound.bindType == kBoundPropertyFloat && (bound.valueHandle & kHandleBits) == 0;
}
// Whether the native float field at the offset from the object changed.
inline bool WriteNativeFloatField(Object* object, uint32_t offset, float value)
{
    char* address = reinterpret_cast<char*>(object) + offset;
    float before;
    std::memcpy(&before, address, sizeof(before));
    std::memcpy(address, &value, sizeof(value));
    return before != value;
}
// A native float field, the common case of an animated frame, is written here.
inline bool WriteBoundFloat(const BoundProperty& bound, float value)
{
    if (!IsNativeFloatField(bound))
        return WriteBoundFloatOutOfLine(bound, value);
    return WriteNativeFloatField(bound.targetObject, bound.valueHandle, value);
}
// The instance ID of the referenced object; 0 for none.
int32_t ReadBoundReference(const BoundProperty& bound);
// Whether the stored reference changed. An object that is not of the
// field's engine class stores null and reports no change.
bool WriteBoundReference(const BoundProperty& bound, int32_t instanceID);
