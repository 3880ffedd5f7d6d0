// Shader lookup by name over the loaded shaders and the built-in table.
#include "Runtime/Player/ShaderLookup.h"

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Player/BuiltinResources.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
constexpr char kErrorShaderName[] = "Internal-ErrorShader.shader";
}  // namespace

Shader* FindShaderByName(std::string_view name)
{
    // The built-in's ID is fetched first so that the loop can tell it apart: a loaded shader of
    // the same name with another ID wins at once, wherever it stands in the list.
    const int32_t builtinID = GetBuiltinResources().GetResourceInstanceID(Shader::kClassID, name);
    DynamicArray<Object*> loaded;
    Object::FindAllDerivedObjectsArray(Shader::kClassID, loaded, true);
    Shader* builtinMatch = nullptr;
    for (Object* object : loaded)
    {
        if (name != object->GetName())
            continue;
        if (object->GetInstanceID() != builtinID)
            return static_cast<Shader*>(object);
        builtinMatch = static_cast<Shader*>(object);
    }
    // Reached only when no loaded shader has the name; an ID of 0 means the built-in table has
    // none either, and the result is null.
    if (builtinMatch == nullptr && builtinID != 0)
        builtinMatch = DynamicObjectCast<Shader>(InstanceIDToObject(builtinID));
    return builtinMatch;
}

Shader* GetErrorShader()
{
    return DynamicObjectCast<Shader>(GetBuiltinResources().GetResource(Shader::kClassID, kErrorShaderName));
}
