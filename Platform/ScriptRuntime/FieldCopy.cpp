/*
 * Copies the instance fields of one script object into another by walking the class chain from the
 * given type up to its root. Value types are assigned in place, while references go through the
 * field's own read and write, so both objects then share the referenced ones.
 */
#include "Platform/ScriptRuntime/FieldCopy.h"

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Platform/ScriptRuntime/Type.h"
#include "Platform/ScriptRuntime/ValueOps.h"
#include "Runtime/Core/Assert.h"

namespace ostrac
{
void CopyInstanceFields(const Class* type, Object* source, Object* destination)
{
    MOXEL_ASSERT(type != nullptr && source != nullptr && destination != nullptr);
    MOXEL_ASSERT(source->GetClass()->IsSubclassOf(type) && destination->GetClass()->IsSubclassOf(type));
    for (const Class* klass = type; klass != nullptr; klass = klass->GetParent())
    {
        for (Field* field : klass->GetFields())
        {
            if (field->IsStatic() || (field->GetFlags() & kFieldLiteral) != 0)
                continue;
            Class* fieldClass = field->GetType()->klass;
            if (fieldClass->IsValueType())
            {
                fieldClass->GetValueOps()->copyAssign(field->GetAddress(destination), field->GetAddress(source));
                continue;
            }
            // The pointer is uncounted here; the source's own field keeps the object alive until
            // SetValue stores it.
            Object* value = nullptr;
            field->GetValue(source, &value);
            field->SetValue(destination, &value);
        }
    }
}
}  // namespace ostrac
