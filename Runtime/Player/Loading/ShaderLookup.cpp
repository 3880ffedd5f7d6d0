// Shader lookup by name over the loaded shaders and the built-in table.
#include "Runtime/Player/Loading/ShaderLookup.h"

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Player/Loading/BuiltinResources.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderRenameTable.h"

namespace
{
Shader* FindShaderNamed(std::string_view name)
{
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
    if (builtinMatch == nullptr && builtinID != 0)
        builtinMatch = DynamicObjectCast<Shader>(InstanceIDToObject(builtinID));
    return builtinMatch;
}
}  // namespace

Shader* FindShaderByName(std::string_view name)
{
    if (Shader* found = FindShaderNamed(name))
        return found;
    // Once, under the current name: that one is not looked up in the table again.
    const char* currentName = ShaderRenameTable::Lookup(name);
    return currentName != nullptr ? FindShaderNamed(currentName) : nullptr;
}

void InstallShaderLookups()
{
    Shader::SetBuiltinShaderLoader([](const char* resourceName) {
        return DynamicObjectCast<Shader>(GetBuiltinResources().GetResource(Shader::kClassID, resourceName));
    });
    Shader::SetShaderNameLookup([](const std::string& name) { return FindShaderByName(name); });
}
