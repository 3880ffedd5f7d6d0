// MoxelEngine.ScriptableObject: the base of script objects that live
// without a game object. Made with CreateInstance, or constructed by script
// code with New; the engine makes the native half.
//
//   ostrac::Ref<PriceList> prices = ScriptableObject::New<PriceList>();
#pragma once

#include "Managed/Engine/Object.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace MoxelEngine
{
class ScriptableObject : public Object
{
public:
    // The constructor as script code runs it: the Object constructor, then
    // Internal_CreateScriptableObject on the new object.
    template <class T>
    static ostrac::Ref<T> New()
    {
        ostrac::Ref<T> made = ostrac::New<T>();
        Internal_CreateScriptableObject(made.Get());
        return made;
    }

    // Null (logged) when no script class of that name is a scriptable object.
    static ostrac::Ref<ScriptableObject> CreateInstance(const ostrac::Ref<ostrac::String>& className);
    // CreateInstanceFromType.
    static ostrac::Ref<ScriptableObject> CreateInstance(ostrac::Object* type);
    template <class T>
    static ostrac::Ref<T> CreateInstance()
    {
        return ostrac::CastTo<T>(CreateInstance(ostrac::TypeOf<T>()));
    }
    // Null for a null type.
    static ostrac::Ref<ScriptableObject> CreateInstanceFromType(ostrac::Object* type);

    // The engine binds a native half to an object made without one (with a
    // warning); nothing for one that has it.
    static void Internal_CreateScriptableObject(ScriptableObject* self);
};
}  // namespace MoxelEngine
