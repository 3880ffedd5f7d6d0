// Calls by name with the runtime's argument matching.
#include "Managed/Engine/SetupCoroutine.h"

#include <string>

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Invoke.h"
#include "Platform/ScriptRuntime/Method.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/Type.h"
#include "Platform/ScriptRuntime/TypeObject.h"

namespace MoxelEngine
{
namespace
{
// A boxed number widened to the parameter's type; null when there is no
// widening between the two.
ostrac::Ref<ostrac::Object> Widen(ostrac::Object* argument, const ostrac::Type* parameter)
{
    const ostrac::TypeCode from = argument->GetClass()->GetType()->code;
    const void* value = ostrac::UnboxValue(argument);
    // A double holds every int and every float exactly, so nothing is lost by reading the value
    // into it here.
    double number;
    if (from == ostrac::kTypeInt32)
        number = *static_cast<const int32_t*>(value);
    else if (from == ostrac::kTypeSingle)
        number = *static_cast<const float*>(value);
    else
        return nullptr;
    switch (parameter->code)
    {
        case ostrac::kTypeInt64:
        {
            // A float could carry a fraction that a long cannot hold, so only an int goes on.
            if (from != ostrac::kTypeInt32)
                return nullptr;
            // Read again from the box, so the value stays an integer all the way.
            const int64_t widened = *static_cast<const int32_t*>(value);
            return ostrac::BoxValue(parameter->klass, &widened);
        }
        case ostrac::kTypeSingle:
        {
            // A float for a float parameter is the exact match that ArgumentFor takes before it
            // calls Widen. An int beyond 24 bits may round here: 16777217 becomes 16777216.
            if (from != ostrac::kTypeInt32)
                return nullptr;
            const auto widened = static_cast<float>(number);
            return ostrac::BoxValue(parameter->klass, &widened);
        }
        case ostrac::kTypeDouble: return ostrac::BoxValue(parameter->klass, &number);
        default: return nullptr;
    }
}

// The pointer the runtime takes for the argument, or null when the
// parameter does not accept it. `widened` keeps a widened box alive.
void* ArgumentFor(ostrac::Object* argument, const ostrac::Type* parameter, ostrac::Ref<ostrac::Object>& widened)
{
    ostrac::Class* given = argument->GetClass();
    // A by-reference parameter is refused outright, which InvokeByName turns into
    // MissingMethodException.
    if (parameter->byRef)
        return nullptr;
    // Reference types pass as the object pointer itself, value types as a pointer to the data
    // inside the box. The two must not be mixed up.
    if (!parameter->klass->IsValueType())
        return given->IsSubclassOf(parameter->klass) ? argument : nullptr;
    if (given == parameter->klass)
        return ostrac::UnboxValue(argument);
    if (!given->IsValueType())
        return nullptr;
    // The returned pointer points into the new box, so the caller's reference has to outlive the
    // use of that pointer.
    widened = Widen(argument, parameter);
    return widened ? ostrac::UnboxValue(widened.Get()) : nullptr;
}

// Serves both an unknown name and an argument the method does not accept, so the caller sees the
// same exception. For class Door and name Open the text is: Method 'Door.Open' not found.
[[noreturn]] void RaiseMissingMethod(const ostrac::Class* klass, const char* name)
{
    const std::string text = std::string("Method '") + klass->GetName() + "." + name + "' not found.";
    ostrac::Raise<ostrac::MissingMethodException>(text.c_str());
}

// Calls the class's registered method of that name (instance methods on
// `target`, static ones without) that takes the argument, or none when it is null.
ostrac::Ref<ostrac::Object> InvokeByName(ostrac::Class* klass, ostrac::Object* target, ostrac::String* name,
                                         ostrac::Object* argument, uint32_t searchFlags)
{
    if (klass == nullptr || name == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>();
    const ostrac::Utf8String methodName = ostrac::StringToUtf8(name);
    // Null stands for no argument, so a null value cannot be handed to a method with one parameter
    // this way.
    const int32_t count = argument != nullptr ? 1 : 0;
    ostrac::Method* method = klass->FindMethod(methodName.c_str(), count, searchFlags);
    if (method == nullptr)
        RaiseMissingMethod(klass, methodName.c_str());
    // Declared outside the block below so that a widened box is still alive while Invoke reads it.
    ostrac::Ref<ostrac::Object> widened;
    void* arguments[1] = {nullptr};
    if (count == 1)
    {
        arguments[0] = ArgumentFor(argument, method->GetParameterType(0), widened);
        if (arguments[0] == nullptr)
            RaiseMissingMethod(klass, methodName.c_str());
    }
    // An exception from the called method comes back in this variable and is thrown on to the
    // caller, in place of a result.
    ostrac::Ref<ostrac::Exception> thrown;
    ostrac::Ref<ostrac::Object> result = ostrac::Invoke(method, target, arguments, count, &thrown);
    if (thrown)
        ostrac::Throw(thrown);
    return result;
}
}  // namespace

ostrac::Ref<ostrac::Object> SetupCoroutine::InvokeMember(ostrac::Object* target,
                                                         const ostrac::Ref<ostrac::String>& name,
                                                         ostrac::Object* argument)
{
    // Checked here because the target's class is read before InvokeByName can do its own null
    // checks.
    if (target == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>();
    return InvokeByName(target->GetClass(), target, name.Get(), argument, ostrac::kMethodSearchInstanceOnly);
}

ostrac::Ref<ostrac::Object> SetupCoroutine::InvokeStatic(ostrac::TypeObject* klass,
                                                         const ostrac::Ref<ostrac::String>& name,
                                                         ostrac::Object* argument)
{
    if (klass == nullptr)
        ostrac::Raise<ostrac::NullReferenceException>();
    // Static methods have no target, and the search flag keeps instance methods from being found
    // without one.
    return InvokeByName(ostrac::ClassFromTypeObject(klass), nullptr, name.Get(), argument,
                        ostrac::kMethodSearchStaticOnly);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::SetupCoroutine, ostrac::Object)
{
    OSTRAC_METHOD(InvokeMember);
    OSTRAC_METHOD(InvokeStatic);
}
