// The attribute helper reads the classes' attribute uses from the script
// registry.
#include "Managed/Engine/ComponentAttributes.h"

#include <algorithm>
#include <vector>

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineObjects.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
// The class and its bases below MonoBehaviour (the rules belong to script
// classes), base-most first.
std::vector<ostrac::Class*> ScriptClassChain(ostrac::TypeObject* type)
{
    std::vector<ostrac::Class*> chain;
    ostrac::Class* stop = ostrac::ClassOf<MonoBehaviour>();
    for (ostrac::Class* klass = ostrac::ClassFromTypeObject(type); klass != nullptr && klass != stop;
         klass = klass->GetParent())
        chain.insert(chain.begin(), klass);
    return chain;
}
}  // namespace

ostrac::Array<ostrac::Ref<ostrac::TypeObject>> AttributeHelperEngine::GetRequiredComponents(ostrac::TypeObject* type)
{
    ostrac::Class* requireComponent = ostrac::ClassOf<RequireComponent>();
    std::vector<ostrac::Class*> required;
    for (ostrac::Class* klass : ScriptClassChain(type))
    {
        for (const ostrac::AttributeUse& use : klass->GetAttributeUses())
        {
            if (use.attribute != requireComponent)
                continue;
            for (ostrac::Class* argument : use.typeArguments)
            {
                if (std::find(required.begin(), required.end(), argument) == required.end())
                    required.push_back(argument);
            }
        }
    }
    if (required.empty())
        return nullptr;
    auto types = ostrac::Array<ostrac::Ref<ostrac::TypeObject>>::Create(static_cast<int32_t>(required.size()));
    for (size_t i = 0; i < required.size(); ++i)
        types[static_cast<int32_t>(i)] = ostrac::Ref<ostrac::TypeObject>(
            static_cast<ostrac::TypeObject*>(required[i]->GetTypeObject()));
    return types;
}

ostrac::Ref<ostrac::TypeObject> AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(
    ostrac::TypeObject* type)
{
    ostrac::Class* disallowMultiple = ostrac::ClassOf<DisallowMultipleComponent>();
    for (ostrac::Class* klass : ScriptClassChain(type))
    {
        if (klass->HasAttribute(disallowMultiple))
            return ostrac::Ref<ostrac::TypeObject>(static_cast<ostrac::TypeObject*>(klass->GetTypeObject()));
    }
    return nullptr;
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::RequireComponent, ostrac::Attribute, "RequireComponent") {}
MOXEL_ENGINE_CLASS(MoxelEngine::DisallowMultipleComponent, ostrac::Attribute, "DisallowMultipleComponent") {}
MOXEL_ENGINE_CLASS(MoxelEngine::AttributeHelperEngine, ostrac::Object, "AttributeHelperEngine")
{
    OSTRAC_METHOD(GetRequiredComponents);
    OSTRAC_METHOD(GetParentTypeDisallowingMultipleInclusion);
}
