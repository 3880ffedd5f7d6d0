// The managed side's call by name: the engine hands it the calls whose
// argument it could not adapt to the method's parameter itself.
#pragma once

#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/String.h"

namespace ostrac
{
class TypeObject;
}

namespace MoxelEngine
{
class SetupCoroutine : public ostrac::Object
{
public:
    // Calls the target's instance method of that name that takes the
    // argument (none when it is null). Only methods a script class
    // registered can be found. The argument passes as it is when the
    // parameter accepts it; numbers widen (int to long, float or double,
    // float to double). No such method raises MissingMethodException.
    static ostrac::Ref<ostrac::Object> InvokeMember(ostrac::Object* target, const ostrac::Ref<ostrac::String>& name,
                                                    ostrac::Object* argument);
    // The same for the class's static methods.
    static ostrac::Ref<ostrac::Object> InvokeStatic(ostrac::TypeObject* klass, const ostrac::Ref<ostrac::String>& name,
                                                    ostrac::Object* argument);
};
}  // namespace MoxelEngine
