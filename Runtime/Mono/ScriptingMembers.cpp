// Method, field and type queries of the glue over the runtime's metadata.
#include "Runtime/Mono/ScriptingMembers.h"

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/Method.h"
#include "Platform/ScriptRuntime/Type.h"
#include "Platform/ScriptRuntime/TypeObject.h"
#include "Runtime/Core/StringFormat.h"

// The short queries from here on forward straight to the descriptor without testing it, so the
// caller must not pass a null method or field.
const char* ScriptingMethodGetName(ScriptingMethodPtr method) { return method->GetName(); }

int ScriptingMethodGetParameterCount(ScriptingMethodPtr method) { return method->GetParameterCount(); }

ScriptingTypePtr ScriptingMethodGetParameterType(ScriptingMethodPtr method, int index)
{
    return method->GetParameterType(index);
}

ScriptingTypePtr ScriptingMethodGetReturnType(ScriptingMethodPtr method) { return method->GetReturnType(); }

bool ScriptingMethodIsInstance(ScriptingMethodPtr method) { return method->IsInstance(); }

bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attribute)
{
    return method->HasAttribute(attribute);
}

const char* ScriptingFieldGetName(ScriptingFieldPtr field) { return field->GetName(); }

ScriptingTypePtr ScriptingFieldGetType(ScriptingFieldPtr field) { return field->GetType(); }

ScriptingClassPtr ScriptingFieldGetParent(ScriptingFieldPtr field) { return field->GetParent(); }

int ScriptingFieldGetOffset(ScriptingFieldPtr field) { return field->GetOffset(); }
void ScriptingFieldSetValue(ScriptingFieldPtr field, ScriptingObjectPtr object, const void* value)
{
    field->SetValue(object, value);
}

uint32_t ScriptingFieldGetFlags(ScriptingFieldPtr field) { return field->GetFlags(); }

bool ScriptingFieldHasAttribute(ScriptingFieldPtr field, ScriptingClassPtr attribute)
{
    return field->HasAttribute(attribute);
}

const char* ScriptingFieldGetAttributeText(ScriptingFieldPtr field, ScriptingClassPtr attribute)
{
    // A null attribute class, as when the class was not found, counts as the attribute being
    // absent and is not passed to the runtime.
    return attribute != nullptr ? field->GetAttributeText(attribute) : nullptr;
}

int ScriptingTypeGetTypeCode(ScriptingTypePtr type) { return type->code; }

std::string ScriptingTypeGetName(ScriptingTypePtr type)
{
    ostrac::Utf8String name = ostrac::GetTypeFullName(type);
    // Copied with its explicit size, so the returned name does not depend on the runtime's string,
    // which ends with this function.
    return std::string(name.data(), name.size());
}

// Arrays and generic instances come back as their own class here; the next function is the one
// that reduces them.
ScriptingClassPtr ScriptingClassFromType(ScriptingTypePtr type) { return type->klass; }

ScriptingClassPtr ScriptingTypeGetClassOrElementClass(ScriptingTypePtr type)
{
    ScriptingClassPtr klass = type->klass;
    // Arrays are tested first and only one reduction is made: Foo[] gives Foo, List<int> gives
    // List<T>, and List<int>[] gives List<int> rather than List<T>.
    if (klass->IsArray())
        return klass->GetElementClass();
    if (klass->IsGenericInstance())
        return klass->GetGenericDefinition();
    return klass;
}

void** ScriptingObjectGetNativePointerSlot(ScriptingObjectPtr owner)
{
    if (owner == nullptr)
        return nullptr;
    // Looked up by name, unlike the handle holders, which take the lowest field offset of the
    // class chain.
    const ostrac::Field* field = owner->GetClass()->FindField("m_Ptr");
    if (field == nullptr)
        return nullptr;
    // The offset counts from the start of the object, header included, so it is added to the
    // object pointer as it is. The result points into the object and is usable only as long as the
    // object is.
    return reinterpret_cast<void**>(reinterpret_cast<char*>(owner) + field->GetOffset());
}

ScriptingClassPtr ScriptingTypeObjectToClass(ScriptingObjectPtr typeObject)
{
    return ostrac::ClassFromTypeObject(typeObject);
}

std::string FormatUnsupportedEnumMessage(ScriptingFieldPtr field)
{
    // Expects a field of enum type and does not check it. The message names the enum's element
    // class, not the enum: with System.Int64 there, field mode of class Door gives "Unsupported
    // enum type 'System.Int64' used for field 'mode' in class 'Door'".
    ScriptingClassPtr underlying = field->GetType()->klass->GetElementClass();
    std::string typeName = ScriptingTypeGetName(underlying->GetType());
    return FormatString("Unsupported enum type '%s' used for field '%s' in class '%s'", typeName.c_str(),
                        field->GetName(), field->GetParent()->GetName());
}
