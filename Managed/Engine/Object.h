// MoxelEngine.Object: the script class that stands for an engine object.
// Its first fields after the header are the native object's instance ID and
// address (m_CachedPtr, null while unbound and after the native object was
// destroyed). A destroyed object compares equal to null; everything else
// reaches the engine through internal calls.
#pragma once

#include <cstdint>

#include "Managed/Engine/HideFlags.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/EngineWrapper.h"
#include "Platform/ScriptRuntime/String.h"
#include "Platform/ScriptRuntime/TypeObject.h"

namespace MoxelEngine
{
struct Quaternion;
struct Vector3;

class Object : public ostrac::EngineWrapper
{
public:
    // The engine clears the native address when it destroys the object. A
    // null object raises the null-reference exception.
    static bool IsNativeObjectAlive(const Object* object);
    // Equality with null: true for null and for a destroyed object.
    static bool EqualsNull(const Object* object) { return object == nullptr || object->m_CachedPtr == nullptr; }
    // Both null: true; both set: the same instance ID (so wrappers of one
    // destroyed object stay equal); one null: whether the other is destroyed.
    static bool CompareBaseObjects(const Object* lhs, const Object* rhs);
    // The conversion to bool: set and alive.
    static bool Exists(const Object* object) { return !EqualsNull(object); }
    // An argument that is no engine object counts as null.
    bool Equals(ostrac::Object* other) const;

    int32_t GetInstanceID() const { return m_InstanceID; }
    int32_t GetHashCode() const { return m_InstanceID; }
    void* GetCachedPtr() const { return m_CachedPtr; }

    ostrac::Ref<ostrac::String> name() const;
    void set_name(const ostrac::Ref<ostrac::String>& value);
    void set_hideFlags(HideFlags value);
    // "name (MoxelEngine.Class)", or "null" once destroyed.
    ostrac::Ref<ostrac::String> ToString() const;

    // A clone of the original (a game object with its hierarchy), named
    // like it with "(Clone)"; a null original raises ArgumentException.
    static ostrac::Ref<Object> Instantiate(const ostrac::Ref<Object>& original);
    static ostrac::Ref<Object> Instantiate(const ostrac::Ref<Object>& original, const Vector3& position,
                                           const Quaternion& rotation);
    template <class T>
    static ostrac::Ref<T> Instantiate(const ostrac::Ref<T>& original)
    {
        return ostrac::CastTo<T>(Instantiate(ostrac::Ref<Object>(original)));
    }

    // Destruction after `delay` seconds (behaviours stop at once when it is
    // 0); null and destroyed objects are ignored.
    static void Destroy(const ostrac::Ref<Object>& object, float delay = 0.0f);
    static void DestroyImmediate(const ostrac::Ref<Object>& object, bool allowDestroyingAssets = false);
    static void DontDestroyOnLoad(const ostrac::Ref<Object>& target);

    // The loaded scene objects of the type, in instance-ID order; null (with
    // the engine's log line) for a type that is no engine object type.
    static ostrac::Ref<ostrac::ArrayBase> FindObjectsOfType(ostrac::Object* type);
    static ostrac::Ref<ostrac::ArrayBase> FindSceneObjectsOfType(ostrac::Object* type);
    // The first of them; null when there is none.
    static ostrac::Ref<Object> FindObjectOfType(ostrac::Object* type);
    template <class T>
    static ostrac::Ref<T> FindObjectOfType()
    {
        return ostrac::CastTo<T>(FindObjectOfType(ostrac::TypeOf<T>()));
    }

protected:
    static void CheckNullArgument(const ostrac::Object* argument, const char* message);
};
}  // namespace MoxelEngine
