// MoxelEngine.ScriptableObject: the base of script objects that live
// without a game object. Made with CreateInstance; the engine makes the
// native half.
#pragma once

#include "Managed/Engine/Object.h"

namespace MoxelEngine
{
class ScriptableObject : public Object
{
public:
    // Null (logged) when no script class of that name is a scriptable object.
    static ostrac::Ref<ScriptableObject> CreateInstance(const ostrac::Ref<ostrac::String>& className);
    // Null for a null type.
    static ostrac::Ref<ScriptableObject> CreateInstance(ostrac::Object* type);
    template <class T>
    static ostrac::Ref<T> CreateInstance()
    {
        return ostrac::CastTo<T>(CreateInstance(ostrac::TypeOf<T>()));
    }

    // What `new` does in script code: the engine binds a native half to an
    // object made without one (with a warning); nothing for one that has it.
    void Internal_CreateScriptableObject();
};
}  // namespace MoxelEngine
